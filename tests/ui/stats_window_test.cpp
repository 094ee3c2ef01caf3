// The statistics window inside the main frame: opened from "Вид" and by F3,
// following spins, "Откат" and "Сброс", the log switch and the exports.

#include <sys/stat.h>
#include <QAction>
#include <QBarSet>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QValueAxis>
#include <QtTest>
#include <array>
#include <fstream>
#include <memory>

#include "application.h"
#include "apply_settings.h"
#include "chart_module.h"
#include "chart_window_place.h"
#include "linked_chart_windows.h"
#include "play_stats.h"
#include "round_axis.h"
#include "settings_model.h"
#include "stats_window.h"
#include "tracker_edit.h"
#include "ui_ids.h"
#include "ui_test_support.h"
#include "user_store.h"

namespace vellantorium::test {

class StatsWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> storeDir_;
    std::unique_ptr<WindowHarness> harness_;
    std::unique_ptr<Application> app_;

    MainWindow& Start() {
        app_ = std::make_unique<Application>(
            TableWindow::Services{harness_->resources, harness_->tone, harness_->boxes, harness_->configFiles,
                                  harness_->logFile, harness_->clock},
            QStringLiteral(VT_PACK_DIR));
        if (!app_->Start()) qFatal("no frame");
        return *app_->frame();
    }
    // Cells of the table window: 6, 4 and 0.
    static constexpr QPoint kSix{100, 10};
    static constexpr QPoint kFour{100, 100};
    static constexpr QPoint kZero{20, 20};

    static void Spin(MainWindow& frame, QPoint cell) {
        const int before = frame.table().tracker().spinCount;
        QTest::mouseClick(&frame.table(), Qt::LeftButton, Qt::NoModifier, cell);
        QCOMPARE(frame.table().tracker().spinCount, before + 1);
    }
    static StatsWindow& OpenWithF3(MainWindow& frame) {
        frame.table().setFocus();
        QTest::keyClick(&frame.table(), Qt::Key_F3);
        auto* window = qobject_cast<StatsWindow*>(frame.statsWindow());
        if (window == nullptr) qFatal("F3 made no window");
        return *window;
    }
    static double Hits(StatsWindow& window, int number) { return window.hitsSet()->at(number); }

private slots:
    void init() {
        storeDir_ = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, storeDir_->path());
        harness_ = std::make_unique<WindowHarness>();
        ChartModule::UseLinked(&LinkedChartWindows());
    }
    void cleanup() {
        ChartModule::UseLinked(nullptr);
        if (app_) app_->frame()->close();
        app_.reset();
        harness_.reset();
    }

    void itemOfViewOpensItNonModal_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("ru") << false;
        QTest::newRow("en") << true;
    }
    void itemOfViewOpensItNonModal() {
        QFETCH(bool, english);
        MainWindow& frame = Start();
        if (english) frame.CommandAction(kLanguageCommand)->trigger();
        QMenu* view = frame.menuBar()->actions().at(1)->menu();
        QVERIFY(view != nullptr);
        // "Строка состояния", the looks, this, then the backtest window's.
        QCOMPARE(view->actions().size(), 4);
        QAction* last = view->actions().at(2);
        QCOMPARE(last->data().toInt(), kStatisticsCommand);
        QCOMPARE(last->text(), english ? QStringLiteral("Statistics") : QStringLiteral("Статистика"));
        QVERIFY(frame.statsWindow() == nullptr);  // closed until asked for

        last->trigger();
        auto* window = qobject_cast<StatsWindow*>(frame.statsWindow());
        QVERIFY(window != nullptr && window->isVisible());
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QCOMPARE(window->windowTitle(), english ? QStringLiteral("Statistics") : QStringLiteral("Статистика"));
        QCOMPARE(window->tabs()->tabText(0), english ? QStringLiteral("Numbers") : QStringLiteral("Числа"));
        // The table still takes spins while it is open.
        Spin(frame, kSix);
        QCOMPARE(Hits(*window, 6), 1.0);
    }

    // Without the chart module the program says so once per try and the table
    // goes on; the statistics still count from the start.
    void withoutTheModuleTheTableGoesOn() {
        ChartModule::UseLinked(nullptr);  // the module is not beside the test, nor in a library folder
        MainWindow& frame = Start();
        Spin(frame, kSix);
        frame.table().setFocus();
        QTest::keyClick(&frame.table(), Qt::Key_F3);
        QTest::keyClick(&frame.table(), Qt::Key_F4);
        QVERIFY(frame.statsWindow() == nullptr);
        QVERIFY(frame.backtestWindow() == nullptr);
        QCOMPARE(harness_->boxes.informed.size(), std::size_t{2});
        for (const QString& told : harness_->boxes.informed) {
            QVERIFY2(told.contains(QStringLiteral("vellantorium-charts")), qPrintable(told));
        }
        Spin(frame, kFour);
        QCOMPARE(frame.playStats().WheelSpins().size(), std::size_t{2});
    }

    // The module as the program loads it: its windows work in this process;
    // a folder without it, or with a file that is no module, gives none.
    void moduleGivesTheWindowsOrNone() {
        ChartWindows* windows = ChartModule::LoadFrom(QStringLiteral(VT_CHART_MODULE_BUILT));
        QVERIFY(windows != nullptr);
        MainWindow& frame = Start();
        Spin(frame, kSix);
        PlayStats stats(frame.table().tracker());
        std::unique_ptr<ChartWindow> window(
            windows->MakeStatsWindow(stats, harness_->resources, harness_->LogPath().toStdString(), nullptr));
        window->show();
        window->Refresh();
        QCOMPARE(window->windowTitle(), QStringLiteral("Статистика"));
        std::unique_ptr<ChartWindow> backtest(windows->MakeBacktestWindow(harness_->resources, harness_->configFiles,
                                                                          harness_->LogPath().toStdString(), nullptr));
        QCOMPARE(backtest->windowTitle(), QStringLiteral("Бэктест"));

        const QTemporaryDir empty;
        QVERIFY(ChartModule::LoadFrom(empty.path()) == nullptr);
        QFile junk(empty.filePath(QStringLiteral("libvellantorium-charts.so")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a module");
        junk.close();
        QVERIFY(ChartModule::LoadFrom(empty.path()) == nullptr);
    }

    void followsSpinUndoAndReset() {
        MainWindow& frame = Start();
        Spin(frame, kSix);  // before the window is made: still counted
        StatsWindow& window = OpenWithF3(frame);
        QVERIFY(window.isVisible());
        QCOMPARE(Hits(window, 6), 1.0);
        Spin(frame, kFour);
        Spin(frame, kZero);
        QCOMPARE(Hits(window, 4), 1.0);
        QCOMPARE(Hits(window, 0), 1.0);
        QVERIFY(window.summaryLabel(StatsWindow::kNumbersTab)->text().startsWith(QStringLiteral("Спинов: 3.")));

        frame.OnCommand(kUndoCommand);  // "Откат": the 0 goes
        QCOMPARE(Hits(window, 0), 0.0);
        QCOMPARE(Hits(window, 4), 1.0);
        QCOMPARE(frame.playStats().Session().Size(), 2);
        QVERIFY(window.summaryLabel(StatsWindow::kNumbersTab)->text().startsWith(QStringLiteral("Спинов: 2.")));

        // The score tab shows the session: one point per spin after the start.
        window.tabs()->setCurrentIndex(StatsWindow::kScoreTab);
        QCOMPARE(window.scoreSeries()->count(), 3);
        const Tracker& tracker = frame.table().tracker();
        QCOMPARE(window.scoreSeries()->at(2).y(), static_cast<double>(tracker.score));

        frame.OnCommand(kResetCommand);  // "Сброс": the score starts again, the wheel's spins stay
        QCOMPARE(window.scoreSeries()->count(), 1);
        QCOMPARE(window.summaryLabel(StatsWindow::kScoreTab)->text(), QStringLiteral("Спинов пока нет."));
        Spin(frame, kFour);
        QCOMPARE(window.scoreSeries()->count(), 2);
        window.tabs()->setCurrentIndex(StatsWindow::kNumbersTab);
        QCOMPARE(Hits(window, 4), 2.0);
        QCOMPARE(Hits(window, 6), 1.0);
        frame.OnCommand(kUndoCommand);
        QCOMPARE(Hits(window, 4), 1.0);
    }

    // A summary in view whose new text needs more lines gets the room for
    // them, and keeps it when the text is short again at the same width.
    void summaryInViewGrowsForALongerText() {
        MainWindow& frame = Start();
        Spin(frame, kSix);
        StatsWindow& window = OpenWithF3(frame);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLabel* label = window.summaryLabel(StatsWindow::kNumbersTab);
        const QString shortText = label->text();
        // A spin first, as in play: the box has measured itself at its width.
        Spin(frame, kFour);
        QTest::qWait(50);
        const int before = label->height();
        QString longText = shortText;
        for (int line = 0; line < 12; ++line) longText += QStringLiteral("\n%1").arg(line);
        label->setText(longText);
        const int needed = label->heightForWidth(label->width());
        QVERIFY(needed > before);
        QTRY_VERIFY(label->height() >= needed);
        label->setText(shortText);
        QTest::qWait(50);
        QVERIFY(label->height() >= needed);
    }

    // A long session is drawn thinned, in whole buckets and the spins since:
    // together they run from the start to the last spin without a gap and keep
    // its highest and lowest score, and the drawdown is marked where it was.
    void scoreCurveOfALongSessionKeepsItsSwings() {
        MainWindow& frame = Start();
        StatsWindow& window = OpenWithF3(frame);
        window.tabs()->setCurrentIndex(StatsWindow::kScoreTab);
        std::uint32_t draw = 7;
        for (int spin = 0; spin < 701; ++spin) {  // buckets of four, and one spin after them
            draw = draw * 1664525u + 1013904223u;
            const std::array<QPoint, 3> cells{kSix, kFour, kZero};
            Spin(frame, cells[(draw >> 16) % 3]);
        }
        const SpinHistory& session = frame.playStats().Session();
        QCOMPARE(session.Size(), 701);
        QList<QPointF> curve = window.scoreSeries()->points();
        QVERIFY(curve.size() < 701);  // thinned
        const QList<QPointF> tail = window.scoreTailSeries()->points();
        QVERIFY(!tail.isEmpty());
        QCOMPARE(tail.front(), curve.back());  // the tail goes on from the last whole bucket
        curve += tail;
        QCOMPARE(curve.front(), QPointF(0.0, session.StartScore()));
        QCOMPARE(curve.back(), QPointF(701.0, session.Scores().back()));
        double lowest = session.StartScore();
        double highest = lowest;
        for (const double score : session.Scores()) {
            lowest = std::min(lowest, score);
            highest = std::max(highest, score);
        }
        double drawnLowest = curve.front().y();
        double drawnHighest = drawnLowest;
        for (int i = 1; i < curve.size(); ++i) {
            QVERIFY(curve[i].x() >= curve[i - 1].x());
            drawnLowest = std::min(drawnLowest, curve[i].y());
            drawnHighest = std::max(drawnHighest, curve[i].y());
        }
        QVERIFY(highest > lowest);
        QCOMPARE(drawnLowest, lowest);
        QCOMPARE(drawnHighest, highest);
        const Drawdown& fall = session.LargestFall();
        QVERIFY(fall.depth > 0.0);
        const auto scoreAt = [&](std::int64_t spin) {
            return spin == 0 ? session.StartScore() : session.Scores()[static_cast<std::size_t>(spin - 1)];
        };
        const QList<QPointF> marks = window.drawdownSeries()->points();
        QCOMPARE(marks.size(), 2);
        QCOMPARE(marks[0], QPointF(static_cast<double>(fall.peakSpin), scoreAt(fall.peakSpin)));
        QCOMPARE(marks[1], QPointF(static_cast<double>(fall.troughSpin), scoreAt(fall.troughSpin)));
        QCOMPARE(marks[0].y() - marks[1].y(), fall.depth);
    }

    void sleepersMatchTheTableCounters() {
        MainWindow& frame = Start();
        for (const QPoint cell : {kSix, kFour, kSix, kZero, kSix}) Spin(frame, cell);
        StatsWindow& window = OpenWithF3(frame);
        window.tabs()->setCurrentIndex(StatsWindow::kSleepersTab);
        const PlayStats& stats = frame.playStats();
        const Tracker& tracker = frame.table().tracker();
        QTableWidget* table = window.sleepersTable();
        // The first start has the even chances on: three categories of two bets.
        QCOMPARE(stats.Bets().size(), std::size_t{6});
        QCOMPARE(table->rowCount(), 6);
        // Absences since the start agree with the tracker's own counters here:
        // nothing has reset them.
        for (int b = 0; b < static_cast<int>(stats.Bets().size()); ++b) {
            const TrackedBet& bet = stats.Bets()[static_cast<std::size_t>(b)];
            const int counter = tracker.ItemsInUse(bet.category)[static_cast<std::size_t>(bet.item)].absenceCount;
            QCOMPARE(stats.Absences().Current(b), static_cast<std::int64_t>(counter));
        }
        // A category switched on (as the settings do) joins at the next paint of the table.
        TrackerEdit(frame.table().tracker()).categories[3].enabled = 1;
        frame.table().RepaintTable();
        QTRY_COMPARE(stats.Bets().size(), std::size_t{9});
        QTRY_COMPARE(table->rowCount(), 9);
        // The first row is the first category's longest sleeper.
        std::int64_t longest = 0;
        for (int b = 0; b < static_cast<int>(stats.Bets().size()); ++b) {
            if (stats.Bets()[static_cast<std::size_t>(b)].category != stats.Bets().front().category) break;
            longest = std::max(longest, stats.Absences().Current(b));
        }
        QCOMPARE(table->item(0, 1)->text().toLongLong(), longest);
    }

    // The expected loss and its spread follow the stakes the tracker has on
    // the table after each spin, reckoned here bet by bet from its items.
    void expectedLossFollowsTheStakesOnTheTable_data() {
        QTest::addColumn<int>("lastCategory");  // categories 0 to this one are on
        QTest::addColumn<bool>("takeOffAll");
        QTest::addColumn<bool>("repeatLast");
        QTest::addColumn<bool>("groups");
        QTest::addColumn<bool>("monitor");
        QTest::newRow("even chances, a win takes off all") << 2 << true << false << false << false;
        QTest::newRow("every catalogue bet, the others keep running, last stake repeated")
            << 9 << false << true << false << false;
        QTest::newRow("custom groups beside the dozens") << 3 << false << false << true << false;
        QTest::newRow("monitor mode stakes nothing") << 9 << false << false << true << true;
    }
    void expectedLossFollowsTheStakesOnTheTable() {
        QFETCH(int, lastCategory);
        QFETCH(bool, takeOffAll);
        QFETCH(bool, repeatLast);
        QFETCH(bool, groups);
        QFETCH(bool, monitor);
        Tracker tracker;
        SettingsModel model;
        CaptureSettings(tracker, model);
        for (int k = 0; k < kCustomGroupCategory; ++k) {
            CategorySettings& category = model.categories[k];
            category.enabled = k <= lastCategory ? 1 : 0;
            category.takeOffAll = takeOffAll ? 1 : 0;
            category.maxBets = k < 3 ? 1 : 3;  // the even chances have two bets each
            category.threshold1 = category.threshold2 = 2;
            category.progressionText = "1,2,4,Q";
        }
        if (groups) {
            const std::array<std::array<int, 4>, 3> members{{{1, 2, 3, 4}, {0, 5, 6, 7}, {20, 21, 22, 23}}};
            model.categories[kCustomGroupCategory].enabled = 1;
            model.categories[kCustomGroupCategory].itemCount = 3;
            model.categories[kCustomGroupCategory].maxBets = 2;
            model.categories[kCustomGroupCategory].threshold1 = 2;
            model.categories[kCustomGroupCategory].progressionText = "1,3,Q";
            for (int g = 0; g < 3; ++g) {
                for (const int n : members[static_cast<std::size_t>(g)]) AddNumberToGroup(model.groupTable, n, g);
            }
        }
        ApplySettings(tracker, model);
        tracker.SetChipValue(0.5f);
        tracker.SetRepeatLast(repeatLast);
        if (monitor) {
            tracker.SetMonitorMode(true);
            tracker.EnterMonitorMode();
        }
        PlayStats stats(tracker);
        stats.Sync(tracker, PlayStats::Command::Other);

        double loss = 0.0;
        double variance = 0.0;
        std::uint32_t draw = 2024;
        std::array<NumberSet, kMaxGroups> numbers{};
        for (int spin = 0; spin < 400; ++spin) {
            draw = draw * 1664525u + 1013904223u;
            tracker.EnterNumber(static_cast<int>((draw >> 16) % 37));
            QCOMPARE(stats.Sync(tracker, PlayStats::Command::Spin), PlayStats::Change::Spin);
            double chips = 0.0;
            std::array<double, kNumberCount> paid{};
            for (int k = 0; k < kCategoryCount && tracker.monitorMode == 0; ++k) {
                if (tracker.categories[k].enabled == 0) continue;
                BetNumbers(tracker, k, numbers);
                const std::span<const BetItem> items = tracker.ItemsInUse(k);
                for (int j = 0; j < static_cast<int>(items.size()); ++j) {
                    if (items[static_cast<std::size_t>(j)].step == -1) continue;
                    const double stake = Tracker::StakeOf(items[static_cast<std::size_t>(j)]);
                    chips += stake * (k == kCustomGroupCategory ? tracker.GroupSize(k, j) : 1);
                    for (int n = 0; n < kNumberCount; ++n) {
                        if ((numbers[static_cast<std::size_t>(j)] >> n) & 1u) {
                            paid[static_cast<std::size_t>(n)] += tracker.categories[k].payout * stake * 0.5;
                        }
                    }
                }
            }
            loss += chips * 0.5 / kNumberCount;
            variance += SpinVariance(paid);
            QCOMPARE(stats.Session().ExpectedLoss().back(), loss);
            QCOMPARE(stats.Session().LossVariance().back(), variance);
        }
        // Stakes were placed, or none at all in monitor mode.
        QCOMPARE(loss > 0.0, !monitor);
    }

    // The log is read off the interface's thread: meanwhile the note says so
    // and the counts stay the session's. Switched off before the read comes,
    // the log is never used; a spin while it is read is in what comes.
    void theLogIsReadInTheBackground() {
        MainWindow& frame = Start();
        Spin(frame, kSix);
        StatsWindow& window = OpenWithF3(frame);
        window.useLogBox()->setChecked(true);
        QVERIFY(window.ReadingLog());
        QVERIFY2(window.logNote()->isVisible() && window.logNote()->text().startsWith(QStringLiteral("Читаю журнал")),
                 qPrintable(window.logNote()->text()));
        QVERIFY(!frame.playStats().UsingLog());
        window.useLogBox()->setChecked(false);
        QTest::qWait(100);
        QVERIFY(!frame.playStats().UsingLog());
        QVERIFY(!window.logNote()->isVisible());

        window.useLogBox()->setChecked(true);
        QThread::msleep(300);  // read, and waiting to be handed over
        Spin(frame, kFour);
        QTRY_VERIFY(!window.ReadingLog());
        QVERIFY(frame.playStats().UsingLog());
        QCOMPARE(Hits(window, 6), 1.0);
        QCOMPARE(Hits(window, 4), 1.0);
    }

    void logSwitchReadsTheLogWithoutCountingTwice() {
        MainWindow& frame = Start();
        Spin(frame, kSix);
        Spin(frame, kFour);
        StatsWindow& window = OpenWithF3(frame);
        window.useLogBox()->setChecked(true);
        QTRY_VERIFY(!window.ReadingLog());
        QVERIFY(frame.playStats().UsingLog());
        // The log already holds this run's spins: each once.
        QCOMPARE(Hits(window, 6), 1.0);
        QCOMPARE(Hits(window, 4), 1.0);
        Spin(frame, kSix);
        QCOMPARE(Hits(window, 6), 2.0);
        frame.OnCommand(kUndoCommand);  // taken back from the log and from the counts alike
        QCOMPARE(Hits(window, 6), 1.0);
        window.useLogBox()->setChecked(false);
        QVERIFY(!frame.playStats().UsingLog());
        QCOMPARE(Hits(window, 4), 1.0);
    }

    void missingLogLeavesTheSwitchOff() {
        MainWindow& frame = Start();
        StatsWindow& window = OpenWithF3(frame);
        QFile::remove(harness_->LogPath());
        window.useLogBox()->setChecked(true);
        QTRY_VERIFY(!window.ReadingLog());
        QVERIFY(!window.useLogBox()->isChecked());
        QVERIFY(window.logNote()->isVisible());
        QVERIFY(window.logNote()->text().contains(QStringLiteral("log.txt")));
    }

    // What the log gave is said and stays said; a damaged log is shown as
    // the part before the damage, never as the whole.
    void logSwitchSaysWhatWasReadAndWhereItStopped_data() {
        QTest::addColumn<QByteArray>("appended");
        QTest::addColumn<QString>("note");
        QTest::newRow("whole") << QByteArray() << "Из журнала прочитано 2 спина: весь файл.";
        QTest::newRow("junk") << QByteArray("junk\n")
                              << "Из журнала прочитано 2 спина, затем строка %1 повреждена (не строка журнала "
                                 "сеанса). Показана только часть журнала до нее.";
        QTest::newRow("long") << QByteArray(3000, 'x') + "\n"
                              << "Из журнала прочитано 2 спина, затем строка %1 повреждена";
    }
    void logSwitchSaysWhatWasReadAndWhereItStopped() {
        QFETCH(QByteArray, appended);
        QFETCH(QString, note);
        MainWindow& frame = Start();
        Spin(frame, kSix);
        Spin(frame, kFour);
        StatsWindow& window = OpenWithF3(frame);
        if (!appended.isEmpty()) {
            // Spins after the damage are not the log's shown.
            QFile log(harness_->LogPath());
            QVERIFY(log.open(QIODevice::ReadOnly));
            const QList<QByteArray> lines = log.readAll().split('\n');
            log.close();
            QVERIFY(lines.size() >= 4 && lines.back().isEmpty());
            const QByteArray spin = lines[lines.size() - 2];  // the last line: a spin
            std::ofstream(harness_->LogPath().toStdString(), std::ios::app | std::ios::binary)
                << appended.toStdString() << spin.toStdString() << '\n'
                << spin.toStdString() << '\n';
            note = note.arg(lines.size());
        }
        window.useLogBox()->setChecked(true);
        QTRY_VERIFY(!window.ReadingLog());
        QVERIFY(window.useLogBox()->isChecked());
        QVERIFY2(window.logNote()->isVisible() && window.logNote()->text().startsWith(note),
                 qPrintable(window.logNote()->text()));
        QCOMPARE(Hits(window, 6), 1.0);
        QCOMPARE(Hits(window, 4), 1.0);
        // A refresh of the tab leaves it said.
        window.Refresh();
        QVERIFY(window.logNote()->text().startsWith(note));
        QVERIFY(window.summaryLabel(StatsWindow::kNumbersTab)->text().startsWith(QStringLiteral("Спинов: 2.")));
        window.useLogBox()->setChecked(false);
        QVERIFY(!window.logNote()->isVisible());
    }

    // Ties shown, odds and counts in words, few spins not judged, numbers as
    // the language writes them.
    void wordingOfFewSpinsAndTies_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("score");
        QTest::newRow("ru") << false
                            << QStringList{"Чаще всех: числа 4, 6 (всего 2), 1 выпадение.",
                                           "Реже всех: числа 0, 1, 2, 3, 5, 7 и еще 29 (всего 35), 0 выпадений.",
                                           "100 %", "За 2 спина тест",
                                           "Пока 2 спина: слишком мало для проверки колеса (хи-квадрат надежен от 185 "
                                           "спинов, по 5 на число)."}
                            << "Пока 2 спина: слишком мало, чтобы судить об удаче (нужно хотя бы 100).";
        QTest::newRow("en") << true
                            << QStringList{"Hottest: numbers 4, 6 (2 in all), 1 hit.",
                                           "Coldest: numbers 0, 1, 2, 3, 5, 7 and 29 more (35 in all), 0 hits.",
                                           "100 %", "In 2 spins the test",
                                           "Only 2 spins so far: too few to test the wheel (the chi-square holds from "
                                           "185 spins, 5 a number)."}
                            << "Only 2 spins so far: too few to judge luck (at least 100 are needed).";
    }
    void wordingOfFewSpinsAndTies() {
        QFETCH(bool, english);
        QFETCH(QStringList, numbers);
        QFETCH(QString, score);
        MainWindow& frame = Start();
        if (english) frame.CommandAction(kLanguageCommand)->trigger();
        Spin(frame, kSix);
        Spin(frame, kFour);
        StatsWindow& window = OpenWithF3(frame);
        const QString text = window.summaryLabel(StatsWindow::kNumbersTab)->text();
        for (const QString& part : numbers) QVERIFY2(text.contains(part), qPrintable(part + QLatin1Char('\n') + text));
        window.tabs()->setCurrentIndex(StatsWindow::kScoreTab);
        const QString scoreText = window.summaryLabel(StatsWindow::kScoreTab)->text();
        QVERIFY2(scoreText.contains(score), qPrintable(scoreText));
        QVERIFY(!scoreText.contains(QStringLiteral("удач")) || !english);
        // A decimal comma in Russian, a point in English; nothing of the other.
        const QRegularExpression comma(QStringLiteral("\\d,\\d\\d"));
        const QRegularExpression point(QStringLiteral("\\d\\.\\d\\d"));
        QCOMPARE(scoreText.contains(comma), !english);
        QCOMPARE(scoreText.contains(point), english);
        // The spin axis ends at the last spin, on whole ticks.
        QValueAxis* spins = window.spinAxis();
        QCOMPARE(spins->max(), 2.0);
        QCOMPARE(spins->tickInterval(), 1.0);
    }

    // Round, whole ticks from zero, the last at or just above the top.
    void roundAxisTicks_data() {
        QTest::addColumn<double>("top");
        for (const double top : {0.0, 1.0, 3.0, 5.5, 54.0, 1234.0, 20e6}) QTest::addRow("%g", top) << top;
    }
    void roundAxisTicks() {
        QFETCH(double, top);
        QValueAxis axis;
        RoundAxis(&axis, top);
        const double step = axis.tickInterval();
        QCOMPARE(axis.min(), 0.0);
        QCOMPARE(step, std::round(step));
        QVERIFY(step >= 1.0);
        QVERIFY(axis.max() >= top && axis.max() - std::max(top, 1.0) < step);
        QVERIFY(axis.max() / step <= 6.0);
    }

    // Both windows open clear of the table, and of each other where the screen has room.
    void chartWindowsOpenClearOfTheTable_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("table");
        QTest::addColumn<bool>("roomForBoth");
        QTest::newRow("1366x768") << QRect(0, 0, 1366, 738) << QRect(0, 0, 646, 560) << false;
        QTest::newRow("1366x768, table right") << QRect(0, 0, 1366, 738) << QRect(700, 100, 646, 560) << false;
        QTest::newRow("1600x1000") << QRect(0, 0, 1600, 970) << QRect(0, 0, 646, 560) << false;
        QTest::newRow("2560x1440") << QRect(0, 0, 2560, 1410) << QRect(0, 0, 646, 560) << true;
    }
    void chartWindowsOpenClearOfTheTable() {
        QFETCH(QRect, screen);
        QFETCH(QRect, table);
        QFETCH(bool, roomForBoth);
        const QRect stats = ChartWindowPlace(table, QSize(900, 640), QSize(560, 420), {}, screen);
        const QRect backtest = ChartWindowPlace(table, QSize(760, 700), QSize(560, 520), {stats}, screen);
        for (const QRect& window : {stats, backtest}) {
            QVERIFY(screen.contains(window));
            QVERIFY(!window.intersects(table));
            QVERIFY(window.width() >= 560);
        }
        QCOMPARE(!stats.intersects(backtest), roomForBoth);
        // Where they must overlap, neither hides the other whole.
        QVERIFY(stats.topLeft() != backtest.topLeft());
    }

    // Esc and Ctrl+W close either window; F3 and F4 open them from any window
    // of the program and show in the menu; a window opens where it was left.
    void keysAndTheRememberedPlace_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
    }
    void keysAndTheRememberedPlace() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        MainWindow& frame = Start();
        QCOMPARE(frame.CommandAction(kStatisticsCommand)->shortcut(), QKeySequence(Qt::Key_F3));
        QCOMPARE(frame.CommandAction(kBacktestCommand)->shortcut(), QKeySequence(Qt::Key_F4));
        StatsWindow& stats = OpenWithF3(frame);
        stats.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&stats));
        QTest::keyClick(&stats, Qt::Key_F4);
        ChartWindow* backtest = frame.backtestWindow();
        QVERIFY(backtest != nullptr && backtest->isVisible());
        backtest->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(backtest));
        QTest::keyClick(backtest, Qt::Key_F3);
        QVERIFY(stats.isVisible());

        stats.resize(720, 640);
        stats.move(40, 50);
        for (QWidget* window : {static_cast<QWidget*>(&stats), static_cast<QWidget*>(backtest)}) {
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(window, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
            QVERIFY(!window->isVisible());
        }
        const QPoint place = stats.pos();
        frame.close();
        app_.reset();
        MainWindow& again = Start();
        StatsWindow& reopened = OpenWithF3(again);
        QCOMPARE(reopened.size(), QSize(720, 640));
        QCOMPARE(reopened.pos(), place);
    }

    // Standard buttons and file dialogs follow the program's language.
    void qtsOwnTextsFollowTheLanguage() {
        MainWindow& frame = Start();
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
        frame.CommandAction(kLanguageCommand)->trigger();
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        frame.CommandAction(kLanguageCommand)->trigger();
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    }

    // A pipe under the log's name is no log: the switch is refused at once
    // instead of waiting for a writer on the interface's thread.
    void aPipeForTheLogIsRefusedAtOnce() {
        MainWindow& frame = Start();
        StatsWindow& window = OpenWithF3(frame);
        QFile::remove(harness_->LogPath());
        QCOMPARE(::mkfifo(QFile::encodeName(harness_->LogPath()).constData(), 0600), 0);
        window.useLogBox()->setChecked(true);
        QTRY_VERIFY(!window.ReadingLog());
        QVERIFY(!window.useLogBox()->isChecked());
        QVERIFY2(window.logNote()->isVisible() && window.logNote()->text().contains(QStringLiteral("log.txt")),
                 qPrintable(window.logNote()->text()));
    }

    // An export never replaces the program's own files, under any name.
    void exportsNeverReplaceTheProgramsFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("log") << QStringLiteral("log.txt");
        QTest::newRow("settings") << QStringLiteral("vellantoriumv2.cfg");
        QTest::newRow("limits") << QStringLiteral("vellantorium-limits.ini");
    }
    void exportsNeverReplaceTheProgramsFiles() {
        QFETCH(QString, name);
        MainWindow& frame = Start();
        Spin(frame, kSix);
        StatsWindow& window = OpenWithF3(frame);
        const QString path = harness_->directory.filePath(name);
        {
            QFile player(path);
            QVERIFY(player.open(QIODevice::WriteOnly));
            player.write("the player's");
        }
        QVERIFY(!window.SaveTableCsv(StatsWindow::kNumbersTab, path));
        QVERIFY(!window.SaveChartPng(StatsWindow::kNumbersTab, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("the player's"));
    }

    void exportsChartsAndTables() {
        MainWindow& frame = Start();
        Spin(frame, kSix);
        Spin(frame, kFour);
        StatsWindow& window = OpenWithF3(frame);
        QTemporaryDir out;
        for (int tab = 0; tab < 3; ++tab) {
            const QString png = out.filePath(QStringLiteral("chart%1.png").arg(tab));
            QVERIFY(window.SaveChartPng(tab, png));
            QImage image(png);
            QVERIFY(!image.isNull() && image.width() > 100);
            const QString csv = out.filePath(QStringLiteral("table%1.csv").arg(tab));
            QVERIFY(window.SaveTableCsv(tab, csv));
            QFile file(csv);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QList<QByteArray> lines = file.readAll().split('\n');
            if (tab == StatsWindow::kNumbersTab) {
                QCOMPARE(lines.size(), 39);  // header, 37 numbers, the empty end
                QVERIFY(lines[7].startsWith("6,1,"));
            } else if (tab == StatsWindow::kScoreTab) {
                QCOMPARE(lines.size(), 4);
                QVERIFY(lines[2].startsWith("2,4,"));
            }
        }
        // Through the button, with the file dialog answered.
        const QString chosen = out.filePath(QStringLiteral("chosen.csv"));
        window.SetFileChooser(
            [&](const QString& filter) { return filter.contains(QStringLiteral("csv")) ? chosen : QString(); });
        const auto buttons = window.tabs()->widget(0)->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 2);
        buttons[1]->click();
        QVERIFY(QFile::exists(chosen));
        QVERIFY(!window.SaveTableCsv(0, out.filePath(QStringLiteral("no/such/folder.csv"))));
    }
};

}  // namespace vellantorium::test

QTEST_MAIN(vellantorium::test::StatsWindowTest)
#include "stats_window_test.moc"
