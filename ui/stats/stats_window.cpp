#include "stats_window.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <memory>

#include "active_resources.h"
#include "chart_parts.h"
#include "outside_file.h"
#include "spins_reader.h"
#include "text_numbers.h"
#include "ui_ids.h"
#include "wheel_tab.h"
#include "wheel_text_ids.h"

namespace vellantorium {

namespace {

// Each tab's chapter of the manual.
constexpr const char* kTabChapters[] = {"stats-numbers", "stats-sleepers", "stats-score", "stats-wheel"};

// A plain wrapped label that lays its text out once a paint, as the label
// draws it, and tells its box from that layout when it needs more height;
// asking the label for its height on each new text lays it out once more.
class SummaryLabel final : public QLabel {
public:
    explicit SummaryLabel(QWidget* parent) : QLabel(parent) {}
    std::function<void(int)> needs;  // the height the last paint wanted

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
        const QRect area = contentsRect();
        QRect used;
        painter.drawText(area, QStyle::visualAlignment(layoutDirection(), alignment()) | Qt::TextWordWrap, text(),
                         &used);
        const int wanted = used.height() + height() - area.height();
        if (!text().isEmpty() && wanted > height() && needs) needs(wanted);
    }
};

// Holds a wrapped label apart from the page's layout. A label's new text asks
// every layout above it again, and the tab widget then repaints itself whole;
// here a text of the same height repaints only the label, and the page is laid
// out again only when the height changes.
class LabelBox final : public QWidget {
public:
    LabelBox(SummaryLabel* label, QWidget* parent) : QWidget(parent), label_(label) {
        label_->setParent(this);
        label_->needs = [this](int height) { Grow(height); };
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    QSize sizeHint() const override { return label_->sizeHint(); }
    QSize minimumSizeHint() const override { return {0, label_->minimumSizeHint().height()}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const int height = label_->heightForWidth(width);
        return width == keptWidth_ ? std::max(height, keptHeight_) : height;
    }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // A text set while hidden asked nothing of the layout.
        CheckHeight();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        label_->setGeometry(rect());
    }
    bool event(QEvent* event) override {
        // The label's own request stops here. At the same width its paint
        // tells when the text needs more room; at another, or hidden, it is
        // measured now.
        if (event->type() == QEvent::LayoutRequest) {
            if (width() != keptWidth_ || !label_->isVisible()) CheckHeight();
            return true;
        }
        return QWidget::event(event);
    }

private:
    // The box grows when the label needs more room and never shrinks at the
    // same width, so that a line wrapping now and then does not lay the
    // window out again on every spin.
    void CheckHeight() { Grow(label_->heightForWidth(width())); }
    void Grow(int height) {
        if (width() == keptWidth_ && height <= keptHeight_) return;
        keptHeight_ = width() == keptWidth_ ? std::max(height, keptHeight_) : height;
        keptWidth_ = width();
        updateGeometry();
    }

    SummaryLabel* label_;
    int keptWidth_ = -1;
    int keptHeight_ = 0;
};

}  // namespace

StatsWindow::StatsWindow(PlayStats& stats, const ActiveResources& resources, std::filesystem::path logPath,
                         QWidget* parent)
    : ChartWindow(parent, Qt::Window), stats_(stats), resources_(resources), logPath_(std::move(logPath)) {
    chooseFile_ = [this](const QString& filter) {
        return QFileDialog::getSaveFileName(this, windowTitle(), QString(), filter);
    };
    Build();
    Retranslate();
}

StatsWindow::~StatsWindow() = default;

QString StatsWindow::Text(int id) const {
    return resources_.QText(id);
}

// Up to four significant digits, as the language writes them.
QString StatsWindow::Figure(double value) const {
    if (!std::isfinite(value)) return QStringLiteral("—");
    return locale_.toString(value, 'g', 4);
}

QString StatsWindow::Money(double value) const {
    if (!std::isfinite(value)) return QStringLiteral("—");
    return locale_.toString(value, 'f', 2);
}

// A chance as a player reads it: "1 из 54", or a percentage when likely.
QString StatsWindow::Chance(double p) const {
    const QLocale& locale = locale_;
    if (!std::isfinite(p)) return QStringLiteral("—");
    if (p >= 0.5) return locale.toString(std::min(100.0, p * 100.0), 'f', 0) + QStringLiteral(" %");
    constexpr double kRarest = 1e6;
    if (p * kRarest < 1.0) return Text(kOddsBelowTextId).arg(locale.toString(static_cast<qlonglong>(kRarest)));
    return Text(kOddsTextId).arg(locale.toString(static_cast<qlonglong>(std::llround(1.0 / p))));
}

void StatsWindow::Build() {
    auto* layout = new QVBoxLayout(this);
    useLog_ = new QCheckBox(this);
    layout->addWidget(useLog_);
    // What the log gave, and where it stopped: stays while the log is in use.
    logNote_ = new QLabel(this);
    logNote_->setWordWrap(true);
    logNote_->setVisible(false);
    layout->addWidget(logNote_);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
    }
    connect(useLog_, &QCheckBox::toggled, this, &StatsWindow::SetUseLog);
    logProgress_ = new QTimer(this);
    logProgress_->setInterval(100);
    connect(logProgress_, &QTimer::timeout, this, &StatsWindow::ShowLogNote);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);

    for (int tab = 0; tab < 3; ++tab) {
        pages_[tab] = new QWidget(tabs_);
        auto* summary = new SummaryLabel(pages_[tab]);
        summaries_[tab] = summary;
        // Plain and not selectable: a selectable label lays its text out as a
        // whole document on every change and paint. The CSV export has the figures.
        summaries_[tab]->setTextFormat(Qt::PlainText);
        summaries_[tab]->setWordWrap(true);
        summaryBoxes_[tab] = new LabelBox(summary, pages_[tab]);
    }

    BuildNumbersTab();
    BuildSleepersTab();
    BuildScoreTab();
    for (int tab = 0; tab < 3; ++tab) {
        auto* page = new QVBoxLayout(pages_[tab]);
        if (tab == kSleepersTab) {
            auto* split = new QSplitter(Qt::Vertical, pages_[tab]);
            split->addWidget(sleepers_);
            split->addWidget(views_[tab]);
            page->addWidget(summaryBoxes_[tab]);
            page->addWidget(sleepersNote_);
            page->addWidget(split, 1);
        } else {
            page->addWidget(views_[tab], 1);
            page->addWidget(summaryBoxes_[tab]);
        }
        auto* buttons = new QHBoxLayout;
        auto* png = new QPushButton(pages_[tab]);
        auto* csv = new QPushButton(pages_[tab]);
        connect(png, &QPushButton::clicked, this, [this, tab] { ExportChart(tab); });
        connect(csv, &QPushButton::clicked, this, [this, tab] { ExportTable(tab); });
        exportButtons_[2 * tab] = png;
        exportButtons_[2 * tab + 1] = csv;
        buttons->addStretch(1);
        buttons->addWidget(png);
        buttons->addWidget(csv);
        page->addLayout(buttons);
        tabs_->addTab(pages_[tab], QString());
    }
    wheelTab_ = new WheelTab(
        stats_, resources_, logPath_, [this](const QString& f) { return chooseFile_(f); }, tabs_);
    tabs_->addTab(wheelTab_, QString());
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab >= 0 && tab < 3 && stale_[tab]) RefreshTab(tab);
        // F1 explains the tab in front.
        if (tab >= 0 && tab <= kWheelTab) setProperty(kManualChapterProperty, QString::fromLatin1(kTabChapters[tab]));
    });
    resize(900, 640);
}

void StatsWindow::Retranslate() {
    setWindowTitle(Text(kStatsTitleTextId));
    setProperty(kManualChapterProperty, QString::fromLatin1(kTabChapters[std::max(0, tabs_->currentIndex())]));
    useLog_->setText(Text(kUseLogTextId));
    tabs_->setTabText(kNumbersTab, Text(kNumbersTabTextId));
    tabs_->setTabText(kSleepersTab, Text(kSleepersTabTextId));
    tabs_->setTabText(kScoreTab, Text(kScoreTabTextId));
    tabs_->setTabText(kWheelTab, Text(kWheelTabTextId));
    wheelTab_->Retranslate();
    for (int tab = 0; tab < 3; ++tab) {
        static_cast<QPushButton*>(exportButtons_[2 * tab])->setText(Text(kSavePngTextId));
        static_cast<QPushButton*>(exportButtons_[2 * tab + 1])->setText(Text(kSaveCsvTextId));
    }
    RetranslateNumbersTab();
    RetranslateSleepersTab();
    RetranslateScoreTab();
    locale_ = TextLocale(resources_);
    for (const QChartView* view : views_) view->chart()->setLocale(locale_);
    ShowLogNote();
    stale_ = {true, true, true};
    if (isVisible()) RefreshTab(tabs_->currentIndex());
}

void StatsWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    constexpr int kLeastPixelsPerLabel = 22;
    const double every = views_[kNumbersTab]->width() >= kWheelNumbers * kLeastPixelsPerLabel + 80 ? 1.0 : 2.0;
    if (numbersAxis_->tickInterval() != every) numbersAxis_->setTickInterval(every);
}

void StatsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RefreshTab(tabs_->currentIndex());
}

void StatsWindow::Refresh() {
    // The log read so far may miss what just changed: read it whole again.
    if (logJob_.Busy()) ReadLog();
    wheelTab_->Refresh();
    stale_ = {true, true, true};
    if (isVisible()) RefreshTab(tabs_->currentIndex());
}

void StatsWindow::RefreshTab(int tab) {
    if (tab < 0 || tab >= 3) return;
    stale_[tab] = false;
    if (tab == kNumbersTab) RefreshNumbers();
    if (tab == kSleepersTab) RefreshSleepers();
    if (tab == kScoreTab) RefreshScore();
}

void StatsWindow::SetUseLog(bool on) {
    if (useLog_->isChecked() != on) {
        const QSignalBlocker block(useLog_);
        useLog_->setChecked(on);
    }
    if (on) {
        ReadLog();
        return;
    }
    logJob_.Drop();
    logProgress_->stop();
    stats_.DropLogSpins();
    logRead_ = {};
    ShowLogNote();
    Refresh();
}

namespace {

constexpr std::size_t kSpinsBetweenChecks = 4096;

}  // namespace

void StatsWindow::ReadLog() {
    logJob_.Drop();
    const std::u8string log = logPath_.u8string();
    auto work = [path = std::string(log.begin(), log.end())](JobProgress& progress) {
        LogSpins result;
        // Only a regular file, opened without waiting: a pipe under the log's
        // name must not stop the read.
        const std::unique_ptr<InputFile> file = InputFile::Open(path);
        if (!file) {
            result.read.unreadable = true;
            return result;
        }
        SpinsReader reader(file->Stream());
        const double size = static_cast<double>(std::max<std::uint64_t>(file->SizeAtOpen(), 1));
        int number = 0;
        while (reader.Next(number)) {
            result.spins.push_back(static_cast<std::uint8_t>(number));
            if (result.spins.size() % kSpinsBetweenChecks != 0) continue;
            if (progress.Cancelled()) break;
            progress.SetFraction(std::min(1.0, static_cast<double>(reader.BytesRead()) / size));
        }
        // What was read up to the damaged line is still the log's, said to be a part.
        result.read.spins = static_cast<std::int64_t>(result.spins.size());
        result.read.readFailed = reader.ReadFailed();
        result.read.problem = reader.ErrorProblem();
        result.read.line = reader.ErrorLine();
        return result;
    };
    logJob_.Start(work, [this](LogSpins result) {
        logProgress_->stop();
        logRead_ = result.read;
        if (logRead_.unreadable) {
            const QSignalBlocker block(useLog_);
            useLog_->setChecked(false);
        } else {
            stats_.UseLogSpins(std::move(result.spins));
        }
        ShowLogNote();
        Refresh();
    });
    logProgress_->start();
    ShowLogNote();
}

void StatsWindow::ShowLogNote() {
    const QString path = QString::fromStdU16String(logPath_.u16string());
    QString text;
    if (logJob_.Busy()) {
        text = Text(kReadingLogTextId).arg(locale_.toString(std::lround(logJob_.Fraction() * 100.0)));
    } else if (logRead_.unreadable) {
        text = Text(kCannotReadLogTextId).arg(path);
    } else if (stats_.UsingLog()) {
        const QString spins = CountOf(resources_, kSpinFormsTextId, logRead_.spins);
        if (logRead_.readFailed) {
            text = Text(kLogCutTextId).arg(spins);
        } else if (logRead_.problem != SpinsReader::Problem::None) {
            int problem = kNotANumberProblemTextId;
            if (logRead_.problem == SpinsReader::Problem::NotALogLine) problem = kNotALogLineProblemTextId;
            if (logRead_.problem == SpinsReader::Problem::Mismatch) problem = kMismatchProblemTextId;
            if (logRead_.problem == SpinsReader::Problem::TooLong) problem = kTooLongProblemTextId;
            text = Text(kLogDamagedTextId)
                       .arg(spins, locale_.toString(static_cast<qulonglong>(logRead_.line)), Text(problem));
        } else {
            text = Text(kLogWholeTextId).arg(spins);
        }
    }
    logNote_->setText(text);
    logNote_->setVisible(!text.isEmpty());
}

bool StatsWindow::SaveChartPng(int tab, const QString& path) {
    if (tab == kWheelTab) return wheelTab_->SavePng(path);
    if (tab < 0 || tab >= 3) return false;
    if (stale_[tab]) RefreshTab(tab);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::WriteOnly) && views_[tab]->grab().save(&buffer, "PNG") &&
           WriteBytes(path, bytes, logPath_);
}

bool StatsWindow::SaveTableCsv(int tab, const QString& path) {
    if (tab == kNumbersTab) return WriteBytes(path, NumbersCsv().toUtf8(), logPath_);
    if (tab == kSleepersTab) return WriteBytes(path, SleepersCsv().toUtf8(), logPath_);
    if (tab == kScoreTab) return WriteBytes(path, ScoreCsv().toUtf8(), logPath_);
    if (tab == kWheelTab) return wheelTab_->SaveCsv(path);
    return false;
}

void StatsWindow::ExportChart(int tab) {
    const QString path = chooseFile_(QStringLiteral("PNG (*.png)"));
    if (path.isEmpty()) return;
    if (!SaveChartPng(tab, path)) QMessageBox::warning(this, windowTitle(), Text(kCannotSaveTextId).arg(path));
}

void StatsWindow::ExportTable(int tab) {
    const QString path = chooseFile_(QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty()) return;
    if (!SaveTableCsv(tab, path)) QMessageBox::warning(this, windowTitle(), Text(kCannotSaveTextId).arg(path));
}

}  // namespace vellantorium
