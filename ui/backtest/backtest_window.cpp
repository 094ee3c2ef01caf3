/*
 * Lets the player pick spins and settings, runs them as a job and draws the score curves with
 * their summaries. Run, Compare and SaveCsv each hand a Choice to Start, which makes one or two
 * tasks of it; the results come back through Finished. What the widgets say now, what is running
 * and what is shown are kept apart, and only a completed run that is not an export replaces what
 * is shown. Notes are kept as text ids with arguments, so Retranslate can word them again in
 * another language.
 */
#include "backtest_window.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "active_resources.h"
#include "config_file_port.h"
#include "outside_file.h"
#include "round_axis.h"
#include "text_numbers.h"
#include "ui_ids.h"
#include "window_summary.h"

namespace vellantorium {

namespace {

constexpr int kProgressSteps = 1000;
constexpr int kPollMs = 50;
constexpr int kMostRandomSpins = 100'000'000;
constexpr int kDefaultRandomSpins = 10'000;
// Indexed like curves_ and summaries_: a curve and the square before its summary title share a
// colour.
const std::array<QColor, 2> kCurveColors{QColor(0x2e, 0x6f, 0xb5), QColor(0xc0, 0x50, 0x20)};

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The files an export must leave alone: the program's own, beside the log,
// and those the run read.
OutputGuard KeptFiles(const std::filesystem::path& logPath, const std::vector<std::optional<std::string>>& read) {
    OutputGuard guard;
    const std::u8string folder = logPath.parent_path().u8string();
    // A log path without a folder part has an empty parent, which stands for the current
    // directory.
    guard.AddOwnFiles(folder.empty() ? std::string(".") : std::string(folder.begin(), folder.end()));
    for (const std::optional<std::string>& file : read) {
        if (file) guard.AddInput(*file);
    }
    return guard;
}

QString FileName(const std::string& path) {
    // Going through u8string makes the path read the bytes as UTF-8; a plain std::string would be
    // taken in the platform's own narrow encoding, which on Windows can garble names that are not
    // ASCII.
    const std::u8string name = std::filesystem::path(std::u8string(path.begin(), path.end())).filename().u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(name.data()), static_cast<qsizetype>(name.size()));
}

}  // namespace

BacktestWindow::BacktestWindow(const ActiveResources& resources, ConfigFilePort& currentSettings,
                               std::filesystem::path logPath, QWidget* parent)
    : ChartWindow(parent, Qt::Window),
      resources_(resources),
      currentSettings_(currentSettings),
      logPath_(std::move(logPath)) {
    // File choices and warnings go through these two members. An empty string from chooseFile_
    // means that the player cancelled, and the callers then do nothing.
    chooseFile_ = [this](bool save, const QString& title, const QString& filter) {
        return save ? QFileDialog::getSaveFileName(this, title, QString(), filter)
                    : QFileDialog::getOpenFileName(this, title, QString(), filter);
    };
    showMessage_ = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
    Build();
    Retranslate();
    UpdateEnabled();
}

BacktestWindow::~BacktestWindow() {
    // The run may still be going: it is stopped while the window is whole.
    job_.Drop();
}

QString BacktestWindow::Text(int id) const {
    return resources_.QText(id);
}

void BacktestWindow::Build() {
    auto* layout = new QVBoxLayout(this);
    auto* choices = new QHBoxLayout;
    layout->addLayout(choices);

    spinsGroup_ = new QGroupBox(this);
    auto* spins = new QGridLayout(spinsGroup_);
    fromLog_ = new QRadioButton(spinsGroup_);
    fromFile_ = new QRadioButton(spinsGroup_);
    fromRandom_ = new QRadioButton(spinsGroup_);
    spinsFile_ = new QLineEdit(spinsGroup_);
    spinsFile_->setMinimumWidth(60);  // room to see a path
    browseSpins_ = new QPushButton(QStringLiteral("..."), spinsGroup_);
    count_ = new QSpinBox(spinsGroup_);
    // The range must come before the value: a new QSpinBox stops at 99 and would cut the default
    // of 10000 down to that.
    count_->setRange(1, kMostRandomSpins);
    count_->setValue(kDefaultRandomSpins);
    count_->setGroupSeparatorShown(false);
    seedLabel_ = new QLabel(spinsGroup_);
    seed_ = new QSpinBox(spinsGroup_);
    seed_->setRange(0, std::numeric_limits<int>::max());
    seed_->setValue(1);
    fromLog_->setChecked(true);
    spins->addWidget(fromLog_, 0, 0, 1, 3);
    spins->addWidget(fromFile_, 1, 0);
    spins->addWidget(spinsFile_, 1, 1);
    spins->addWidget(browseSpins_, 1, 2);
    spins->addWidget(fromRandom_, 2, 0);
    spins->addWidget(count_, 2, 1, 1, 2);
    spins->addWidget(seedLabel_, 3, 0);
    spins->addWidget(seed_, 3, 1, 1, 2);
    choices->addWidget(spinsGroup_);
    // A path typed is a path chosen.
    connect(spinsFile_, &QLineEdit::textEdited, this, [this] { fromFile_->setChecked(true); });
    connect(browseSpins_, &QPushButton::clicked, this, [this] {
        const QString file = chooseFile_(false, Text(kChooseSpinsTextId), Text(kSpinsFilterTextId));
        if (!file.isEmpty()) SetSpinsSource(SpinsSource::File, file);
    });

    // Radio buttons exclude each other only among siblings, so having its own group box as parent
    // lets this pair be chosen independently of the three spin sources.
    settingsGroup_ = new QGroupBox(this);
    auto* settings = new QGridLayout(settingsGroup_);
    currentFolder_ = new QRadioButton(settingsGroup_);
    settingsFromFile_ = new QRadioButton(settingsGroup_);
    settingsFile_ = new QLineEdit(settingsGroup_);
    settingsFile_->setMinimumWidth(60);
    browseSettings_ = new QPushButton(QStringLiteral("..."), settingsGroup_);
    stopRules_ = new QCheckBox(settingsGroup_);
    currentFolder_->setChecked(true);
    settings->addWidget(currentFolder_, 0, 0, 1, 3);
    settings->addWidget(settingsFromFile_, 1, 0);
    settings->addWidget(settingsFile_, 1, 1);
    settings->addWidget(browseSettings_, 1, 2);
    settings->addWidget(stopRules_, 2, 0, 1, 3);
    settings->setRowStretch(3, 1);
    choices->addWidget(settingsGroup_);
    // Clearing this box goes back to the current folder, whereas clearing the spins box leaves its
    // file choice checked. textEdited reports typing only, not setText, so SetSettingsFile has to
    // set the buttons itself.
    connect(settingsFile_, &QLineEdit::textEdited, this, [this](const QString& text) {
        settingsFromFile_->setChecked(!text.isEmpty());
        currentFolder_->setChecked(text.isEmpty());
    });
    connect(browseSettings_, &QPushButton::clicked, this, [this] {
        const QString file = chooseFile_(false, Text(kChooseSettingsTextId), Text(kSettingsFilterTextId));
        if (!file.isEmpty()) SetSettingsFile(file);
    });

    auto* buttons = new QHBoxLayout;
    runButton_ = new QPushButton(this);
    compareButton_ = new QPushButton(this);
    cancelButton_ = new QPushButton(this);
    csvButton_ = new QPushButton(this);
    pngButton_ = new QPushButton(this);
    for (QPushButton* button : {runButton_, compareButton_, cancelButton_}) buttons->addWidget(button);
    buttons->addStretch(1);
    for (QPushButton* button : {csvButton_, pngButton_}) buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(runButton_, &QPushButton::clicked, this, [this] { Run(); });
    connect(compareButton_, &QPushButton::clicked, this, [this] {
        const QString file = chooseFile_(false, Text(kChooseCompareTextId), Text(kSettingsFilterTextId));
        if (!file.isEmpty()) Compare(file);
    });
    connect(cancelButton_, &QPushButton::clicked, this, &BacktestWindow::Cancel);
    connect(pngButton_, &QPushButton::clicked, this, [this] {
        const QString file = chooseFile_(true, Text(kSaveChartPngTextId), Text(kPngFilterTextId));
        if (!file.isEmpty()) SavePng(WithSuffix(file, QStringLiteral("png")));
    });
    connect(csvButton_, &QPushButton::clicked, this, [this] {
        QStringList files;
        // One file is asked for per shown curve, in curve order, with the curve's name in the
        // dialog title. Cancelling any of the dialogs drops the whole export, since SaveCsv wants
        // exactly one path per result.
        for (std::size_t i = 0; i < shownResults_.size(); ++i) {
            const QString file =
                chooseFile_(true, Text(kSaveCurveCsvTextId).arg(curves_[i]->name()), Text(kCsvFilterTextId));
            if (file.isEmpty()) return;
            files.append(WithSuffix(file, QStringLiteral("csv")));
        }
        SaveCsv(files);
    });

    progress_ = new QProgressBar(this);
    progress_->setRange(0, kProgressSteps);
    progress_->setValue(0);
    layout->addWidget(progress_);
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    layout->addWidget(note_);

    chart_ = new QChart;
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->setLocalizeNumbers(true);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    spinAxis_ = new QValueAxis(chart_);
    spinAxis_->setLabelFormat(QStringLiteral("%.0f"));
    scoreAxis_ = new QValueAxis(chart_);
    chart_->addAxis(spinAxis_, Qt::AlignBottom);
    chart_->addAxis(scoreAxis_, Qt::AlignLeft);
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        curves_[i] = new QLineSeries(chart_);
        QPen pen(kCurveColors[i]);
        pen.setWidth(2);
        curves_[i]->setPen(pen);
        // The series and both axes must already belong to the chart before attachAxis can tie them
        // together. The series stays hidden until ShowResults has points for it.
        chart_->addSeries(curves_[i]);
        curves_[i]->attachAxis(spinAxis_);
        curves_[i]->attachAxis(scoreAxis_);
        curves_[i]->setVisible(false);
    }
    // The chart and the summaries share the height the player gives them; a
    // summary of any run scrolls within its part, so the window keeps to the screen.
    auto* split = new QSplitter(Qt::Vertical, this);
    // Neither part can be dragged down to nothing; extra height is shared 3 to 2 between chart and
    // summaries.
    split->setChildrenCollapsible(false);
    view_ = new QChartView(chart_, split);
    view_->setRenderHint(QPainter::Antialiasing, false);
    view_->setMinimumSize(480, 200);
    split->addWidget(view_);
    summaryArea_ = new QScrollArea(split);
    // The inner widget follows the width of the scroll area, so the two summary columns share the
    // width available.
    summaryArea_->setWidgetResizable(true);
    summaryArea_->setMinimumHeight(120);
    auto* texts = new QWidget(summaryArea_);
    auto* columns = new QHBoxLayout(texts);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (std::size_t i = 0; i < summaries_.size(); ++i) {
        auto* column = new QVBoxLayout;
        summaryTitles_[i] = new QLabel(texts);
        // Rich text is needed for the coloured square; ShowSummaries escapes the title, so a file
        // name with & or < in it shows as it is.
        summaryTitles_[i]->setTextFormat(Qt::RichText);
        summaries_[i] = new QLabel(texts);
        summaries_[i]->setFont(fixed);
        summaries_[i]->setTextFormat(Qt::PlainText);
        summaries_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        summaries_[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        column->addWidget(summaryTitles_[i]);
        column->addWidget(summaries_[i], 1);
        columns->addLayout(column, 1);
    }
    summaryArea_->setWidget(texts);
    split->addWidget(summaryArea_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    // Closed as any window of the program is.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
    }

    // Start sets this timer going and Finished stops it, so the job is asked for its progress only
    // while a run is on.
    poll_ = new QTimer(this);
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, &BacktestWindow::Poll);
    resize(760, 700);
    // Space runs at once, as the window opens.
    runButton_->setFocus();
}

// Build creates the widgets without their words, and this fills them in, so it must run after
// Build. It can be called again at any time, also during a run: the notes are worded anew from
// their ids and the summaries are made again from the stored results.
void BacktestWindow::Retranslate() {
    setWindowTitle(Text(kBacktestTitleTextId));
    setProperty(kManualChapterProperty, QStringLiteral("backtest"));
    spinsGroup_->setTitle(Text(kSpinsGroupTextId));
    fromLog_->setText(Text(kFromLogTextId));
    fromFile_->setText(Text(kFromFileTextId));
    fromRandom_->setText(Text(kRandomTextId));
    seedLabel_->setText(Text(kSeedTextId));
    settingsGroup_->setTitle(Text(kSettingsGroupTextId));
    currentFolder_->setText(Text(kCurrentFolderTextId));
    settingsFromFile_->setText(Text(kFromFileTextId));
    stopRules_->setText(Text(kStopRulesTextId));
    runButton_->setText(Text(kRunTextId));
    compareButton_->setText(Text(kCompareTextId));
    cancelButton_->setText(Text(kCancelTextId));
    csvButton_->setText(Text(kSaveCsvButtonTextId));
    pngButton_->setText(Text(kSavePngButtonTextId));
    spinAxis_->setTitleText(Text(kSpinNumberAxisTextId));
    scoreAxis_->setTitleText(Text(kMoneyAxisTextId));
    chart_->setLocale(TextLocale(resources_));
    if (shown_) {
        curves_[0]->setName(CurveName(shown_->settingsFile));
        // The second curve has a name only after a comparison; after a single run secondSettings
        // is empty and the curve is hidden.
        if (shown_->secondSettings) curves_[1]->setName(CurveName(shown_->secondSettings));
    }
    note_->setText(NoteText(noteShown_));
    ShowSummaries();
}

QString BacktestWindow::NoteText(const std::vector<NoteLine>& lines) const {
    QStringList text;
    for (const NoteLine& line : lines) {
        // The argument of this line is the bare count in digits. It is turned into words only
        // here, because the form of the word for spins depends on both the number and the
        // language.
        if (line.id == kDoneTextId) {
            text.append(Text(line.id).arg(CountOf(resources_, kSpinFormsTextId, line.arg.toLongLong())));
        } else {
            // A null argument marks a text that has no place to fill. An empty string that is not
            // null would still be passed to arg.
            text.append(line.arg.isNull() ? Text(line.id) : Text(line.id).arg(line.arg));
        }
    }
    return text.join(QLatin1Char('\n'));
}

QString BacktestWindow::WithSuffix(const QString& file, const QString& suffix) {
    // Only a name without any suffix gets one: "run" becomes "run.csv", while "run.txt" stays as
    // the player typed it.
    return QFileInfo(file).suffix().isEmpty() ? file + QLatin1Char('.') + suffix : file;
}

void BacktestWindow::SetSpinsSource(SpinsSource source, const QString& file) {
    // Qt ignores unchecking the checked button of an exclusive group, so it is the one call with
    // true that switches the choice and clears the others. The order of the three calls does not
    // matter.
    fromLog_->setChecked(source == SpinsSource::Log);
    fromFile_->setChecked(source == SpinsSource::File);
    fromRandom_->setChecked(source == SpinsSource::Random);
    // An empty name leaves the path box alone, so a path entered earlier is still there when the
    // player returns to the file choice.
    if (!file.isEmpty()) spinsFile_->setText(file);
}

void BacktestWindow::SetRandom(int count, int seed) {
    // The spin boxes hold the values to their ranges: a count of 0 becomes 1, and a negative seed
    // becomes 0.
    count_->setValue(count);
    seed_->setValue(seed);
    SetSpinsSource(SpinsSource::Random);
}

void BacktestWindow::SetSettingsFile(const QString& file) {
    settingsFile_->setText(file);
    // An empty name selects the current folder again, as clearing the box by hand does.
    settingsFromFile_->setChecked(!file.isEmpty());
    currentFolder_->setChecked(file.isEmpty());
}

void BacktestWindow::SetStopRules(bool on) {
    stopRules_->setChecked(on);
}

QString BacktestWindow::CurveName(const std::optional<std::string>& settingsFile) const {
    return settingsFile ? FileName(*settingsFile) : Text(kCurrentSettingsTextId);
}

// Returns the id of the message to show, or 0 when nothing is missing. A path of blanks counts as
// missing. Run and Compare ask this before CurrentChoice, which gives no message of its own. The
// spins are checked first, so only one message appears when both paths are missing.
int BacktestWindow::MissingChoice() const {
    if (fromFile_->isChecked() && spinsFile_->text().trimmed().isEmpty()) return kNoSpinsFileTextId;
    if (settingsFromFile_->isChecked() && settingsFile_->text().trimmed().isEmpty()) return kNoSettingsFileTextId;
    return 0;
}

// Takes a copy of what the widgets say, so the player may change them during the run without
// affecting it. The second settings file is left unset; Compare adds it.
std::optional<BacktestWindow::Choice> BacktestWindow::CurrentChoice() const {
    Choice choice;
    choice.seed = static_cast<std::uint64_t>(seed_->value());
    choice.stopRules = stopRules_->isChecked();
    if (fromRandom_->isChecked()) {
        choice.spins.randomCount = static_cast<std::uint64_t>(count_->value());
    } else if (fromFile_->isChecked()) {
        if (spinsFile_->text().isEmpty()) return std::nullopt;
        choice.spins.file = Utf8(spinsFile_->text());
    } else {
        // Neither random nor a file leaves the program's own log, which is read like any other
        // spins file.
        const std::u8string log = logPath_.u8string();
        choice.spins.file = std::string(log.begin(), log.end());
    }
    if (settingsFromFile_->isChecked()) {
        if (settingsFile_->text().isEmpty()) return std::nullopt;
        choice.settingsFile = Utf8(settingsFile_->text());
    }
    return choice;
}

// Makes one side of a run. Without a settings file the job is given the program's current settings
// port. An empty csvFile means that no curve is to be written, and the guard names the files this
// run reads so that an export cannot replace them.
BacktestTask BacktestWindow::MakeTask(const Choice& choice, const std::optional<std::string>& settingsFile,
                                      std::vector<NoteLine>& notes, std::string csvFile) {
    BacktestTask task;
    task.csvFile = std::move(csvFile);
    task.csvGuard = KeptFiles(logPath_, {choice.spins.file, choice.settingsFile, choice.secondSettings});
    if (!settingsFile) {
        task.job = std::make_unique<BacktestJob>(currentSettings_, choice.stopRules, choice.seed);
        return task;
    }
    task.job = std::make_unique<BacktestJob>(*settingsFile, choice.stopRules, choice.seed);
    // Read as the program reads it, and said so when it was not whole.
    const LoadStatus status = task.job->SettingsStatus();
    // Neither a missing nor a damaged file stops the run: the task is still returned, and the note
    // tells the player about it. The note stays above the line that reports the run as done.
    if (status == LoadStatus::NoFile) {
        notes.push_back({kSettingsMissingTextId, FromUtf8(*settingsFile)});
    } else if (status != LoadStatus::Complete) {
        notes.push_back({kSettingsDamagedTextId, FromUtf8(*settingsFile)});
    }
    return task;
}

// Returns false, with the running state untouched, when a job is going or the job does not take
// the work. Each entry of csvFiles belongs to the task of the same index; an empty list means a
// run without export.
bool BacktestWindow::Start(const Choice& choice, const QStringList& csvFiles) {
    if (Busy()) return false;
    std::vector<NoteLine> notes;
    std::vector<BacktestTask> tasks;
    tasks.push_back(
        MakeTask(choice, choice.settingsFile, notes, csvFiles.isEmpty() ? std::string() : Utf8(csvFiles[0])));
    if (choice.secondSettings) {
        tasks.push_back(
            MakeTask(choice, choice.secondSettings, notes, csvFiles.size() < 2 ? std::string() : Utf8(csvFiles[1])));
    }
    // The tasks live as long as the work or any copy of it does, whatever becomes of this call.
    // The spins are captured by value for the same reason, and both tasks get the same source, so
    // the two curves can be compared spin by spin.
    auto shared = std::make_shared<std::vector<BacktestTask>>(std::move(tasks));
    auto work = [shared, spins = choice.spins](JobProgress& progress) {
        return RunBacktestTasks(*shared, spins, progress);
    };
    if (!job_.Start(work, [this](std::vector<BacktestTaskResult> results) { Finished(std::move(results)); })) {
        return false;
    }
    // Set only once the job has taken the work, so a refused start changes nothing. Finished reads
    // these three, so it relies on their being set before it is called.
    running_ = choice;
    runningNotes_ = notes;
    runningCsv_ = csvFiles;
    progress_->setValue(0);
    noteShown_ = notes;
    noteShown_.push_back({kRunningTextId, QString()});
    note_->setText(NoteText(noteShown_));
    poll_->start();
    UpdateEnabled();
    return true;
}

bool BacktestWindow::Run() {
    if (Busy()) return false;
    if (const int missing = MissingChoice()) {
        showMessage_(Text(missing));
        return false;
    }
    const auto choice = CurrentChoice();
    if (!choice) return false;
    // Tells Finished to show the results as new ones instead of treating them as an export.
    exporting_ = false;
    return Start(*choice, {});
}

bool BacktestWindow::Compare(const QString& secondSettings) {
    if (Busy()) return false;
    if (const int missing = MissingChoice()) {
        showMessage_(Text(missing));
        return false;
    }
    auto choice = CurrentChoice();
    // Without a second file there is nothing to compare, and the call ends without a message. The
    // settings chosen in the window keep the first place, so they get the first curve and colour.
    if (!choice || secondSettings.isEmpty()) return false;
    choice->secondSettings = Utf8(secondSettings);
    exporting_ = false;
    return Start(*choice, {});
}

void BacktestWindow::Cancel() {
    job_.Cancel();
}

// Exports by running the shown choice a second time with CSV files attached, not the choice now in
// the widgets, which may have changed since. There must be one path per shown result, in the same
// order.
bool BacktestWindow::SaveCsv(const QStringList& paths) {
    if (!shown_ || paths.size() != static_cast<qsizetype>(shownResults_.size())) return false;
    const OutputGuard kept = KeptFiles(logPath_, {shown_->spins.file, shown_->settingsFile, shown_->secondSettings});
    // All paths are checked before anything starts, so a refused second path does not leave the
    // first file written.
    for (const QString& path : paths) {
        if (kept.Refuses(Utf8(path))) {
            showMessage_(Text(kCannotSaveFileTextId).arg(path));
            return false;
        }
    }
    // Set before Start, because Finished decides by it what to do with the results; taken back
    // when no run began.
    exporting_ = true;
    if (Start(*shown_, paths)) return true;
    exporting_ = false;
    return false;
}

bool BacktestWindow::SavePng(const QString& path) {
    // The picture is the chart view as it stands on screen, at its present size. It is encoded in
    // memory first, so a failure to encode leaves the target file untouched.
    const QPixmap picture = view_->grab();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    bool saved = buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG");
    if (saved) {
        const OutputGuard kept =
            shown_ ? KeptFiles(logPath_, {shown_->spins.file, shown_->settingsFile, shown_->secondSettings})
                   : KeptFiles(logPath_, {});
        saved = WriteWholeFile(Utf8(path), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                               kept) == FileProblem::None;
    }
    if (!saved) showMessage_(Text(kCannotSaveFileTextId).arg(path));
    return saved;
}

void BacktestWindow::Poll() {
    // Scales the job's fraction to the bar's steps: 0.256 done gives 256 of 1000.
    progress_->setValue(static_cast<int>(std::lround(job_.Fraction() * kProgressSteps)));
}

// Ends a run in one of four ways: cancelled, failed, exported or shown as new. Only the last
// replaces the shown results and their notes; the others leave the curves and summaries alone.
void BacktestWindow::Finished(std::vector<BacktestTaskResult> results) {
    poll_->stop();
    // Read and cleared before the outcome is looked at, so that a cancelled or failed export does
    // not mark the next run as one.
    const bool exported = exporting_;
    exporting_ = false;
    progress_->setValue(kProgressSteps);
    const BacktestResult* failed = nullptr;
    for (const BacktestTaskResult& task : results) {
        // When both tasks failed, the last one is the one reported.
        if (task.result.status != BacktestResult::Status::Done) failed = &task.result;
    }
    if (failed != nullptr && failed->status == BacktestResult::Status::Cancelled) {
        progress_->setValue(0);
        noteShown_ = {{kCancelledTextId, QString()}};
        note_->setText(NoteText(noteShown_));
    } else if (failed != nullptr) {
        // Where the file went wrong, in the program's language; what is shown stays.
        progress_->setValue(0);
        // The line saying that a run is going gives way to the notes of the results still on
        // screen.
        noteShown_ = shownNotes_;
        note_->setText(NoteText(noteShown_));
        // Random spins have no file, so the name is then empty.
        const QString file = running_ && running_->spins.file ? FromUtf8(*running_->spins.file) : QString();
        showMessage_(SpinsProblemText(*failed, file, resources_));
    } else if (exported) {
        noteShown_ = shownNotes_;
        note_->setText(NoteText(noteShown_));
        for (std::size_t i = 0; i < results.size(); ++i) {
            // Results and paths share their index. Each file that could not be written gets its
            // own message, so one failed export does not hide the other.
            if (results[i].csvFailed && i < static_cast<std::size_t>(runningCsv_.size())) {
                showMessage_(Text(kCannotSaveFileTextId).arg(runningCsv_[static_cast<qsizetype>(i)]));
            }
        }
    } else {
        shown_ = running_;
        shownResults_ = std::move(results);
        // Must follow the move above, as it reads the stored results. front() relies on there
        // being at least one, and Start makes one task or two. The length read is kept with the
        // choice that SaveCsv later hands to Start.
        shown_->spins.fileBytes = shownResults_.front().result.fileBytes;
        shownSummaries_.clear();
        for (const BacktestTaskResult& task : shownResults_) shownSummaries_.push_back(task.result.Summary());
        shownNotes_ = runningNotes_;
        // The done line comes after the notes on the settings files and keeps the count as digits
        // for NoteText to word.
        shownNotes_.push_back({kDoneTextId, QString::number(shownResults_.front().result.figures.spins)});
        noteShown_ = shownNotes_;
        note_->setText(NoteText(noteShown_));
        ShowResults();
    }
    // The buttons follow Busy(), so the job must already count as over here or they would stay
    // disabled. The signal comes last and for every outcome, when the window is in its final
    // state.
    UpdateEnabled();
    emit finished();
}

// Draws the stored results again without running anything, so it can be called on each resize.
// Before the first result it returns at once.
void BacktestWindow::ShowResults() {
    if (!shown_) return;
    // Asks for about one point per pixel of the plot. The lower bound of 100 covers a chart that
    // has no real size yet.
    const int width = std::max(100, static_cast<int>(chart_->plotArea().width()));
    double lowest = 0.0;
    double highest = 0.0;
    double lastSpin = 1.0;
    bool first = true;
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        QLineSeries* curve = curves_[i];
        // After a comparison, a single run must empty the second curve, or its old points would
        // remain.
        if (i >= shownResults_.size()) {
            curve->clear();
            curve->setVisible(false);
            continue;
        }
        QList<QPointF> points;
        for (const CurvePoint& point : shownResults_[i].curve.Points(static_cast<std::size_t>(width))) {
            points.append(QPointF(point.spin, point.score));
            // The first point sets both limits. Starting from 0 instead would flatten a curve that
            // moves between 900 and 1100 by stretching the axis down to zero.
            lowest = first ? point.score : std::min(lowest, point.score);
            highest = first ? point.score : std::max(highest, point.score);
            first = false;
            lastSpin = std::max(lastSpin, point.spin);
        }
        curve->replace(points);
        curve->setName(CurveName(i == 0 ? shown_->settingsFile : shown_->secondSettings));
        curve->setVisible(true);
    }
    ShowSummaries();
    // Scores from 900 to 1100 get a margin of 10, so the axis starts out from 890 to 1110 before
    // it is rounded. A flat curve gets 1, as a range of no height could not be drawn.
    const double margin = std::max(1.0, (highest - lowest) * 0.05);
    // One curve is named above its summary; the legend tells two apart.
    chart_->legend()->setVisible(shownResults_.size() > 1);
    RoundAxis(spinAxis_, lastSpin);
    scoreAxis_->setRange(lowest - margin, highest + margin);
    scoreAxis_->applyNiceNumbers();
}

// Retranslate calls this before there is any result, and all titles and summaries are then cleared
// and hidden. After a single run the same happens to the second column.
void BacktestWindow::ShowSummaries() {
    for (std::size_t i = 0; i < summaries_.size(); ++i) {
        const bool shown = shown_ && i < shownResults_.size();
        summaryTitles_[i]->setVisible(shown);
        summaries_[i]->setVisible(shown);
        if (!shown) {
            summaryTitles_[i]->clear();
            summaries_[i]->clear();
            continue;
        }
        // Named and coloured as its curve, so that two side by side are told apart.
        summaryTitles_[i]->setText(
            QStringLiteral("<span style=\"color:%1\">&#9632;</span> <b>%2</b>")
                .arg(kCurveColors[i].name(), Text(kSummaryTitleTextId)
                                                 .arg(CurveName(i == 0 ? shown_->settingsFile : shown_->secondSettings))
                                                 .toHtmlEscaped()));
        // Worded again from the stored result on each call, so the summary follows a change of
        // language.
        summaries_[i]->setText(WindowSummary(shownResults_[i].result, resources_));
    }
}

void BacktestWindow::UpdateEnabled() {
    const bool busy = Busy();
    runButton_->setEnabled(!busy);
    compareButton_->setEnabled(!busy);
    cancelButton_->setEnabled(busy);
    // Both exports need a shown result: the CSV repeats its run, and the picture would otherwise
    // be an empty chart.
    csvButton_->setEnabled(!busy && shown_.has_value());
    pngButton_->setEnabled(!busy && shown_.has_value());
}

void BacktestWindow::closeEvent(QCloseEvent* event) {
    // A hidden window has nothing to show a run to.
    Cancel();
    QWidget::closeEvent(event);
}

void BacktestWindow::resizeEvent(QResizeEvent* event) {
    // The base class goes first, and the curve is then thinned again for the plot width read at
    // that point.
    QWidget::resizeEvent(event);
    // The curve is thinned to the chart's width.
    ShowResults();
}

}  // namespace vellantorium
