// The backtest window: opened from "Вид" and by F4, a run on a small spins
// file against the replay tool's own summary and CSV rows, progress and
// cancel, a comparison with a second settings file, and bad input.

#include <sys/stat.h>
#include <QAction>
#include <QChartView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "application.h"
#include "backtest_window.h"
#include "chart_module.h"
#include "configuration.h"
#include "english_pack.h"
#include "json_text.h"
#include "linked_chart_windows.h"
#include "replay_run.h"
#include "score_thinner.h"
#include "session_ids.h"
#include "ui_test_support.h"

namespace vellantorium::test {

namespace {

// Given to the window and to the tool alike, because the summary has a line for the seed and the
// two texts are compared whole.
constexpr int kSeed = 7;

// The stream is a temporary, so the file is closed when the statement ends and the bytes are there
// for whoever reads it next.
void WriteFile(const QString& path, const std::string& bytes) {
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Settings that bet differently from the first start's: red/black after a
// short absence, doubling, and dozens.
void WriteBettingSettings(const QString& path) {
    // Starts from the default model and changes categories 0 and 3 only. The bytes come from
    // ConfigurationBytes, so the file is one the program can read and not a hand-made imitation.
    SettingsModel model;
    model.categories[0].enabled = 1;
    model.categories[0].threshold1 = model.categories[0].threshold2 = 2;
    model.categories[0].progressionText = "1,2,4,8,Q";
    model.categories[3].enabled = 1;
    model.categories[3].threshold1 = model.categories[3].threshold2 = 3;
    model.categories[3].progressionText = "1,1,2,3,Q";
    const std::vector<std::uint8_t> bytes = ConfigurationBytes(model);
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// 300 spins of a log-free file of numbers, several a line.
std::string SpinNumbers() {
    // Without i / 7 the numbers would repeat after 37 spins; the slow shift breaks that cycle. The
    // list starts 0, 17, 34, 14 and is the same on each call, so a test may write the file again
    // without changing the run.
    std::string text;
    for (int i = 0; i < 300; ++i) {
        text += std::to_string((i * 17 + i / 7) % 37);
        text += (i % 10 == 9) ? "\n" : ", ";
    }
    return text;
}

// The status and both output streams are kept apart, so that a summary can be compared with out
// alone.
struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

// The replay tool on the same inputs, with nothing logged.
ToolRun RunTool(ReplayOptions options) {
    // The options are a copy, so a caller can change one field of its own and run again, as the
    // comparison test does with the directory. The input stream below is empty: the spins have to
    // come from the file named in the options.
    options.noLog = true;
    options.seed = kSeed;
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunReplay(options, in, out, err);
    return {status, out.str(), err.str()};
}

// Every number of a text, thousands and decimal separators of either
// language read: the figures of a summary whatever its words.
std::vector<double> Figures(QString text, bool russian) {
    // Both are no-break spaces that may group thousands. They go first, so that a grouped number
    // is read as one figure and not as two.
    text.remove(QChar(0x00a0)).remove(QChar(0x202f));
    // "0-36" and "1/37" are labels, not figures.
    text.remove(QStringLiteral("0-36")).remove(QStringLiteral("0–36")).remove(QStringLiteral("1/37"));
    // The same comma means different things: in Russian "12,5" is 12.5, in English "1,234" is
    // 1234. Reading a text with the wrong flag would give other figures.
    if (russian) {
        text.replace(QRegularExpression(QStringLiteral("(\\d),(\\d)")), QStringLiteral("\\1.\\2"));
    } else {
        text.replace(QRegularExpression(QStringLiteral("(\\d),(\\d\\d\\d)")), QStringLiteral("\\1\\2"));
    }
    std::vector<double> figures;
    // Takes an optional sign, decimals and an exponent. It is static so that the pattern is built
    // once.
    static const QRegularExpression number(QStringLiteral("-?\\d+(?:\\.\\d+)?(?:e[-+]?\\d+)?"));
    for (const QRegularExpressionMatch& match : number.globalMatch(text))
        figures.push_back(match.captured().toDouble());
    return figures;
}

// Each figure of the tool's summary is among the window's, as often.
bool HasEveryFigure(const std::vector<double>& window, const std::vector<double>& tool, QString& missing) {
    // Works on a copy from which matched figures are taken out, so one figure cannot stand for
    // two: if the tool prints 5 twice, the window must show it twice. Further figures in the
    // window do no harm.
    std::vector<double> left = window;
    for (const double figure : tool) {
        const auto found = std::find_if(left.begin(), left.end(), [&](double v) {
            // The tolerance is relative for large figures and 1e-9 for those below 1, which allows
            // for digits lost in formatting and reading back.
            return std::fabs(v - figure) <= 1e-9 * std::max(1.0, std::fabs(figure));
        });
        if (found == left.end()) {
            // Handed back for the failure message, so that a failed check names the figure that
            // was not found.
            missing = QString::number(figure, 'g', 12);
            return false;
        }
        left.erase(found);
    }
    return true;
}

}  // namespace

class BacktestWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> storeDir_;
    std::unique_ptr<WindowHarness> harness_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<BacktestWindow> window_;
    QStringList messages_;

    QString Dir(const QString& name) const { return harness_->directory.filePath(name); }

    // A second call destroys the window made before, so a reference from an earlier call must not
    // be used after it.
    BacktestWindow& Window() {
        window_ = std::make_unique<BacktestWindow>(harness_->resources, harness_->configFiles,
                                                   harness_->LogPath().toStdString());
        // Texts for message boxes land in messages_, where tests count them; a real box would wait
        // for somebody to close it.
        window_->SetMessageBox([this](const QString& text) { messages_.append(text); });
        window_->show();
        return *window_;
    }
    // The spy sees only signals sent after it was made, so this must be called before the event
    // loop has had a chance to deliver the end of the run. The count is looked at first because
    // wait() would miss a signal already recorded. A run that takes over a minute gives false.
    static bool Finish(BacktestWindow& window) {
        QSignalSpy finished(&window, &BacktestWindow::finished);
        return finished.count() > 0 || finished.wait(60000);
    }
    QString SpinsFile() {
        const QString path = Dir(QStringLiteral("spins.txt"));
        WriteFile(path, SpinNumbers());
        return path;
    }

private slots:
    void init() {
        storeDir_ = std::make_unique<QTemporaryDir>();
        // Sends the user's stored settings to a fresh folder before any window exists, so a test
        // neither reads nor changes those of the account it runs under.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, storeDir_->path());
        harness_ = std::make_unique<WindowHarness>();
        messages_.clear();
        ChartModule::UseLinked(&LinkedChartWindows());
    }
    // The window and the application were built from the harness's resources and files, so they go
    // first and the harness last. Only some tests start the application, hence the check before
    // its frame is closed.
    void cleanup() {
        ChartModule::UseLinked(nullptr);
        window_.reset();
        if (app_) app_->frame()->close();
        app_.reset();
        harness_.reset();
    }

    void lastItemOfViewAndF4OpenIt_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("ru menu") << false << false;
        QTest::newRow("en menu") << true << false;
        QTest::newRow("ru F4") << false << true;
    }
    void lastItemOfViewAndF4OpenIt() {
        QFETCH(bool, english);
        QFETCH(bool, byKey);
        app_ = std::make_unique<Application>(
            TableWindow::Services{harness_->resources, harness_->tone, harness_->boxes, harness_->configFiles,
                                  harness_->logFile, harness_->clock},
            QStringLiteral(VT_PACK_DIR));
        QVERIFY(app_->Start());
        MainWindow& frame = *app_->frame();
        if (english) frame.CommandAction(kLanguageCommand)->trigger();
        // Found by its position in the menu bar, because its title changes with the language.
        QMenu* view = frame.menuBar()->actions().at(1)->menu();
        QVERIFY(view != nullptr);
        const QList<QAction*> items = view->actions();
        QCOMPARE(items.size(), 4);  // the status bar, the looks, the statistics, then this
        QCOMPARE(items.at(2)->data().toInt(), kStatisticsCommand);
        QCOMPARE(items.back()->data().toInt(), kBacktestCommand);
        QCOMPARE(items.back()->text(), english ? QStringLiteral("Backtest") : QStringLiteral("Бэктест"));
        QVERIFY(frame.backtestWindow() == nullptr);  // closed until asked for

        if (byKey) {
            // The focus is put on the table first, so the key is tried from where a user plays.
            frame.table().setFocus();
            QTest::keyClick(&frame.table(), Qt::Key_F4);
        } else {
            items.back()->trigger();
        }
        auto* window = qobject_cast<BacktestWindow*>(frame.backtestWindow());
        QVERIFY(window != nullptr && window->isVisible());
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QCOMPARE(window->windowTitle(), english ? QStringLiteral("Backtest") : QStringLiteral("Бэктест"));
        // The table still takes spins, and nothing was written by opening it.
        QTest::mouseClick(&frame.table(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
        // One click on the table is one spin, which shows that the open window does not block it.
        QCOMPARE(frame.table().tracker().spinCount, 1);
        QVERIFY(!QFile::exists(Dir(QStringLiteral("vellantoriumv2.cfg"))));
    }

    // The summary is the tool's "--summary" of the same spins and settings,
    // with and without the limits, and the curve ends at the final score.
    void runShowsTheToolsSummaryAndCurve_data() {
        QTest::addColumn<bool>("stopRules");
        QTest::newRow("limits off") << false;
        QTest::newRow("limits on") << true;
    }
    void runShowsTheToolsSummaryAndCurve() {
        QFETCH(bool, stopRules);
        WriteBettingSettings(Dir(QStringLiteral("vellantoriumv2.cfg")));
        // 120 lies inside the 300 spins of the file, so the limit really cuts the run when it is
        // on.
        WriteFile(Dir(QStringLiteral("vellantorium-limits.ini")), "max-spins=120\n");
        BacktestWindow& window = Window();
        window.SetSpinsSource(BacktestWindow::SpinsSource::File, SpinsFile());
        // Sets the seed that the summary names. The file source is chosen again afterwards without
        // a path, so the path given above must still hold.
        window.SetRandom(1, kSeed);
        window.SetSpinsSource(BacktestWindow::SpinsSource::File);
        window.SetStopRules(stopRules);
        // Run only starts the work and returns. The window has to be busy, with its button off,
        // until the finished signal comes.
        QVERIFY(window.Run());
        QVERIFY(window.Busy());
        QVERIFY(!window.runButton()->isEnabled());
        QVERIFY(Finish(window));
        QVERIFY(!window.Busy());

        ReplayOptions options;
        options.directory = harness_->directory.path().toStdString();
        options.spinsFile = Dir(QStringLiteral("spins.txt")).toStdString();
        options.summary = true;
        // The tool always reads the folder's limits: an empty file stands for "off".
        if (!stopRules) WriteFile(Dir(QStringLiteral("vellantorium-limits.ini")), "");
        // The tool runs after the window on purpose: with the limits off, the window had read the
        // folder while the file still said max-spins=120 and had to leave it aside by itself.
        const ToolRun tool = RunTool(options);
        QCOMPARE(tool.status, kReplayOk);
        QCOMPARE(window.Summaries().size(), std::size_t{1});
        QCOMPARE(window.Summaries().front(), tool.out);
        // Makes sure that the two rows differ: the stop is named with the limits on and absent
        // with them off.
        QCOMPARE(tool.out.find("stopped by      max-spins at spin 120") != std::string::npos, stopRules);
        const std::vector<double> toolFigures = Figures(QString::fromStdString(tool.out), false);
        // Guards the next check, which an empty list of figures would pass. More than 37 + 66 =
        // 103 figures must have been read.
        QVERIFY(toolFigures.size() > 37 + 11 * 6);
        QString missing;
        // The window writes Russian and the tool English, so only the figures can be compared,
        // each text read by its own rules for separators.
        QVERIFY2(HasEveryFigure(Figures(window.summaryLabel(0)->text(), true), toolFigures, missing),
                 qPrintable(missing + QLatin1Char('\n') + window.summaryLabel(0)->text()));
        QVERIFY(window.summaryLabel(1)->text().isEmpty());

        QLineSeries* curve = window.curve(0);
        QVERIFY(curve->isVisible());
        QVERIFY(!window.curve(1)->isVisible());
        // The curve starts at 0, before the first spin, and ends at the last spin that was played:
        // 120 when stopped, otherwise 300.
        QCOMPARE(curve->at(0).x(), 0.0);
        QCOMPARE(curve->at(curve->count() - 1).x(), stopRules ? 120.0 : 300.0);
        QCOMPARE(window.progressBar()->value(), window.progressBar()->maximum());
        // Nothing of the folder was written.
        QVERIFY(!QFile::exists(harness_->LogPath()));
    }

    // After a stop the table bets no more, so its score is where the backtest
    // of its own log with the same limits ends, in the window and the tool.
    void afterAStopTheTablesScoreIsTheBacktestsFinalScore() {
        WriteFile(Dir(QStringLiteral("vellantorium-limits.ini")), "stop-loss=5\n");
        app_ = std::make_unique<Application>(
            TableWindow::Services{harness_->resources, harness_->tone, harness_->boxes, harness_->configFiles,
                                  harness_->logFile, harness_->clock},
            QStringLiteral(VT_PACK_DIR));
        QVERIFY(app_->Start());
        MainWindow& frame = *app_->frame();
        // Black 6 again and again: the default colour bet loses and doubles;
        // the spins after the stop are logged too.
        for (int i = 0; i < 10; ++i) QTest::mouseClick(&frame.table(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
        // Clicks after the stop still count as spins, so there are 10 although the bets are held.
        QCOMPARE(frame.table().tracker().spinCount, 10);
        QVERIFY(frame.table().session().BetsHeld());
        const float score = frame.table().tracker().score;

        BacktestWindow& window = Window();
        window.SetRandom(1, kSeed);  // the tool's seed, for its line of the summary
        window.SetSpinsSource(BacktestWindow::SpinsSource::Log);
        window.SetStopRules(true);
        QVERIFY(window.Run());
        QVERIFY(Finish(window));
        QCOMPARE(window.Summaries().size(), std::size_t{1});
        // The whole line is searched for, with its line end, so a longer number with the same
        // beginning does not pass.
        const std::string finalLine = "  final score     " + FormatFloat9(score) + "\n";
        QVERIFY2(window.Summaries().front().find(finalLine) != std::string::npos, window.Summaries().front().c_str());
        QLineSeries* curve = window.curve(0);
        // A float widens to a double without change, so the two can be compared exactly.
        QCOMPARE(curve->at(curve->count() - 1).y(), static_cast<double>(score));

        ReplayOptions options;
        // The tool gets the same folder, and with it the same stop-loss=5 as the table and the
        // window.
        options.directory = harness_->directory.path().toStdString();
        options.spinsFile = harness_->LogPath().toStdString();
        options.summary = true;
        const ToolRun tool = RunTool(options);
        QCOMPARE(tool.status, kReplayOk);
        QCOMPARE(QString::fromStdString(tool.out), QString::fromStdString(window.Summaries().front()));
    }

    // A long run moves the bar while the window takes events; a cancel ends it
    // and leaves what was shown as it was.
    void progressAndCancelLeaveTheShownResults() {
        BacktestWindow& window = Window();
        // A short run first, so that there are results which the cancelled one could damage.
        window.SetRandom(200, kSeed);
        QVERIFY(window.Run());
        QVERIFY(Finish(window));
        const std::vector<std::string> before = window.Summaries();
        const int pointsBefore = window.curve(0)->count();

        // Long enough that the bar can move and the cancel can arrive while the work is still
        // going on.
        window.SetRandom(100'000'000, kSeed);
        QVERIFY(window.Run());
        QVERIFY(window.cancelButton()->isEnabled());
        // Waits on the event loop for the first progress instead of sleeping a fixed time, so a
        // slow machine does not fail the test.
        QTRY_VERIFY_WITH_TIMEOUT(window.progressBar()->value() > 0, 60000);
        QVERIFY(window.Busy());
        QVERIFY(!window.Run());  // one run at a time
        QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
        QVERIFY(Finish(window));
        QVERIFY(!window.Busy());
        // A cancelled run still sends finished, but the summaries and the curve stay those of the
        // 200 spins, and only the bar goes back to 0.
        QCOMPARE(window.Summaries(), before);
        QCOMPARE(window.curve(0)->count(), pointsBefore);
        QCOMPARE(window.progressBar()->value(), 0);
        QCOMPARE(window.noteLabel()->text(), QStringLiteral("Остановлено. Прежние результаты не изменены."));
        QVERIFY(messages_.isEmpty());
    }

    // A million spins are drawn as at most about two points per pixel column.
    void aLongCurveIsThinnedToTheChart() {
        BacktestWindow& window = Window();
        // The width sets the bound checked below: 2 * 700 + 2 = 1402 points for 100,000 spins. The
        // lower bound of 100 catches a curve thinned to almost nothing.
        window.resize(700, 600);
        window.SetRandom(100'000, kSeed);
        QVERIFY(window.Run());
        QVERIFY(Finish(window));
        const int count = window.curve(0)->count();
        QVERIFY2(count <= 2 * 700 + 2 && count > 100, qPrintable(QString::number(count)));
        // Thinning must not lose the last spin, since the curve ends at the final score.
        QCOMPARE(window.curve(0)->at(count - 1).x(), 100000.0);
    }

    // The thinned curve keeps its ends and its lowest and highest points, in
    // the order of the spins, and never more than two points a column.
    void thinnedCurveKeepsEndsAndExtremes_data() {
        QTest::addColumn<int>("spins");
        QTest::addColumn<int>("columns");
        // The smallest counts leave fewer spins than columns, and 0 leaves only the starting
        // point. Five counts with three widths make 15 rows.
        for (const int spins : {0, 1, 2, 5000, 1'000'000}) {
            for (const int columns : {1, 7, 640}) {
                QTest::addRow("%d spins, %d columns", spins, columns) << spins << columns;
            }
        }
    }
    void thinnedCurveKeepsEndsAndExtremes() {
        QFETCH(int, spins);
        QFETCH(int, columns);
        ScoreThinner thinner;
        // A walk with one deep trough and one high peak somewhere inside.
        float score = 0.0f;
        float lowest = 0.0f;
        float highest = 0.0f;
        // The score before the first spin is a point too, so the curve has a start even with no
        // spins.
        thinner.Add(0, score);
        for (int spin = 1; spin <= spins; ++spin) {
            // The cast is needed because 1,000,000 * 7919 does not fit in 32 bits. Six of the 13
            // remainders step up and seven down, so the walk drifts slowly downwards. The scores
            // stay whole numbers small enough for a float to hold exactly, which lets the checks
            // below ask for equality.
            score += (static_cast<std::int64_t>(spin) * 7919 % 13) < 6 ? 1.0f : -1.0f;
            // With 5000 spins the trough starts at 1666 and the peak at 3333. With 2 spins only
            // the jump up at spin 1 happens, and with 0 or 1 neither does.
            if (spin == spins / 3) score -= 500.0f;
            if (spin == 2 * spins / 3) score += 1000.0f;
            lowest = std::min(lowest, score);
            highest = std::max(highest, score);
            thinner.Add(spin, score);
        }
        const std::vector<CurvePoint> points = thinner.Points(static_cast<std::size_t>(columns));
        QVERIFY(!points.empty());
        // Two points a column for its lowest and highest score, and two more for the ends.
        QVERIFY2(points.size() <= static_cast<std::size_t>(2 * columns + 2),
                 qPrintable(QString::number(points.size())));
        QCOMPARE(points.front().spin, 0.0);
        QCOMPARE(points.back().spin, static_cast<double>(spins));
        QCOMPARE(points.back().score, static_cast<double>(score));
        double low = points.front().score;
        double high = points.front().score;
        for (std::size_t i = 1; i < points.size(); ++i) {
            // Strictly rising spins also rule out a point given twice, for instance where an end
            // is an extreme as well.
            QVERIFY(points[i].spin > points[i - 1].spin);
            low = std::min(low, points[i].score);
            high = std::max(high, points[i].score);
        }
        // The extremes of the points must be those of the full walk, so neither the trough nor the
        // peak may vanish between columns.
        QCOMPARE(low, static_cast<double>(lowest));
        QCOMPARE(high, static_cast<double>(highest));
    }

    // "Сравнить": the same spins under a second settings file, both curves and
    // both summaries; a missing or damaged second file is read as the program
    // reads one and said so.
    void compareDrawsBothAndSaysWhatTheSecondFileWas_data() {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("note");
        QTest::newRow("betting") << "betting.cfg" << QString();
        QTest::newRow("missing") << "missing.cfg"
                                 << "не найден";
        QTest::newRow("damaged") << "damaged.cfg"
                                 << "поврежден";
    }
    void compareDrawsBothAndSaysWhatTheSecondFileWas() {
        QFETCH(QString, second);
        QFETCH(QString, note);
        WriteBettingSettings(Dir(QStringLiteral("betting.cfg")));
        // Plain text in place of settings: the file exists and can be opened, but it does not hold
        // a configuration.
        WriteFile(Dir(QStringLiteral("damaged.cfg")), "Vellantorium settings, cut short");
        BacktestWindow& window = Window();
        window.SetSpinsSource(BacktestWindow::SpinsSource::File, SpinsFile());
        window.SetRandom(1, kSeed);
        window.SetSpinsSource(BacktestWindow::SpinsSource::File);
        QString asked;
        QString filter;
        // Stands in for the file dialog and notes what it was asked. An empty answer means that
        // nothing was chosen, so a request to save would end there.
        window.SetFileChooser([&](bool save, const QString& title, const QString& offered) {
            asked = title;
            filter = offered;
            return save ? QString() : Dir(second);
        });
        // One click asks for the second file and starts the run, so no call of Run follows.
        QTest::mouseClick(window.compareButton(), Qt::LeftButton);
        QCOMPARE(asked, QStringLiteral("Выберите второй файл настроек для сравнения"));
        QVERIFY(filter.contains(QStringLiteral("*.cfg")) && filter.contains(QStringLiteral("*.config1")));
        QVERIFY(Finish(window));
        // Each summary named and coloured as its curve.
        QVERIFY(window.summaryTitle(0)->text().contains(QStringLiteral("Текущие настройки")));
        QVERIFY(window.summaryTitle(1)->text().contains(second));
        // The title carries the colour of its curve as a name like #rrggbb, which ties the summary
        // to the line on the chart.
        QVERIFY(window.summaryTitle(0)->text().contains(window.curve(0)->pen().color().name()));
        QVERIFY(window.summaryTitle(1)->text().contains(window.curve(1)->pen().color().name()));
        QCOMPARE(window.Summaries().size(), std::size_t{2});
        QVERIFY(window.curve(0)->isVisible() && window.curve(1)->isVisible());
        QCOMPARE(window.curve(0)->name(), QStringLiteral("Текущие настройки"));
        QCOMPARE(window.curve(1)->name(), second);
        QVERIFY(!window.summaryLabel(1)->text().isEmpty());

        // The second summary is the tool's in a folder holding that file.
        QTemporaryDir folder;
        // The tool reads its settings under this fixed name, so the second file is copied to it in
        // a folder of its own. For the missing file the folder stays empty, and the tool starts
        // from the same lack of settings as the window.
        if (QFile::exists(Dir(second))) QVERIFY(QFile::copy(Dir(second), folder.filePath("vellantoriumv2.cfg")));
        ReplayOptions options;
        options.directory = folder.path().toStdString();
        options.spinsFile = Dir(QStringLiteral("spins.txt")).toStdString();
        options.summary = true;
        QCOMPARE(window.Summaries().at(1), RunTool(options).out);
        // Only the directory changes; the spins and the other options stay those of the first
        // call.
        options.directory = harness_->directory.path().toStdString();
        QCOMPARE(window.Summaries().at(0), RunTool(options).out);
        if (note.isEmpty()) {
            // With a readable second file the summaries must differ, or a window that used the
            // first settings twice would pass. The other two rows are told apart by the note
            // instead.
            QVERIFY(window.Summaries().at(0) != window.Summaries().at(1));
            QVERIFY(!window.noteLabel()->text().contains(second));
        } else {
            QVERIFY2(window.noteLabel()->text().contains(note) && window.noteLabel()->text().contains(second),
                     qPrintable(window.noteLabel()->text()));
        }
        QVERIFY(messages_.isEmpty());
    }

    // A file that is not spins: the tool's message with the line, in a box;
    // what was shown stays.
    void badSpinsFileIsToldAndChangesNothing_data() {
        // Empty bytes stand for no file at all: the test then writes nothing and the path leads
        // nowhere.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("word") << QByteArray("1 2 3\n4 five 6\n") << "строка 2: не число от 0 до 36";
        QTest::newRow("too high") << QByteArray("1\n2\n3\n37\n") << "строка 4: не число от 0 до 36";
        QTest::newRow("no file") << QByteArray() << "Не удалось прочитать файл спинов";
    }
    void badSpinsFileIsToldAndChangesNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        BacktestWindow& window = Window();
        // A good run first, so that there is something the failed one must leave alone.
        window.SetRandom(50, kSeed);
        QVERIFY(window.Run());
        QVERIFY(Finish(window));
        const std::vector<std::string> before = window.Summaries();

        const QString bad = Dir(QStringLiteral("bad.txt"));
        if (!bytes.isEmpty()) WriteFile(bad, bytes.toStdString());
        window.SetSpinsSource(BacktestWindow::SpinsSource::File, bad);
        // Run still returns true, since a path was given. The contents are found bad during the
        // run, and the message has arrived by the time finished is sent.
        QVERIFY(window.Run());
        QVERIFY(Finish(window));
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_.front().contains(message) && messages_.front().contains(bad), qPrintable(messages_.front()));
        QCOMPARE(window.Summaries(), before);
        QVERIFY(window.runButton()->isEnabled());
        // The tool keeps its own words.
        if (!bytes.isEmpty()) {
            ReplayOptions options;
            options.directory = harness_->directory.path().toStdString();
            options.spinsFile = bad.toStdString();
            // The tool must refuse the same bytes with its own status, so the two agree on what
            // counts as spins.
            QCOMPARE(RunTool(options).status, kReplayBadInput);
        }
    }

    // Every text in the program's language, switched while a result is shown;
    // the figures stay the tool's.
    void speaksTheProgramsLanguageOnly() {
        auto english = LoadEnglishPack(QStringLiteral(VT_PACK_DIR), &harness_->resources.Builtin());
        QVERIFY(english != nullptr);
        BacktestWindow& window = Window();
        // 43 ends in 3 without being 13, so Russian needs the form "спина"; the note checked below
        // shows whether the plural follows the number.
        window.SetRandom(43, kSeed);
        window.SetStopRules(false);
        QVERIFY(window.Run());
        QVERIFY(Finish(window));
        // The stored summary keeps the tool's English text and serves as the reference for the
        // figures in both languages.
        const QString tool = QString::fromStdString(window.Summaries().front());
        const std::vector<QString> englishWords{QStringLiteral("Summary"), QStringLiteral("final score"),
                                                QStringLiteral("hits of"), QStringLiteral("chips)"),
                                                QStringLiteral("Done")};
        const auto russianText = window.summaryLabel(0)->text() + window.noteLabel()->text();
        for (const QString& word : englishWords) QVERIFY2(!russianText.contains(word), qPrintable(word));
        QVERIFY2(window.noteLabel()->text().contains(QStringLiteral("Готово: 43 спина.")),
                 qPrintable(window.noteLabel()->text()));
        QString missing;
        QVERIFY2(HasEveryFigure(Figures(window.summaryLabel(0)->text(), true), Figures(tool, false), missing),
                 qPrintable(missing));

        harness_->resources.SetActive(english.get());
        window.Retranslate();
        const QString text = window.summaryLabel(0)->text() + window.noteLabel()->text();
        // Ё and ё are listed by themselves because they lie outside the range from А to я.
        QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[А-Яа-яЁё]"))), qPrintable(text));
        QVERIFY(window.noteLabel()->text().contains(QStringLiteral("Done: 43 spins.")));
        QVERIFY(window.summaryLabel(0)->text().contains(QStringLiteral("Final score")));
        // The same figures are read from the English text, so the switch must change words and
        // separators but no number.
        QVERIFY2(HasEveryFigure(Figures(window.summaryLabel(0)->text(), false), Figures(tool, false), missing),
                 qPrintable(missing));
        // An error, too.
        const QString bad = Dir(QStringLiteral("bad.txt"));
        WriteFile(bad, "1 2\nfive\n");
        window.SetSpinsSource(BacktestWindow::SpinsSource::File, bad);
        QVERIFY(window.Run());
        QVERIFY(Finish(window));
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_.front().contains(QStringLiteral("line 2: not a number from 0 to 36")),
                 qPrintable(messages_.front()));
        // The resources were given a bare pointer to a pack that goes when this function ends,
        // while the window and the harness live on until cleanup, so the pack is taken out first.
        harness_->resources.SetActive(nullptr);
    }

    // The summaries scroll within their part: a run, two summaries side by
    // side, leave the window's least size as it was, within 1366x768.
    void theWindowFitsASmallScreenAfterAnyRun() {
        WriteBettingSettings(Dir(QStringLiteral("betting.cfg")));
        BacktestWindow& window = Window();
        // Taken before there are results, as the size that two filled summaries must not enlarge.
        const QSize before = window.minimumSizeHint();
        window.SetRandom(20'000, kSeed);
        QVERIFY(window.Compare(Dir(QStringLiteral("betting.cfg"))));
        QVERIFY(Finish(window));
        QVERIFY(!window.summaryLabel(1)->text().isEmpty());
        QVERIFY(window.summaryArea()->isAncestorOf(window.summaryLabel(0)));
        // New layouts are asked for by posted events; without this the hint could still be the one
        // from before the results.
        QCoreApplication::processEvents();  // the layouts' requests
        const QSize after = window.minimumSizeHint();
        QCOMPARE(after, before);
        // Leaves 60 pixels of the screen's height free.
        QVERIFY2(after.width() <= 1366 && after.height() <= 768 - 60,
                 qPrintable(QStringLiteral("%1x%2").arg(after.width()).arg(after.height())));
        // Round ticks on the spin axis, up to the last spin.
        QVERIFY(window.chartView()->chart()->localizeNumbers());
    }

    // No silent no-ops: an empty path is said; a typed settings path is the one run.
    void incompleteChoicesAreSaidAndTypedPathsChosen() {
        BacktestWindow& window = Window();
        window.SetSpinsSource(BacktestWindow::SpinsSource::File);
        // No path was given, so the click ends in a message and no run starts; there is no
        // finished signal to wait for.
        QTest::mouseClick(window.runButton(), Qt::LeftButton);
        QCOMPARE(messages_.size(), 1);
        QVERIFY(messages_.front().contains(QStringLiteral("Укажите файл спинов")));
        QVERIFY(!window.Busy());

        WriteBettingSettings(Dir(QStringLiteral("betting.cfg")));
        // SpinsFile writes the file and returns its path, so the file exists before the typing
        // starts.
        QTest::keyClicks(window.spinsFileEdit(), SpinsFile());
        QTest::keyClicks(window.settingsFileEdit(), Dir(QStringLiteral("betting.cfg")));
        // Typing the path is enough to choose the settings file; the name of the curve shows that
        // it was the one run.
        QVERIFY(window.Run());
        QVERIFY(Finish(window));
        QCOMPARE(window.curve(0)->name(), QStringLiteral("betting.cfg"));
        QVERIFY(window.summaryTitle(0)->text().contains(QStringLiteral("betting.cfg")));
        QCOMPARE(messages_.size(), 1);
        // Emptied through the keyboard, so the field reports the change as it would for a user.
        window.settingsFileEdit()->selectAll();
        QTest::keyClick(window.settingsFileEdit(), Qt::Key_Delete);
        QVERIFY(window.Run());  // an emptied path is the current folder again
        QVERIFY(Finish(window));
        QCOMPARE(window.curve(0)->name(), QStringLiteral("Текущие настройки"));
    }

    // A pipe under the log's name ends the run at once with a message: it
    // would hang the worker beyond a cancel.
    void aPipeForTheLogEndsTheRunAtOnce() {
        BacktestWindow& window = Window();
        // mkfifo fails where the name already exists, so a log left there has to go first.
        QFile::remove(harness_->LogPath());
        QCOMPARE(::mkfifo(QFile::encodeName(harness_->LogPath()).constData(), 0600), 0);
        window.SetSpinsSource(BacktestWindow::SpinsSource::Log);
        QVERIFY(window.Run());
        QSignalSpy finished(&window, &BacktestWindow::finished);
        // Opening a pipe to read waits until somebody writes, which here nobody does. The limit is
        // therefore five seconds and not the minute that Finish allows.
        QVERIFY(finished.count() > 0 || finished.wait(5000));
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_.front().startsWith(QStringLiteral("Не удалось прочитать файл спинов")),
                 qPrintable(messages_.front()));
    }

    // No export replaces the program's own files or the run's spins.
    void exportsNeverReplaceTheRunsFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("log") << QStringLiteral("log.txt");
        QTest::newRow("settings") << QStringLiteral("vellantoriumv2.cfg");
        QTest::newRow("limits") << QStringLiteral("vellantorium-limits.ini");
        QTest::newRow("spins") << QStringLiteral("spins.txt");
    }
    void exportsNeverReplaceTheRunsFiles() {
        QFETCH(QString, name);
        WriteBettingSettings(Dir(QStringLiteral("vellantoriumv2.cfg")));
        WriteFile(Dir(QStringLiteral("vellantorium-limits.ini")), "max-spins=1000\n");
        // An empty log gives that row a file to be protected; the other rows have theirs from the
        // lines around this one.
        WriteFile(harness_->LogPath(), "");
        BacktestWindow& window = Window();
        window.SetSpinsSource(BacktestWindow::SpinsSource::File, SpinsFile());
        QVERIFY(window.Run());
        QVERIFY(Finish(window));
        const QString path = Dir(name);
        const std::string before = ReadFile(path);
        // The export may be refused at once or fail while it runs, and both are accepted. In the
        // second case the message comes with the end of the run, so it is waited for before the
        // messages are counted.
        if (window.SaveCsv({path})) QVERIFY(Finish(window));
        QVERIFY(!window.SavePng(path));
        QCOMPARE(ReadFile(path), before);
        // One message for the CSV and one for the PNG: neither refusal may pass in silence.
        QCOMPARE(messages_.size(), 2);
        QVERIFY2(messages_.front().contains(path), qPrintable(messages_.front()));
    }

    // The CSV file holds the tool's "--csv" rows; the PNG is the chart.
    void exportsAreTheToolsRowsAndThePicture() {
        WriteBettingSettings(Dir(QStringLiteral("vellantoriumv2.cfg")));
        BacktestWindow& window = Window();
        window.SetSpinsSource(BacktestWindow::SpinsSource::File, SpinsFile());
        window.SetRandom(1, kSeed);
        window.SetSpinsSource(BacktestWindow::SpinsSource::File);
        QVERIFY(window.Run());
        QVERIFY(Finish(window));

        ReplayOptions options;
        options.directory = harness_->directory.path().toStdString();
        options.spinsFile = Dir(QStringLiteral("spins.txt")).toStdString();
        options.csvFile = Dir(QStringLiteral("tool.csv")).toStdString();
        // The tool writes its rows while the file still holds the 300 spins of the run, before two
        // more are added below.
        QCOMPARE(RunTool(options).status, kReplayOk);
        // Spins added to the file since are not the run's shown.
        std::ofstream(Dir(QStringLiteral("spins.txt")).toStdString(), std::ios::app) << "5\n6\n";

        const QString csv = Dir(QStringLiteral("rows.csv"));
        QVERIFY(window.SaveCsv({csv}));
        QVERIFY(Finish(window));
        const std::string rows = ReadFile(csv);
        QCOMPARE(rows, ReadFile(Dir(QStringLiteral("tool.csv"))));
        // rfind from position 0 can match only at the very start, so this checks that the header
        // is the first line.
        QVERIFY(rows.rfind("spin,number,score,stake\n", 0) == 0);
        // No partly written file may be left beside the finished one.
        QVERIFY(!QFile::exists(csv + QStringLiteral(".part")));

        // A folder that cannot take the file: said, and nothing else changes.
        QVERIFY(window.SaveCsv({Dir(QStringLiteral("no-such-folder/rows.csv"))}));
        QVERIFY(Finish(window));
        QCOMPARE(messages_.size(), 1);
        QVERIFY(messages_.front().contains(QStringLiteral("no-such-folder")));

        // Through the buttons: titled for what is saved, filtered, and given
        // their extension when the name has none.
        QStringList titles;
        QStringList filters;
        // Answers by the filter and with names that have no extension, so the window must add .csv
        // and .png itself. When asked for a file to open, it returns nothing, as a cancelled
        // dialog would.
        window.SetFileChooser([&](bool save, const QString& title, const QString& filter) {
            titles.append(title);
            filters.append(filter);
            return save ? Dir(filter.contains(QStringLiteral("csv")) ? QStringLiteral("by button")
                                                                     : QStringLiteral("picture"))
                        : QString();
        });
        const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
        // Buttons are found by their text, so a label that changed gives null, which the check
        // below reports before anything is clicked.
        const auto button = [&](const QString& text) {
            for (QPushButton* b : buttons) {
                if (b->text() == text) return b;
            }
            // The cast gives both returns the same type, which a lambda without a stated return
            // type needs.
            return static_cast<QPushButton*>(nullptr);
        };
        QVERIFY(button(QStringLiteral("Сохранить CSV...")) && button(QStringLiteral("Сохранить PNG...")));
        button(QStringLiteral("Сохранить CSV..."))->click();
        // The CSV is saved in the background and has to be waited for; the picture is there when
        // its click returns.
        QVERIFY(Finish(window));
        button(QStringLiteral("Сохранить PNG..."))->click();
        QCOMPARE(titles, QStringList({QStringLiteral("Сохранить кривую «Текущие настройки» в CSV"),
                                      QStringLiteral("Сохранить график в PNG")}));
        QVERIFY(filters[0].contains(QStringLiteral("*.csv")) && filters[1].contains(QStringLiteral("*.png")));
        QCOMPARE(ReadFile(Dir(QStringLiteral("by button.csv"))), rows);
        QVERIFY(!QImage(Dir(QStringLiteral("picture.png"))).isNull());
        button(QStringLiteral("..."))->click();  // the spins file's
        QCOMPARE(filters.size(), 3);
        // The filter shows that this dialog was for the spins file.
        QVERIFY(filters[2].contains(QStringLiteral("*.txt")));

        const QString png = Dir(QStringLiteral("curve.png"));
        QVERIFY(window.SavePng(png));
        const QImage picture(png);
        QVERIFY(!picture.isNull());
        // The picture is stored in device pixels, so on a screen with a ratio of 2 it is twice as
        // wide and high as the chart view.
        QCOMPARE(picture.size(), window.chartView()->size() * window.chartView()->devicePixelRatio());
    }
};

}  // namespace vellantorium::test

// Creates the QApplication that widgets need and runs the private slots, with init before and
// cleanup after each test and data row.
QTEST_MAIN(vellantorium::test::BacktestWindowTest)
#include "backtest_window_test.moc"
