#include "stats_window.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFileDialog>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScatterSeries>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

#include "active_resources.h"
#include "counter_rows.h"
#include "outside_file.h"
#include "round_axis.h"
#include "safe_format.h"
#include "spins_reader.h"
#include "text_numbers.h"
#include "ui_ids.h"
#include "wheel_tab.h"
#include "wheel_text_ids.h"

namespace vellantorium {

namespace {

constexpr int kSleepersPerCategory = 3;
constexpr int kMostAbsenceBars = 60;   // longer absences share the last bar
constexpr int kMostCurvePoints = 300;  // buckets of the score curve, up to three points each
constexpr int kSmoothEvery = 5;        // the expected score and its band are smooth: every fifth bucket
constexpr double kUnusualP = 0.05;
// Below this a score says little of luck: its spread rests on too few, skewed results.
constexpr std::int64_t kFewestSpinsToJudge = 100;
constexpr int kMostTiedNumbers = 6;
constexpr std::int64_t kFewestSpinsToTest = 5 * kWheelNumbers;

QChartView* MakeView(QChart* chart, QWidget* parent) {
    chart->setAnimationOptions(QChart::NoAnimation);
    // Grid and axis lines one pixel wide as before, but cosmetic: a line item
    // of any other width works out its outline with a stroker each time the
    // scene looks for what to repaint.
    for (QAbstractAxis* axis : chart->axes()) {
        QPen grid = axis->gridLinePen();
        grid.setWidth(0);
        axis->setGridLinePen(grid);
        QPen line = axis->linePen();
        line.setWidth(0);
        axis->setLinePen(line);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing, false);
    view->setMinimumSize(520, 260);
    return view;
}

// Qt Charts asks the holder of a series' bars to repaint its whole rectangle
// when one bar changes, and so every bar, the background and the axes beneath
// it. The holder paints nothing itself and each bar asks for its own
// rectangle, so the holder's request can go. False while Qt has not made the
// bars yet.
bool QuietBarHolder(QGraphicsScene* scene, int bars) {
    if (scene == nullptr) return false;
    for (QGraphicsItem* item : scene->items(Qt::AscendingOrder)) {
        const QList<QGraphicsItem*> children = item->childItems();
        const auto rects = std::count_if(children.begin(), children.end(), [](const QGraphicsItem* child) {
            return child->type() == QGraphicsRectItem::Type;
        });
        if (rects == bars) {
            item->setFlag(QGraphicsItem::ItemHasNoContents);
            return true;
        }
    }
    return false;
}

QLineSeries* AddLine(QChart* chart, const QColor& color, Qt::PenStyle style, QAbstractAxis* x, QAbstractAxis* y) {
    auto* line = new QLineSeries(chart);
    QPen pen(color);
    pen.setWidth(2);
    pen.setStyle(style);
    line->setPen(pen);
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
    return line;
}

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

// Never over the program's own files, beside the log.
bool WriteBytes(const QString& path, const QByteArray& bytes, const std::filesystem::path& logPath) {
    OutputGuard kept;
    const std::u8string folder = logPath.parent_path().u8string();
    kept.AddOwnFiles(folder.empty() ? std::string(".") : std::string(folder.begin(), folder.end()));
    return WriteWholeFile(path.toUtf8().toStdString(),
                          std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                          kept) == FileProblem::None;
}

QString CsvField(QString text) {
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))) {
        text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

}  // namespace

StatsWindow::StatsWindow(SessionStats& stats, const ActiveResources& resources, std::filesystem::path logPath,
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

// "число 4", or "числа 4, 7, 11 и еще 8".
QString StatsWindow::NumbersOf(const WheelCounts& counts, std::int64_t count) const {
    QStringList numbers;
    int tied = 0;
    for (int n = 0; n < kWheelNumbers; ++n) {
        if (counts[n] != count) continue;
        if (++tied <= kMostTiedNumbers) numbers.append(QString::number(n));
    }
    if (tied <= 1) return Text(kOneNumberTextId).arg(numbers.value(0));
    QString list = numbers.join(QStringLiteral(", "));
    if (tied > kMostTiedNumbers) list = Text(kAndMoreTextId).arg(list).arg(tied - kMostTiedNumbers);
    return Text(kTiedNumbersTextId).arg(list, locale_.toString(tied));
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
    connect(useLog_, &QCheckBox::toggled, this, [this](bool on) {
        if (!SetUseLog(on)) {
            const QSignalBlocker block(useLog_);
            useLog_->setChecked(false);
        }
    });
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

    // Numbers: the hits of each number against the expected count and its band.
    auto* numbersChart = new QChart;
    hits_ = new QBarSet(QString(), numbersChart);
    hits_->setColor(QColor(0x2e, 0x6f, 0xb5));
    hits_->setPen(Qt::NoPen);  // filled only: an outlined bar is stroked on every repaint
    for (int n = 0; n < kWheelNumbers; ++n) hits_->append(0.0);
    auto* bars = new QBarSeries(numbersChart);
    bars->append(hits_);
    bars->setBarWidth(0.8);
    numbersChart->addSeries(bars);
    // The numbers on a value axis, bar n at n: a category axis shortens all 37
    // labels to dots when a bar is narrower than about 20 pixels; this one
    // labels every other number then.
    numbersAxis_ = new QValueAxis(numbersChart);
    numbersAxis_->setRange(-0.5, kWheelNumbers - 0.5);
    numbersAxis_->setTickType(QValueAxis::TicksDynamic);
    numbersAxis_->setTickAnchor(0.0);
    numbersAxis_->setTickInterval(1.0);
    numbersAxis_->setLabelFormat(QStringLiteral("%.0f"));
    QFont small = numbersAxis_->labelsFont();
    small.setPointSizeF(7.0);
    numbersAxis_->setLabelsFont(small);
    numbersAxis_->setGridLineVisible(false);  // the bars are labelled; 37 lines more to repaint on every spin
    hitsAxis_ = new QValueAxis(numbersChart);
    hitsAxis_->setLabelFormat(QStringLiteral("%.0f"));
    numbersChart->setLocalizeNumbers(true);
    numbersChart->addAxis(numbersAxis_, Qt::AlignBottom);
    numbersChart->addAxis(hitsAxis_, Qt::AlignLeft);
    bars->attachAxis(numbersAxis_);
    bars->attachAxis(hitsAxis_);
    expectedLine_ = AddLine(numbersChart, QColor(0x20, 0x20, 0x20), Qt::SolidLine, numbersAxis_, hitsAxis_);
    bandLow_ = AddLine(numbersChart, QColor(0xc0, 0x30, 0x30), Qt::DashLine, numbersAxis_, hitsAxis_);
    bandHigh_ = AddLine(numbersChart, QColor(0xc0, 0x30, 0x30), Qt::DashLine, numbersAxis_, hitsAxis_);
    views_[kNumbersTab] = MakeView(numbersChart, pages_[kNumbersTab]);

    // Sleepers: a table, and the absences of the chosen bet against the geometric law.
    sleepers_ = new QTableWidget(0, 5, pages_[kSleepersTab]);
    sleepers_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sleepers_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sleepers_->setSelectionMode(QAbstractItemView::SingleSelection);
    sleepers_->verticalHeader()->setVisible(false);
    // Sized when rows come or go, not on every change of a count: resizing to
    // contents on each change lays out the whole window again.
    sleepers_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sleepers_->horizontalHeader()->setStretchLastSection(true);
    sleepers_->setMinimumHeight(150);
    connect(sleepers_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row < 0 || row >= static_cast<int>(sleeperBets_.size())) return;
        chosenBet_ = sleeperBets_[static_cast<std::size_t>(row)];
        RefreshHistogram();
    });
    sleepersNote_ = new QLabel(pages_[kSleepersTab]);
    sleepersNote_->setWordWrap(true);
    histogramChart_ = new QChart;
    absencesObserved_ = new QBarSet(QString(), histogramChart_);
    absencesObserved_->setColor(QColor(0x2e, 0x6f, 0xb5));
    absencesObserved_->setPen(Qt::NoPen);
    auto* absenceBars = new QBarSeries(histogramChart_);
    absenceBars->append(absencesObserved_);
    histogramChart_->addSeries(absenceBars);
    absenceLengthAxis_ = new QBarCategoryAxis(histogramChart_);
    absenceLengthAxis_->setLabelsFont(small);
    absenceCountAxis_ = new QValueAxis(histogramChart_);
    absenceCountAxis_->setLabelFormat(QStringLiteral("%.0f"));
    histogramChart_->setLocalizeNumbers(true);
    histogramChart_->addAxis(absenceLengthAxis_, Qt::AlignBottom);
    histogramChart_->addAxis(absenceCountAxis_, Qt::AlignLeft);
    absenceBars->attachAxis(absenceLengthAxis_);
    absenceBars->attachAxis(absenceCountAxis_);
    absencesExpected_ =
        AddLine(histogramChart_, QColor(0xc0, 0x30, 0x30), Qt::SolidLine, absenceLengthAxis_, absenceCountAxis_);
    views_[kSleepersTab] = MakeView(histogramChart_, pages_[kSleepersTab]);

    // Score: the curve, what a fair wheel would leave on average, its band, the drawdown.
    auto* scoreChart = new QChart;
    spinAxis_ = new QValueAxis(scoreChart);
    spinAxis_->setLabelFormat(QStringLiteral("%.0f"));
    moneyAxis_ = new QValueAxis(scoreChart);
    scoreChart->setLocalizeNumbers(true);
    scoreChart->addAxis(spinAxis_, Qt::AlignBottom);
    scoreChart->addAxis(moneyAxis_, Qt::AlignLeft);
    const QColor band(0x90, 0x90, 0x90);
    const QColor mean(0x20, 0x20, 0x20);
    const QColor score(0x2e, 0x6f, 0xb5);
    scoreLow_ = AddLine(scoreChart, band, Qt::DashLine, spinAxis_, moneyAxis_);
    scoreHigh_ = AddLine(scoreChart, band, Qt::DashLine, spinAxis_, moneyAxis_);
    expectedScore_ = AddLine(scoreChart, mean, Qt::SolidLine, spinAxis_, moneyAxis_);
    scoreLine_ = AddLine(scoreChart, score, Qt::SolidLine, spinAxis_, moneyAxis_);
    lowTail_ = AddLine(scoreChart, band, Qt::DashLine, spinAxis_, moneyAxis_);
    highTail_ = AddLine(scoreChart, band, Qt::DashLine, spinAxis_, moneyAxis_);
    expectedTail_ = AddLine(scoreChart, mean, Qt::SolidLine, spinAxis_, moneyAxis_);
    scoreTail_ = AddLine(scoreChart, score, Qt::SolidLine, spinAxis_, moneyAxis_);
    drawdownMarks_ = new QScatterSeries(scoreChart);
    drawdownMarks_->setColor(QColor(0xd0, 0x20, 0x20));
    drawdownMarks_->setMarkerSize(10);
    scoreChart->addSeries(drawdownMarks_);
    drawdownMarks_->attachAxis(spinAxis_);
    drawdownMarks_->attachAxis(moneyAxis_);
    views_[kScoreTab] = MakeView(scoreChart, pages_[kScoreTab]);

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
    });
    resize(900, 640);
}

void StatsWindow::Retranslate() {
    setWindowTitle(Text(kStatsTitleTextId));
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
    hits_->setLabel(Text(kHitsTextId));
    expectedLine_->setName(Text(kExpectedTextId));
    bandLow_->setName(Text(kBandTextId));
    bandHigh_->setName(QString());
    numbersAxis_->setTitleText(Text(kNumberTextId));
    for (QLegendMarker* marker : views_[kNumbersTab]->chart()->legend()->markers(bandHigh_)) marker->setVisible(false);
    absencesObserved_->setLabel(Text(kObservedTextId));
    absencesExpected_->setName(Text(kGeometricTextId));
    absenceLengthAxis_->setTitleText(Text(kAbsenceLengthTextId));
    sleepersNote_->setText(Text(kIndependentTextId));
    scoreLine_->setName(Text(kScoreTabTextId));
    expectedScore_->setName(Text(kExpectedScoreTextId));
    scoreLow_->setName(Text(kTwoSdTextId));
    // The second band line and the tails are drawn without a legend entry of their own.
    for (QLineSeries* line : {scoreHigh_, scoreTail_, expectedTail_, lowTail_, highTail_}) {
        line->setName(QString());
        for (QLegendMarker* marker : views_[kScoreTab]->chart()->legend()->markers(line)) marker->setVisible(false);
    }
    drawdownMarks_->setName(Text(kDrawdownTextId));
    spinAxis_->setTitleText(Text(kSpinNumberAxisTextId));
    moneyAxis_->setTitleText(Text(kMoneyAxisTextId));
    hitsAxis_->setTitleText(Text(kHitsAxisTextId));
    absenceCountAxis_->setTitleText(Text(kAbsencesAxisTextId));
    absenceLengthAxis_->setTitleText(Text(kAbsenceLengthAxisTextId));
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

bool StatsWindow::SetUseLog(bool on) {
    if (!on) {
        stats_.DropLogSpins();
        logRead_ = {};
    } else {
        // Only a regular file, opened without waiting: a pipe under the log's
        // name must not stop the interface.
        const std::u8string log = logPath_.u8string();
        const std::unique_ptr<InputFile> file = InputFile::Open(std::string(log.begin(), log.end()));
        if (!file) {
            logRead_ = {};
            logRead_.unreadable = true;
            ShowLogNote();
            return false;
        }
        SpinsReader reader(file->Stream());
        std::vector<std::uint8_t> spins;
        int number = 0;
        while (reader.Next(number)) spins.push_back(static_cast<std::uint8_t>(number));
        // What was read up to the damaged line is still the log's, said to be a part.
        logRead_ = {};
        logRead_.spins = static_cast<std::int64_t>(spins.size());
        logRead_.readFailed = reader.ReadFailed();
        logRead_.problem = reader.ErrorProblem();
        logRead_.line = reader.ErrorLine();
        stats_.UseLogSpins(std::move(spins));
    }
    ShowLogNote();
    if (useLog_->isChecked() != on) {
        const QSignalBlocker block(useLog_);
        useLog_->setChecked(on);
    }
    Refresh();
    return true;
}

void StatsWindow::ShowLogNote() {
    const QString path = QString::fromStdU16String(logPath_.u16string());
    QString text;
    if (logRead_.unreadable) {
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

void StatsWindow::RefreshNumbers() {
    const WheelCounts& counts = stats_.Counts();
    const WheelTest test = TestWheel(counts);
    double highest = 0.0;
    for (int n = 0; n < kWheelNumbers; ++n) {
        const auto count = static_cast<double>(counts[n]);
        if (hits_->at(n) != count) hits_->replace(n, count);
        highest = std::max(highest, count);
    }
    const ExpectedBand band = ExpectedCountBand(test.spins);
    const auto flat = [](QLineSeries* line, double value) {
        const QList<QPointF> points{{-0.5, value}, {kWheelNumbers - 0.5, value}};
        if (line->points() != points) line->replace(points);
    };
    flat(expectedLine_, band.expected);
    flat(bandLow_, band.low);
    flat(bandHigh_, band.high);
    RoundAxis(hitsAxis_, std::max({highest, band.high, 1.0}));
    if (!barHolderQuiet_) barHolderQuiet_ = QuietBarHolder(views_[kNumbersTab]->scene(), kWheelNumbers);

    if (test.spins == 0) {
        summaries_[kNumbersTab]->setText(Text(kNoSpinsTextId));
        return;
    }
    const QLocale& locale = locale_;
    QString text =
        Text(kChiSquareTextId).arg(locale.toString(static_cast<qlonglong>(test.spins)), Figure(test.chiSquare));
    text += QLatin1Char(' ');
    // The test's chances hold from about five spins a number; before that a
    // verdict either way would mislead.
    const bool fewSpins = test.spins < kFewestSpinsToTest;
    if (fewSpins) {
        text += Text(kTooFewToTestTextId)
                    .arg(CountOf(resources_, kSpinFormsTextId, test.spins), locale.toString(kFewestSpinsToTest));
    } else {
        text += Text(test.pValue < kUnusualP ? kUnusualTextId : kFairTextId).arg(Figure(test.pValue));
    }
    const ExtremeNumber hot = HottestNumber(counts);
    const ExtremeNumber cold = ColdestNumber(counts);
    const auto hits = [this](std::int64_t n) { return CountOf(resources_, kHitFormsTextId, n); };
    text += QLatin1Char('\n') +
            Text(kHottestTextId).arg(NumbersOf(counts, hot.count), hits(hot.count), Chance(hot.familyWiseP));
    text += QLatin1Char('\n') +
            Text(kColdestTextId).arg(NumbersOf(counts, cold.count), hits(cold.count), Chance(cold.familyWiseP));
    // The band holds each number alone 95 times in 100: a fair wheel leaves one
    // or two of 37 outside it, which the whole test weighs.
    int outside = 0;
    for (int n = 0; n < kWheelNumbers; ++n) {
        const auto c = static_cast<double>(counts[n]);
        if (c < band.low || c > band.high) ++outside;
    }
    if (outside > 0 && (fewSpins || test.pValue >= kUnusualP)) {
        text += QLatin1Char('\n') + Text(kBandPerNumberTextId).arg(CountOf(resources_, kNumberFormsTextId, outside));
    }
    static const double lambda = DetectableNoncentrality();
    const double chance = DetectableChance(test.spins, lambda);
    text += QLatin1Char('\n') + Text(kDetectableTextId)
                                    .arg(CountOf(resources_, kSpinFormsTextId, test.spins),
                                         locale.toString(static_cast<qlonglong>(std::llround(1.0 / chance))));
    summaries_[kNumbersTab]->setText(text);
}

QString StatsWindow::BetName(const TrackedBet& bet) const {
    static constexpr std::array<int, kCategoryCount> kTextIds{
        kBlackRowTextId,  kEvenRowTextId,   kLowRowTextId,   kDozenRowTextId,      kColumnRowTextId, kSixLineRowTextId,
        kCornerRowTextId, kStreetRowTextId, kSplitRowTextId, kCounterHeaderTextId, kGroupRowTextId};
    const int k = std::clamp(bet.category, 0, kCategoryCount - 1);
    std::string name;
    if (k <= 2) {
        name = resources_.Text(kTextIds[k] + (bet.item == 0 ? 0 : 1));
    } else if (k == 9) {
        name = SafeFormat(resources_.Text(kCounterHeaderTextId), {std::countr_zero(bet.numbers)});
    } else {
        name = SafeFormat(resources_.Text(kTextIds[k]), {bet.item + 1});
    }
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).trimmed();
}

void StatsWindow::RefreshSleepers() {
    const AbsenceTable& absences = stats_.Absences();
    const std::vector<TrackedBet>& bets = stats_.Bets();
    const auto tracked = static_cast<std::int64_t>(bets.size());
    const QStringList headers{Text(kBetTextId), Text(kNowTextId), Text(kLongestTextId), Text(kChanceNowTextId),
                              Text(kChanceAnyTextId).arg(tracked)};
    bool resize = false;
    for (int column = 0; column < headers.size(); ++column) {
        const QTableWidgetItem* header = sleepers_->horizontalHeaderItem(column);
        if (header == nullptr || header->text() != headers[column]) {
            sleepers_->setHorizontalHeaderItem(column, new QTableWidgetItem(headers[column]));
            resize = true;
        }
    }
    // The longest current absences of each category.
    std::vector<int> rows;
    for (std::size_t first = 0; first < bets.size();) {
        std::size_t end = first;
        while (end < bets.size() && bets[end].category == bets[first].category) ++end;
        std::vector<int> order(end - first);
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(first + i);
        const auto shown = std::min<std::size_t>(kSleepersPerCategory, order.size());
        std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                          [&](int a, int b) { return absences.Current(a) > absences.Current(b); });
        rows.insert(rows.end(), order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown));
        first = end;
    }
    sleeperBets_ = rows;
    resize = resize || sleepers_->rowCount() != static_cast<int>(rows.size());
    sleepers_->setRowCount(static_cast<int>(rows.size()));
    const auto cell = [this](int row, int column, const QString& text) {
        QTableWidgetItem* item = sleepers_->item(row, column);
        if (item == nullptr) {
            item = new QTableWidgetItem;
            if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            sleepers_->setItem(row, column, item);
        }
        if (item->text() != text) item->setText(text);
    };
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const int b = rows[static_cast<std::size_t>(r)];
        const TrackedBet& bet = bets[static_cast<std::size_t>(b)];
        const double now = AbsenceProbability(SetSize(bet.numbers), absences.Current(b));
        cell(r, 0, BetName(bet));
        cell(r, 1, QString::number(absences.Current(b)));
        cell(r, 2, QString::number(absences.Longest(b)));
        cell(r, 3, Chance(now));
        cell(r, 4, Chance(AnyOfProbability(now, tracked)));
    }
    if (resize) sleepers_->resizeColumnsToContents();
    summaries_[kSleepersTab]->setText(bets.empty() ? Text(kNoBetsTextId) : QString());
    QWidget* box = summaryBoxes_[kSleepersTab];
    if (box->isHidden() == bets.empty()) box->setVisible(bets.empty());
    if (std::find(rows.begin(), rows.end(), chosenBet_) == rows.end()) chosenBet_ = rows.empty() ? -1 : rows.front();
    RefreshHistogram();
}

void StatsWindow::RefreshHistogram() {
    const std::vector<TrackedBet>& bets = stats_.Bets();
    QList<qreal> observed;
    QList<QPointF> expected;
    QStringList lengths;
    if (chosenBet_ >= 0 && chosenBet_ < static_cast<int>(bets.size())) {
        const TrackedBet& bet = bets[static_cast<std::size_t>(chosenBet_)];
        const QString title = Text(kAbsencesOfTextId).arg(BetName(bet));
        if (histogramChart_->title() != title) histogramChart_->setTitle(title);
        const std::span<const std::uint8_t> spins = stats_.WheelSpins();
        if (histogram_.Bet() != bet.numbers || histogramRevision_ != stats_.Revision() ||
            histogram_.Read() > spins.size()) {
            histogram_.Reset(bet.numbers);
            histogramRevision_ = stats_.Revision();
        }
        histogram_.Extend(spins);
        const std::vector<std::int64_t>& histogram = histogram_.Histogram();
        std::int64_t completed = 0;
        for (const std::int64_t c : histogram) completed += c;
        const int size = SetSize(bet.numbers);
        const int shown = std::min(static_cast<int>(histogram.size()), kMostAbsenceBars);
        for (int length = 0; length < shown; ++length) {
            const bool last = length == kMostAbsenceBars - 1;
            double count = static_cast<double>(histogram[static_cast<std::size_t>(length)]);
            // The last bar holds every longer absence, and so does its expectation.
            double fair = ExpectedAbsences(size, completed, length);
            if (last) {
                for (std::size_t l = static_cast<std::size_t>(length) + 1; l < histogram.size(); ++l) {
                    count += static_cast<double>(histogram[l]);
                }
                fair = static_cast<double>(completed) * AbsenceProbability(size, length);
            }
            observed.append(count);
            expected.append({static_cast<double>(length), fair});
            lengths.append(last ? QStringLiteral("%1+").arg(length) : QString::number(length));
        }
    } else if (!histogramChart_->title().isEmpty()) {
        histogramChart_->setTitle(QString());
    }
    // Values change after a spin, lengths seldom: the axis is rebuilt only then.
    if (absenceLengthAxis_->categories() != lengths) {
        absencesObserved_->remove(0, absencesObserved_->count());
        absencesObserved_->append(observed);
        absenceLengthAxis_->clear();
        if (!lengths.isEmpty()) absenceLengthAxis_->append(lengths);
    } else {
        for (int i = 0; i < observed.size(); ++i) {
            if (absencesObserved_->at(i) != observed[i]) absencesObserved_->replace(i, observed[i]);
        }
    }
    // An axis without categories draws its title at the chart's corner.
    if (absenceLengthAxis_->isTitleVisible() == lengths.isEmpty())
        absenceLengthAxis_->setTitleVisible(!lengths.isEmpty());
    if (absencesExpected_->points() != expected) absencesExpected_->replace(expected);
    double top = 1.0;
    for (const qreal v : observed) top = std::max(top, v);
    for (const QPointF& p : expected) top = std::max(top, p.y());
    RoundAxis(absenceCountAxis_, top);
}

void StatsWindow::RefreshScore() {
    const SpinHistory& session = stats_.Session();
    const std::span<const double> scores = session.Scores();
    const std::span<const double> loss = session.ExpectedLoss();
    const std::span<const double> variance = session.LossVariance();
    const auto n = static_cast<std::size_t>(session.Size());
    const double start = session.StartScore();
    // Thinned to buckets of spins, each drawn by its lowest and highest score, so
    // that a long session keeps its swings without drawing every spin. Whole
    // buckets are kept from one refresh to the next, and drawn by series that
    // change only when a bucket fills: a series lays out and strokes all its
    // points again on any change. The bucket since then is a short tail of its
    // own. Buckets double in size, so that they seldom have to be read again.
    std::size_t bucket = 1;
    while (n > bucket * kMostCurvePoints) bucket *= 2;
    CurveCache& cache = curveCache_;
    bool settledChanged = false;
    if (cache.revision != session.Revision() || cache.bucket != bucket || cache.read > n || cache.start != start) {
        cache = {};
        cache.revision = session.Revision();
        cache.bucket = bucket;
        cache.start = start;
        cache.curve = cache.mean = cache.low = cache.high = {{0.0, start}};
        cache.lowest = cache.highest = start;
        settledChanged = true;
    }
    const auto addBucket = [&](std::size_t first, std::size_t end, bool smooth, QList<QPointF>& curve,
                               QList<QPointF>& mean, QList<QPointF>& low, QList<QPointF>& high, double& lowest,
                               double& highest) {
        std::size_t minAt = first;
        std::size_t maxAt = first;
        for (std::size_t i = first + 1; i < end; ++i) {
            if (scores[i] < scores[minAt]) minAt = i;
            if (scores[i] > scores[maxAt]) maxAt = i;
        }
        const std::size_t a = std::min(minAt, maxAt);
        const std::size_t b = std::max(minAt, maxAt);
        curve.append({static_cast<double>(a + 1), scores[a]});
        if (b != a) curve.append({static_cast<double>(b + 1), scores[b]});
        if (end - 1 != b) curve.append({static_cast<double>(end), scores[end - 1]});
        lowest = std::min(lowest, scores[minAt]);
        highest = std::max(highest, scores[maxAt]);
        if (!smooth) return;
        const std::size_t i = end - 1;
        const double expectedScore = start - loss[i];
        const double spread = 2.0 * std::sqrt(variance[i]);
        mean.append({static_cast<double>(end), expectedScore});
        low.append({static_cast<double>(end), expectedScore - spread});
        high.append({static_cast<double>(end), expectedScore + spread});
        lowest = std::min(lowest, expectedScore - spread);
        highest = std::max(highest, expectedScore + spread);
    };
    for (; cache.read + bucket <= n; cache.read += bucket) {
        addBucket(cache.read, cache.read + bucket, (cache.read / bucket) % kSmoothEvery == 0, cache.curve, cache.mean,
                  cache.low, cache.high, cache.lowest, cache.highest);
        settledChanged = true;
    }
    // Each tail starts where its whole buckets end.
    QList<QPointF> curve{cache.curve.back()};
    QList<QPointF> mean{cache.mean.back()};
    QList<QPointF> low{cache.low.back()};
    QList<QPointF> high{cache.high.back()};
    double lowest = cache.lowest;
    double highest = cache.highest;
    if (cache.read < n) {
        addBucket(cache.read, n, true, curve, mean, low, high, lowest, highest);
    } else if (n > 0 && mean.back().x() != static_cast<double>(n)) {
        // The expectation always reaches the last spin.
        QList<QPointF> none;
        addBucket(n - 1, n, true, none, mean, low, high, lowest, highest);
    }
    if (settledChanged) {
        scoreLine_->replace(cache.curve);
        expectedScore_->replace(cache.mean);
        scoreLow_->replace(cache.low);
        scoreHigh_->replace(cache.high);
    }
    const auto tail = [](QLineSeries* line, QList<QPointF> points) {
        if (points.size() < 2) points.clear();  // a lone point draws nothing
        if (line->points() != points) line->replace(points);
    };
    tail(scoreTail_, std::move(curve));
    tail(expectedTail_, std::move(mean));
    tail(lowTail_, std::move(low));
    tail(highTail_, std::move(high));
    const Drawdown& fall = session.LargestFall();
    QList<QPointF> marks;
    if (fall.depth > 0.0) {
        const auto at = [&](std::int64_t spin) {
            return spin == 0 ? start : scores[static_cast<std::size_t>(spin - 1)];
        };
        marks = {{static_cast<double>(fall.peakSpin), at(fall.peakSpin)},
                 {static_cast<double>(fall.troughSpin), at(fall.troughSpin)}};
    }
    if (drawdownMarks_->points() != marks) drawdownMarks_->replace(marks);
    // Ranges move in steps, not with every spin: a new range lays every series out again.
    RoundAxis(spinAxis_, std::max<double>(1.0, static_cast<double>(n)));
    const double margin = std::max(1.0, (highest - lowest) * 0.05);
    if (moneyAxis_->min() > lowest || moneyAxis_->max() < highest ||
        moneyAxis_->max() - moneyAxis_->min() > 2.0 * (highest - lowest + 2.0 * margin)) {
        moneyAxis_->setRange(lowest - 2.0 * margin, highest + 2.0 * margin);
        moneyAxis_->applyNiceNumbers();
    }

    if (n == 0) {
        summaries_[kScoreTab]->setText(Text(kNoSpinsTextId));
        return;
    }
    const double expectedLoss = loss[n - 1];
    const double spread = 2.0 * std::sqrt(variance[n - 1]);
    const double expectedScore = start - expectedLoss;
    const double score = scores[n - 1];
    QString text =
        Text(kDrawdownLineTextId).arg(Money(score), Money(fall.depth)).arg(fall.peakSpin).arg(fall.troughSpin);
    text += QLatin1Char('\n') + Text(kExpectedLossTextId)
                                    .arg(Money(expectedLoss), Money(expectedLoss * kWheelNumbers),
                                         Money(expectedScore - spread), Money(expectedScore + spread));
    if (static_cast<std::int64_t>(n) < kFewestSpinsToJudge) {
        text += QLatin1Char('\n') + Text(kTooFewToJudgeTextId)
                                        .arg(CountOf(resources_, kSpinFormsTextId, static_cast<std::int64_t>(n)),
                                             locale_.toString(kFewestSpinsToJudge));
    } else {
        text += QLatin1Char('\n') +
                Text(std::fabs(score - expectedScore) <= spread ? kWithinLuckTextId : kBeyondLuckTextId);
    }
    summaries_[kScoreTab]->setText(text);
}

QString StatsWindow::NumbersCsv() const {
    const WheelCounts& counts = stats_.Counts();
    std::int64_t spins = 0;
    for (const std::int64_t c : counts) spins += c;
    const ExpectedBand band = ExpectedCountBand(spins);
    QString out = QStringLiteral("number,hits,expected,low95,high95\n");
    for (int n = 0; n < kWheelNumbers; ++n) {
        out += QStringLiteral("%1,%2,%3,%4,%5\n")
                   .arg(n)
                   .arg(counts[n])
                   .arg(QString::number(band.expected, 'g', 9), QString::number(band.low, 'g', 9),
                        QString::number(band.high, 'g', 9));
    }
    return out;
}

QString StatsWindow::SleepersCsv() const {
    const AbsenceTable& absences = stats_.Absences();
    const std::vector<TrackedBet>& bets = stats_.Bets();
    const auto tracked = static_cast<std::int64_t>(bets.size());
    QString out = QStringLiteral("bet,numbers,now,longest,p_now,p_any\n");
    for (std::size_t b = 0; b < bets.size(); ++b) {
        const int i = static_cast<int>(b);
        const double now = AbsenceProbability(SetSize(bets[b].numbers), absences.Current(i));
        out += QStringLiteral("%1,%2,%3,%4,%5,%6\n")
                   .arg(CsvField(BetName(bets[b])))
                   .arg(SetSize(bets[b].numbers))
                   .arg(absences.Current(i))
                   .arg(absences.Longest(i))
                   .arg(QString::number(now, 'g', 9), QString::number(AnyOfProbability(now, tracked), 'g', 9));
    }
    return out;
}

QString StatsWindow::ScoreCsv() const {
    const SpinHistory& session = stats_.Session();
    QString out = QStringLiteral("spin,number,score,expected_score,low2sd,high2sd\n");
    for (std::int64_t i = 0; i < session.Size(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        const double expected = session.StartScore() - session.ExpectedLoss()[at];
        const double spread = 2.0 * std::sqrt(session.LossVariance()[at]);
        out += QStringLiteral("%1,%2,%3,%4,%5,%6\n")
                   .arg(i + 1)
                   .arg(session.Numbers()[at])
                   .arg(QString::number(session.Scores()[at], 'g', 9), QString::number(expected, 'g', 9),
                        QString::number(expected - spread, 'g', 9), QString::number(expected + spread, 'g', 9));
    }
    return out;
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
