// The backtest window: opened from "Вид" and by F4, a run on a small spins
// file against the replay tool's own summary and CSV rows, progress and
// cancel, a comparison with a second settings file, and bad input.

#include <QAction>
#include <QChartView>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <memory>
#include <sstream>

#include "backtest_window.h"
#include "chart_module.h"
#include "configuration.h"
#include "json_text.h"
#include "linked_chart_windows.h"
#include "replay_run.h"
#include "score_thinner.h"
#include "session_ids.h"
#include "ui_test_support.h"
#include "vellantorium_app.h"

namespace vellantorium::test {

namespace {

constexpr int kSeed = 7;

void WriteFile(const QString& path, const std::string& bytes) {
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

std::string ReadFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Settings that bet differently from the first start's: red/black after a
// short absence, doubling, and dozens.
void WriteBettingSettings(const QString& path) {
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
    std::string text;
    for (int i = 0; i < 300; ++i) {
        text += std::to_string((i * 17 + i / 7) % 37);
        text += (i % 10 == 9) ? "\n" : ", ";
    }
    return text;
}

struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

// The replay tool on the same inputs, with nothing logged.
ToolRun RunTool(ReplayOptions options) {
    options.noLog = true;
    options.seed = kSeed;
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunReplay(options, in, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace

class BacktestWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> storeDir_;
    std::unique_ptr<WindowHarness> harness_;
    std::unique_ptr<CVellantorium6App> app_;
    std::unique_ptr<BacktestWindow> window_;
    QStringList messages_;

    QString Dir(const QString& name) const { return harness_->directory.filePath(name); }

    BacktestWindow& Window() {
        window_ = std::make_unique<BacktestWindow>(harness_->resources, harness_->configFiles,
                                                   harness_->LogPath().toStdString());
        window_->SetMessageBox([this](const QString& text) { messages_.append(text); });
        window_->show();
        return *window_;
    }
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
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, storeDir_->path());
        harness_ = std::make_unique<WindowHarness>();
        messages_.clear();
        ChartModule::UseLinked(&LinkedChartWindows());
    }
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
        app_ = std::make_unique<CVellantorium6App>(
            CVellantoriumDlg::Services{harness_->resources, harness_->tone, harness_->boxes, harness_->configFiles,
                                       harness_->logFile, harness_->clock},
            QStringLiteral(VT_PACK_DIR));
        QVERIFY(app_->InitInstance());
        CMainFrame& frame = *app_->frame();
        if (english) frame.CommandAction(kLanguageCommand)->trigger();
        QMenu* view = frame.menuBar()->actions().at(1)->menu();
        QVERIFY(view != nullptr);
        const QList<QAction*> items = view->actions();
        QCOMPARE(items.size(), 4);  // the status bar, the looks, the statistics, then this
        QCOMPARE(items.at(2)->data().toInt(), kStatisticsCommand);
        QCOMPARE(items.back()->data().toInt(), kBacktestCommand);
        QCOMPARE(items.back()->text(), english ? QStringLiteral("Backtest") : QStringLiteral("Бэктест"));
        QVERIFY(frame.backtestWindow() == nullptr);  // closed until asked for

        if (byKey) {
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
        WriteFile(Dir(QStringLiteral("vellantorium-limits.ini")), "max-spins=120\n");
        BacktestWindow& window = Window();
        window.SetSpinsSource(BacktestWindow::SpinsSource::File, SpinsFile());
        window.SetRandom(1, kSeed);
        window.SetSpinsSource(BacktestWindow::SpinsSource::File);
        window.SetStopRules(stopRules);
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
        const ToolRun tool = RunTool(options);
        QCOMPARE(tool.status, kReplayOk);
        QCOMPARE(window.Summaries().size(), std::size_t{1});
        QCOMPARE(window.Summaries().front(), tool.out);
        QCOMPARE(tool.out.find("stopped by      max-spins at spin 120") != std::string::npos, stopRules);
        QCOMPARE(window.summaryLabel(0)->text(), QString::fromStdString(tool.out).trimmed());
        QVERIFY(window.summaryLabel(1)->text().isEmpty());

        QLineSeries* curve = window.curve(0);
        QVERIFY(curve->isVisible());
        QVERIFY(!window.curve(1)->isVisible());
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
        app_ = std::make_unique<CVellantorium6App>(
            CVellantoriumDlg::Services{harness_->resources, harness_->tone, harness_->boxes, harness_->configFiles,
                                       harness_->logFile, harness_->clock},
            QStringLiteral(VT_PACK_DIR));
        QVERIFY(app_->InitInstance());
        CMainFrame& frame = *app_->frame();
        // Black 6 again and again: the default colour bet loses and doubles;
        // the spins after the stop are logged too.
        for (int i = 0; i < 10; ++i) QTest::mouseClick(&frame.table(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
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
        const std::string finalLine = "  final score     " + FormatFloat9(score) + "\n";
        QVERIFY2(window.Summaries().front().find(finalLine) != std::string::npos, window.Summaries().front().c_str());
        QLineSeries* curve = window.curve(0);
        QCOMPARE(curve->at(curve->count() - 1).y(), static_cast<double>(score));

        ReplayOptions options;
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
        window.SetRandom(200, kSeed);
        QVERIFY(window.Run());
        QVERIFY(Finish(window));
        const std::vector<std::string> before = window.Summaries();
        const int pointsBefore = window.curve(0)->count();

        window.SetRandom(100'000'000, kSeed);
        QVERIFY(window.Run());
        QVERIFY(window.cancelButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(window.progressBar()->value() > 0, 60000);
        QVERIFY(window.Busy());
        QVERIFY(!window.Run());  // one run at a time
        QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
        QVERIFY(Finish(window));
        QVERIFY(!window.Busy());
        QCOMPARE(window.Summaries(), before);
        QCOMPARE(window.curve(0)->count(), pointsBefore);
        QCOMPARE(window.progressBar()->value(), 0);
        QCOMPARE(window.noteLabel()->text(), QStringLiteral("Остановлено. Прежние результаты не изменены."));
        QVERIFY(messages_.isEmpty());
    }

    // A million spins are drawn as at most about two points per pixel column.
    void aLongCurveIsThinnedToTheChart() {
        BacktestWindow& window = Window();
        window.resize(700, 600);
        window.SetRandom(100'000, kSeed);
        QVERIFY(window.Run());
        QVERIFY(Finish(window));
        const int count = window.curve(0)->count();
        QVERIFY2(count <= 2 * 700 + 2 && count > 100, qPrintable(QString::number(count)));
        QCOMPARE(window.curve(0)->at(count - 1).x(), 100000.0);
    }

    // The thinned curve keeps its ends and its lowest and highest points, in
    // the order of the spins, and never more than two points a column.
    void thinnedCurveKeepsEndsAndExtremes_data() {
        QTest::addColumn<int>("spins");
        QTest::addColumn<int>("columns");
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
        thinner.Add(0, score);
        for (int spin = 1; spin <= spins; ++spin) {
            score += (static_cast<std::int64_t>(spin) * 7919 % 13) < 6 ? 1.0f : -1.0f;
            if (spin == spins / 3) score -= 500.0f;
            if (spin == 2 * spins / 3) score += 1000.0f;
            lowest = std::min(lowest, score);
            highest = std::max(highest, score);
            thinner.Add(spin, score);
        }
        const std::vector<CurvePoint> points = thinner.Points(static_cast<std::size_t>(columns));
        QVERIFY(!points.empty());
        QVERIFY2(points.size() <= static_cast<std::size_t>(2 * columns + 2),
                 qPrintable(QString::number(points.size())));
        QCOMPARE(points.front().spin, 0.0);
        QCOMPARE(points.back().spin, static_cast<double>(spins));
        QCOMPARE(points.back().score, static_cast<double>(score));
        double low = points.front().score;
        double high = points.front().score;
        for (std::size_t i = 1; i < points.size(); ++i) {
            QVERIFY(points[i].spin > points[i - 1].spin);
            low = std::min(low, points[i].score);
            high = std::max(high, points[i].score);
        }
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
        WriteFile(Dir(QStringLiteral("damaged.cfg")), "Vellantorium settings, cut short");
        BacktestWindow& window = Window();
        window.SetSpinsSource(BacktestWindow::SpinsSource::File, SpinsFile());
        window.SetRandom(1, kSeed);
        window.SetSpinsSource(BacktestWindow::SpinsSource::File);
        QString asked;
        window.SetFileChooser([&](bool save, const QString& title, const QString&) {
            asked = title;
            return save ? QString() : Dir(second);
        });
        QTest::mouseClick(window.compareButton(), Qt::LeftButton);
        QCOMPARE(asked, QStringLiteral("Выберите второй файл настроек для сравнения"));
        QVERIFY(Finish(window));
        QCOMPARE(window.Summaries().size(), std::size_t{2});
        QVERIFY(window.curve(0)->isVisible() && window.curve(1)->isVisible());
        QCOMPARE(window.curve(0)->name(), QStringLiteral("Текущие настройки"));
        QCOMPARE(window.curve(1)->name(), second);
        QVERIFY(!window.summaryLabel(1)->text().isEmpty());

        // The second summary is the tool's in a folder holding that file.
        QTemporaryDir folder;
        if (QFile::exists(Dir(second))) QVERIFY(QFile::copy(Dir(second), folder.filePath("vellantoriumv2.cfg")));
        ReplayOptions options;
        options.directory = folder.path().toStdString();
        options.spinsFile = Dir(QStringLiteral("spins.txt")).toStdString();
        options.summary = true;
        QCOMPARE(window.Summaries().at(1), RunTool(options).out);
        options.directory = harness_->directory.path().toStdString();
        QCOMPARE(window.Summaries().at(0), RunTool(options).out);
        if (note.isEmpty()) {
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
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("word") << QByteArray("1 2 3\n4 five 6\n") << "line 2:";
        QTest::newRow("too high") << QByteArray("1\n2\n3\n37\n") << "line 4:";
        QTest::newRow("no file") << QByteArray() << "cannot read";
    }
    void badSpinsFileIsToldAndChangesNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        BacktestWindow& window = Window();
        window.SetRandom(50, kSeed);
        QVERIFY(window.Run());
        QVERIFY(Finish(window));
        const std::vector<std::string> before = window.Summaries();

        const QString bad = Dir(QStringLiteral("bad.txt"));
        if (!bytes.isEmpty()) WriteFile(bad, bytes.toStdString());
        window.SetSpinsSource(BacktestWindow::SpinsSource::File, bad);
        QVERIFY(window.Run());
        QVERIFY(Finish(window));
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_.front().contains(message) && messages_.front().contains(bad), qPrintable(messages_.front()));
        QCOMPARE(window.Summaries(), before);
        QVERIFY(window.runButton()->isEnabled());
        if (!bytes.isEmpty()) {
            // The very message the tool gives.
            ReplayOptions options;
            options.directory = harness_->directory.path().toStdString();
            options.spinsFile = bad.toStdString();
            const ToolRun tool = RunTool(options);
            QCOMPARE(tool.status, kReplayBadInput);
            QVERIFY2(messages_.front().contains(QString::fromStdString(tool.err).trimmed()),
                     qPrintable(messages_.front()));
        }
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
        QCOMPARE(RunTool(options).status, kReplayOk);
        // Spins added to the file since are not the run's shown.
        std::ofstream(Dir(QStringLiteral("spins.txt")).toStdString(), std::ios::app) << "5\n6\n";

        const QString csv = Dir(QStringLiteral("rows.csv"));
        QVERIFY(window.SaveCsv({csv}));
        QVERIFY(Finish(window));
        const std::string rows = ReadFile(csv);
        QCOMPARE(rows, ReadFile(Dir(QStringLiteral("tool.csv"))));
        QVERIFY(rows.rfind("spin,number,score,stake\n", 0) == 0);
        QVERIFY(!QFile::exists(csv + QStringLiteral(".part")));

        // A folder that cannot take the file: said, and nothing else changes.
        QVERIFY(window.SaveCsv({Dir(QStringLiteral("no-such-folder/rows.csv"))}));
        QVERIFY(Finish(window));
        QCOMPARE(messages_.size(), 1);
        QVERIFY(messages_.front().contains(QStringLiteral("no-such-folder")));

        const QString png = Dir(QStringLiteral("curve.png"));
        QVERIFY(window.SavePng(png));
        const QImage picture(png);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), window.chartView()->size() * window.chartView()->devicePixelRatio());
    }
};

}  // namespace vellantorium::test

QTEST_MAIN(vellantorium::test::BacktestWindowTest)
#include "backtest_window_test.moc"
