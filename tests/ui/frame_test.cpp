// The main frame and the application over a temporary per-user store and
// working directory, with and without the English pack.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStringDecoder>
#include <QStyle>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <memory>
#include <set>
#include <tuple>

#include "application.h"
#include "application_looks.h"
#include "frame_status_bar.h"
#include "qt_translations.h"
#include "ui_ids.h"
#include "ui_test_support.h"

namespace vellantorium::test {

// The tests drive a whole Application through Start and Close and check it from outside: the
// frame's actions and panes, the stored settings and the session log. Within one test a second
// Start reads the store that the first left behind, which is how restarts are tested.
class FrameTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> storeDir_;
    std::unique_ptr<QTemporaryDir> emptyDir_;  // a program folder without the pack
    std::unique_ptr<WindowHarness> harness_;

    // Null when Application::Start fails; the tests use the result directly. Without the pack the
    // application is pointed at an empty folder, so the English pack cannot be found there.
    std::unique_ptr<Application> Start(bool withPack) {
        auto app = std::make_unique<Application>(
            TableWindow::Services{harness_->resources, harness_->tone, harness_->boxes, harness_->configFiles,
                                  harness_->logFile, harness_->clock},
            withPack ? QStringLiteral(VT_PACK_DIR) : emptyDir_->path());
        if (!app->Start()) return nullptr;
        return app;
    }
    // The frame is closed before the application is destroyed, so its closing work runs as it does
    // for a user. The pointer is taken by reference and left null, ready for the next Start in the
    // same test.
    static void Close(std::unique_ptr<Application>& app) {
        app->frame()->close();
        app.reset();
    }
    // Opens the store anew on each call. A missing key gives an invalid QVariant whose toInt is 0,
    // so a test that must tell "absent" from "zero" has to ask isValid, as storedEnglish does.
    QVariant Stored(const QString& key) const {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("MFC local application"),
                        QStringLiteral("Vellantorium"));
        return store.value(key);
    }
    // The value is written out when the local QSettings is destroyed, so a Start that follows
    // finds it. Use it before Start or between a Close and the next Start.
    void Store(const QString& key, int value) {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("MFC local application"),
                        QStringLiteral("Vellantorium"));
        store.setValue(key, value);
    }
    // Decodes the log from its one-byte Cyrillic encoding. The file is opened without the text
    // flag, so the \r\n line ends stay and can be compared. A log that does not exist reads as
    // empty.
    QString Log() const {
        QFile file(harness_->LogPath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringDecoder decode("windows-1251");
        return decode(file.readAll());
    }
    static QStringList BarTexts(MainWindow& frame) {
        QStringList texts;
        for (QAction* action : frame.menuBar()->actions()) texts << action->text();
        return texts;
    }
    // The cell is a point in the table's own pixels and decides the number: {100, 10} is 6, {100,
    // 100} is 4 and {20, 20} is 0. The result may arrive after the click returns, so callers wait
    // for it with a QTRY_ macro.
    static void Spin(MainWindow& frame, QPoint cell) {
        QTest::mouseClick(&frame.table(), Qt::LeftButton, Qt::NoModifier, cell);
    }

private slots:
    // Runs before each test function and each data row, so none of them sees the settings, limits
    // or log of another.
    void init() {
        storeDir_ = std::make_unique<QTemporaryDir>();
        emptyDir_ = std::make_unique<QTemporaryDir>();
        // Never the real user's store.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, storeDir_->path());
        harness_ = std::make_unique<WindowHarness>();
    }
    // The application is a local of the test and is gone by now, so the harness that supplied its
    // services can be dropped. The two folders are replaced by the next init.
    void cleanup() { harness_.reset(); }

    void firstStartShowsTheDefaults() {
        // The menu's stored marks on these four must not show.
        auto app = Start(false);
        MainWindow& frame = *app->frame();
        // Pairs a command with the mark it must show on a first start. The look 216 is checked
        // while 205 is not, and of the two maximum-bet items only the "on" one is.
        const std::vector<std::pair<int, bool>> marks{{kStatusBarCommand, true},
                                                      {kTopMostCommand, false},
                                                      {216, true},
                                                      {205, false},
                                                      {219, false},
                                                      {kAlwaysMaxBetsOffCommand, false},
                                                      {kAlwaysMaxBetsOnCommand, true},
                                                      {kAsyncResetCommand, false},
                                                      {kRepeatLastCommand, false},
                                                      {kMonitorCommand, false}};
        for (const auto& [id, checked] : marks) {
            QAction* action = frame.CommandAction(id);
            // The look 219 has no menu item, so its action must be null and the mark in its pair
            // is not used.
            if (id == 219) {
                QVERIFY(action == nullptr);  // reachable only from a stored value
                continue;
            }
            QVERIFY2(action != nullptr, qPrintable(QString::number(id)));
            QCOMPARE(action->isChecked(), checked);
        }
        // The trailing spaces belong to the menu text and are compared too; the opposite wording,
        // "Показать ставки  ", ends in two of them instead of three.
        QCOMPARE(frame.CommandAction(kShowBetsCommand)->text(), QStringLiteral("Убрать ставки   "));
        QVERIFY(!frame.CommandAction(kUndoCommand)->isEnabled());
        QVERIFY(!frame.CommandAction(kUndoCommand)->isCheckable());
        QCOMPARE(frame.frameStatusBar().CountText(), QStringLiteral("Число спинов - 0"));
        QCOMPARE(frame.frameStatusBar().MessageText(), QStringLiteral("Готово"));
        QCOMPARE(BarTexts(frame), (QStringList{"Выход", "Вид", "Настройки", "Сброс", "Откат", "Убрать ставки   ",
                                               "To English", "Вставить спины…", "?"}));
        QCOMPARE(frame.CommandAction(kResetCommand)->statusTip(), QStringLiteral("Сброс счетчиков"));
        QCOMPARE(frame.windowTitle(), QStringLiteral("Vellantorium ver 2.1  [https://vellantorium.example.org]"));
        QCOMPARE(frame.shownLook(), 216);
        QCOMPARE(frame.table().size(), QSize(672, 284));
        QCOMPARE(frame.centralWidget(), &frame.table());
        QVERIFY(!(frame.windowFlags() & Qt::WindowMaximizeButtonHint));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(frame.minimumSize(), frame.maximumSize());
        QCOMPARE(Stored("Workspace/Language").toInt(), 0);
        // Read before the frame closes, so starting alone must have written 216 here and 1 for the
        // status bar; a missing key would read as 0.
        QCOMPARE(Stored("Workspace/ApplicationLook").toInt(), 216);
        QCOMPARE(Stored("Workspace/ShowStatusBar").toInt(), 1);
        QCOMPARE(Stored("Workspace/WindowPlacement/ShowCmd").toInt(), 0);
        Close(app);
    }

    void spinEnablesUndoAndResetDisablesIt() {
        auto app = Start(false);
        MainWindow& frame = *app->frame();
        Spin(frame, {100, 10});  // 6
        // Waits until the spin has been taken in. The commands below need no such wait: their
        // effect is checked directly after trigger returns.
        QTRY_VERIFY(frame.CommandAction(kUndoCommand)->isEnabled());
        QCOMPARE(frame.frameStatusBar().CountText(), QStringLiteral("Число спинов - 1"));
        frame.CommandAction(kResetCommand)->trigger();
        QCOMPARE(frame.frameStatusBar().CountText(), QStringLiteral("Число спинов - 0"));
        QVERIFY(!frame.CommandAction(kUndoCommand)->isEnabled());
        // Taking the only spin back leaves nothing more to take.
        Spin(frame, {100, 10});
        QTRY_VERIFY(frame.CommandAction(kUndoCommand)->isEnabled());
        frame.CommandAction(kUndoCommand)->trigger();
        QCOMPARE(frame.frameStatusBar().CountText(), QStringLiteral("Число спинов - 0"));
        QVERIFY(!frame.CommandAction(kUndoCommand)->isEnabled());
        // The stake item follows showBets, without a spin.
        frame.CommandAction(kShowBetsCommand)->trigger();
        // The item names the action it would take next: with showBets at 0 it offers to show the
        // bets, otherwise to remove them.
        QCOMPARE(frame.table().tracker().showBets, 0);
        QCOMPARE(frame.CommandAction(kShowBetsCommand)->text(), QStringLiteral("Показать ставки  "));
        Close(app);
    }

    // A limit holds the bets until the player resumes from the menu, and the
    // status bar and the menu say so all the while.
    void aLimitHoldsTheBetsUntilResumedFromTheMenu() {
        // The limits file lies in the harness's directory and is closed before Start, so its text
        // is on disk and the limit counts from the first spin.
        QFile limits(harness_->directory.filePath(QStringLiteral("vellantorium-limits.ini")));
        QVERIFY(limits.open(QIODevice::WriteOnly));
        limits.write("max-spins=2\n");
        limits.close();
        auto app = Start(false);
        MainWindow& frame = *app->frame();
        QAction* resume = frame.CommandAction(kResumeCommand);
        QVERIFY(resume != nullptr);
        QCOMPARE(resume->text(), QStringLiteral("Продолжить после лимита"));
        QVERIFY(!resume->isEnabled());
        // The text names spin 2, where the limit was reached, and must stay the same while later
        // spins are counted.
        const QString held = QStringLiteral("Лимит: число спинов, спин 2. Ставки остановлены.");
        // The first spin leaves the pane at "Готово", the second reaches the limit of 2 and shows
        // the held text, and the third is still counted, as 3, while the bets stay held.
        for (int i = 0; i < 3; ++i) {
            Spin(frame, {100, 10});  // 6
            QTRY_COMPARE(frame.frameStatusBar().CountText(), QStringLiteral("Число спинов - %1").arg(i + 1));
            QCOMPARE(frame.frameStatusBar().MessageText(), i == 0 ? QStringLiteral("Готово") : held);
        }
        QVERIFY(resume->isEnabled());
        QVERIFY(!frame.CommandAction(kShowBetsCommand)->isEnabled());
        QCOMPARE(frame.CommandAction(kShowBetsCommand)->text(), QStringLiteral("Показать ставки  "));
        // While held, the monitor item is checked but disabled, as is the stake item, so neither
        // can be used to bring the bets back; resume is the way out.
        QVERIFY(!frame.CommandAction(kMonitorCommand)->isEnabled());
        QVERIFY(frame.CommandAction(kMonitorCommand)->isChecked());

        resume->trigger();
        QCOMPARE(frame.frameStatusBar().MessageText(), QStringLiteral("Готово"));
        QVERIFY(!resume->isEnabled());
        QVERIFY(frame.CommandAction(kShowBetsCommand)->isEnabled());
        QCOMPARE(frame.CommandAction(kShowBetsCommand)->text(), QStringLiteral("Убрать ставки   "));
        QVERIFY(!frame.CommandAction(kMonitorCommand)->isChecked());
        // The limits count from the spin of resuming.
        Spin(frame, {100, 10});
        // Resumed at spin 3, the limit of 2 starts afresh: spin 4 is the first and leaves resume
        // disabled, spin 5 is the second and enables it again.
        QTRY_COMPARE(frame.frameStatusBar().CountText(), QStringLiteral("Число спинов - 4"));
        QVERIFY(!resume->isEnabled());
        Spin(frame, {100, 10});
        QTRY_VERIFY(resume->isEnabled());
        Close(app);
    }

    // Marks, enabling, the stake item and the count follow the session as it
    // changes, whoever runs the command, with no paint of the table between.
    void menuAndPanesFollowTheSessionWithoutAPaint() {
        auto app = Start(false);
        MainWindow& frame = *app->frame();
        Spin(frame, {100, 10});  // 6
        QTRY_VERIFY(frame.CommandAction(kUndoCommand)->isEnabled());
        frame.table().hide();  // no paint of the table from here on
        // Commands run here go past the menu actions, so the marks can follow only if the frame is
        // told about changes in the session. The checks come straight after Run, with no waiting.
        TableNotifier& notifier = frame.table().notifier();
        notifier.Run(Command::RepeatLast);
        QVERIFY(frame.CommandAction(kRepeatLastCommand)->isChecked());
        notifier.Run(Command::AlwaysMaxBetsOff);
        QVERIFY(frame.CommandAction(kAlwaysMaxBetsOffCommand)->isChecked());
        QVERIFY(!frame.CommandAction(kAlwaysMaxBetsOnCommand)->isChecked());
        notifier.Run(Command::ShowBets);
        QCOMPARE(frame.CommandAction(kShowBetsCommand)->text(), QStringLiteral("Показать ставки  "));
        notifier.Run(Command::Undo);
        QCOMPARE(frame.frameStatusBar().CountText(), QStringLiteral("Число спинов - 0"));
        QVERIFY(!frame.CommandAction(kUndoCommand)->isEnabled());
        frame.table().show();
        Close(app);
    }

    void flagCommandsMoveTheirMarks() {
        auto app = Start(false);
        MainWindow& frame = *app->frame();
        // A reference to the live tracker, so the checks below see its values after each command
        // without fetching it again.
        const Tracker& tracker = frame.table().tracker();
        frame.CommandAction(kAlwaysMaxBetsOffCommand)->trigger();
        QCOMPARE(tracker.alwaysMaxBets, 0);
        QVERIFY(frame.CommandAction(kAlwaysMaxBetsOffCommand)->isChecked());
        QVERIFY(!frame.CommandAction(kAlwaysMaxBetsOnCommand)->isChecked());
        // These three start unchecked, so one trigger turns each on; the second trigger of the
        // monitor item below shows that it also turns off.
        for (int id : {kAsyncResetCommand, kRepeatLastCommand, kMonitorCommand}) {
            frame.CommandAction(id)->trigger();
            QVERIFY(frame.CommandAction(id)->isChecked());
        }
        QCOMPARE(std::tie(tracker.asyncReset, tracker.repeatLast, tracker.monitorMode), std::make_tuple(1, 1, 1));
        frame.CommandAction(kMonitorCommand)->trigger();
        QCOMPARE(tracker.monitorMode, 0);
        QVERIFY(!frame.CommandAction(kMonitorCommand)->isChecked());
        Close(app);
    }

    void statusBarToggleKeepsTheTableAndSurvivesARestart() {
        auto app = Start(false);
        const QSize table = app->frame()->table().size();
        const int shownHeight = app->frame()->height();
        // Taken while the bar is shown. The window must shrink and grow by exactly this height,
        // and the table must keep its size.
        const int barHeight = app->frame()->statusBar()->sizeHint().height();
        app->frame()->CommandAction(kStatusBarCommand)->trigger();
        // isVisibleTo asks whether the bar would show along with its frame, so the answer does not
        // depend on the state of the window on screen.
        QVERIFY(!app->frame()->statusBar()->isVisibleTo(app->frame()));
        QCOMPARE(app->frame()->height(), shownHeight - barHeight);
        QCOMPARE(app->frame()->table().size(), table);
        QVERIFY(app->frame()->isVisible());
        QCOMPARE(Stored("Workspace/ShowStatusBar").toInt(), 0);
        Close(app);

        app = Start(false);
        MainWindow& frame = *app->frame();
        QVERIFY(!frame.statusBarVisible());
        QVERIFY(!frame.CommandAction(kStatusBarCommand)->isChecked());
        // The restarted window must open at the reduced height, not open at full height with a gap
        // where the bar was.
        QCOMPARE(frame.height(), shownHeight - barHeight);
        frame.CommandAction(kStatusBarCommand)->trigger();
        // Coming back from a start without the bar must give the height measured at the very
        // beginning, so the stored state loses nothing.
        QCOMPARE(frame.height(), shownHeight);
        QCOMPARE(frame.table().size(), table);
        Close(app);
    }

    void everyLookIsItsOwnAndStored() {
        auto app = Start(false);
        MainWindow& frame = *app->frame();
        // Holds style name, window colour and highlight colour for each look. Two looks equal in
        // all three would fall together in the set, and the size would come out below 10.
        std::set<std::tuple<QString, QRgb, QRgb>> seen;
        for (int id : {205, 206, 207, 208, 209, 210, 215, 216, 217, 218}) {
            frame.CommandAction(id)->trigger();
            QCOMPARE(Stored("Workspace/ApplicationLook").toInt(), id);
            QVERIFY(frame.CommandAction(id)->isChecked());
            const QPalette palette = QApplication::palette();
            seen.emplace(QApplication::style()->name(), palette.color(QPalette::Window).rgb(),
                         palette.color(QPalette::Highlight).rgb());
        }
        QCOMPARE(seen.size(), std::size_t{10});
        Close(app);

        // 219 has no item, yet is shown; and differs from all the others.
        Store("Workspace/ApplicationLook", 219);
        app = Start(false);
        QCOMPARE(app->frame()->shownLook(), 219);
        for (int id = kFirstLookCommand; id <= kLastLookCommand; ++id) {
            // Ids in the range that have no item give null and are passed over; of the others none
            // may be checked, as the look shown is not in the menu.
            if (QAction* action = app->frame()->CommandAction(id)) QVERIFY(!action->isChecked());
        }
        const QPalette palette = QApplication::palette();
        QVERIFY(seen.count({QApplication::style()->name(), palette.color(QPalette::Window).rgb(),
                            palette.color(QPalette::Highlight).rgb()}) == 0);
        Close(app);
    }

    void alwaysOnTopIsOffAfterEveryStart() {
        auto app = Start(false);
        app->frame()->CommandAction(kTopMostCommand)->trigger();
        QVERIFY(app->frame()->CommandAction(kTopMostCommand)->isChecked());
        QVERIFY(app->frame()->windowFlags() & Qt::WindowStaysOnTopHint);
        // Qt hides a top-level window when its flags change, so the frame has to be shown again
        // after the hint is set.
        QVERIFY(app->frame()->isVisible());
        Close(app);
        app = Start(false);
        QVERIFY(!app->frame()->CommandAction(kTopMostCommand)->isChecked());
        QVERIFY(!(app->frame()->windowFlags() & Qt::WindowStaysOnTopHint));
        Close(app);
    }

    // Both rows start from a store that asks for English. Without the pack the program falls back
    // to Russian and writes 0 over the stored 1.
    void storedEnglish_data() {
        QTest::addColumn<bool>("withPack");
        QTest::addColumn<QString>("exitText");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<int>("languageAfter");
        QTest::newRow("pack") << true << "Exit"
                              << "Spins - 0" << 1;
        QTest::newRow("no pack") << false << "Выход"
                                 << "Число спинов - 0" << 0;
    }
    void storedEnglish() {
        QFETCH(bool, withPack);
        QFETCH(QString, exitText);
        QFETCH(QString, countText);
        QFETCH(int, languageAfter);
        Store("Workspace/Language", 1);
        // A toolbar state left in the store. It must survive when English loads and be gone after
        // the fallback to Russian, which is why line by line the check is on isValid and not on
        // the number.
        Store("Workspace/MFCToolBar-593980/State", 7);
        auto app = Start(withPack);
        MainWindow& frame = *app->frame();
        QCOMPARE(app->englishLoaded(), withPack);
        QCOMPARE(frame.CommandAction(kExitCommand)->text(), exitText);
        QCOMPARE(frame.frameStatusBar().CountText(), countText);
        QCOMPARE(Stored("Workspace/Language").toInt(), languageAfter);
        QCOMPARE(Stored("Workspace/MFCToolBar-593980/State").isValid(), withPack);
        QCOMPARE(frame.table().size(), QSize(672, 284));
        // Without the pack "To English" does nothing.
        frame.CommandAction(kLanguageCommand)->trigger();
        // With the pack the program is in English, so the command switches back to Russian.
        // Without it the text must remain what it was, which is already Russian.
        QCOMPARE(frame.CommandAction(kExitCommand)->text(), withPack ? QStringLiteral("Выход") : exitText);
        Close(app);
    }

    void languageSwitchEndsTheSessionAndKeepsTheCounts() {
        auto app = Start(true);
        MainWindow& frame = *app->frame();
        Spin(frame, {100, 10});   // 6
        Spin(frame, {100, 100});  // 4
        QTRY_COMPARE(frame.frameStatusBar().CountText(), QStringLiteral("Число спинов - 2"));
        const QSize size = frame.size();
        const QString title = frame.windowTitle();
        std::vector<int> counts;
        // The counts are copied as numbers because the switch and later spins act on the live
        // tracker; the copy is what the state after the switch is compared with.
        for (const BetItem& item : frame.table().tracker().ItemsInUse(9)) counts.push_back(item.absenceCount);
        const QString recent = frame.table().FieldEdit(Field::Recent)->text();

        frame.CommandAction(kLanguageCommand)->trigger();
        // The switch closes the running session in the log, in the old language, with an empty
        // line after it. One end mark shows that it was not closed twice.
        QVERIFY(Log().endsWith(QStringLiteral("\r\n\r\n")));
        QCOMPARE(Log().count(QStringLiteral("Конец  сессии - ")), 1);
        QCOMPARE(Stored("Workspace/Language").toInt(), 1);
        QCOMPARE(frame.CommandAction(kExitCommand)->text(), QStringLiteral("Exit"));
        QCOMPARE(frame.frameStatusBar().CountText(), QStringLiteral("Spins - 2"));
        // Texts differ in length between the languages, yet neither the window's size nor its
        // title may change.
        QCOMPARE(frame.size(), size);
        QCOMPARE(frame.windowTitle(), title);
        QVERIFY(frame.isVisible() && frame.table().isVisible());
        QCOMPARE(frame.table().FieldEdit(Field::Recent)->text(), recent);
        std::vector<int> countsAfter;
        for (const BetItem& item : frame.table().tracker().ItemsInUse(9)) countsAfter.push_back(item.absenceCount);
        QCOMPARE(countsAfter, counts);
        // Makes sure the comparison above was not between two empty lists.
        QCOMPARE(counts.size(), std::size_t{37});
        // The spins taken before the switch can still be undone, although their session has ended
        // in the log.
        QVERIFY(frame.CommandAction(kUndoCommand)->isEnabled());

        Spin(frame, {20, 20});  // 0
        QTRY_COMPARE(frame.frameStatusBar().CountText(), QStringLiteral("Spins - 3"));
        // The new session's heading is looked for after the next spin, and in English, as is the
        // line for the number 0.
        QVERIFY(Log().contains(QStringLiteral("\r\nSession start - ")));
        QVERIFY(Log().contains(QStringLiteral("\r\n 0 - ")));

        frame.CommandAction(kLanguageCommand)->trigger();
        // Switching back ends the English session with English words: the end mark is in the
        // language that was active before the switch.
        QVERIFY(Log().contains(QStringLiteral("Session end   - ")));
        QCOMPARE(frame.CommandAction(kExitCommand)->text(), QStringLiteral("Выход"));
        QCOMPARE(frame.frameStatusBar().CountText(), QStringLiteral("Число спинов - 3"));
        QCOMPARE(Stored("Workspace/Language").toInt(), 0);
        QCOMPARE(frame.size(), size);
        Close(app);
    }

    // Titles are the windows' own texts: no application name is set for the
    // desktop integration to append to them.
    void titlesAreExactlyTheirTexts() {
        auto app = Start(false);
        QCOMPARE(app->frame()->windowTitle(),
                 QStringLiteral("Vellantorium ver 2.1  [https://vellantorium.example.org]"));
        // Qt gives the application name as the display name when none has been set, so equality
        // shows that nothing has set a different one.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        Close(app);
    }

    // A menu item's prompt shows while it is highlighted; once its command has
    // run the pane is idle again, in the language now active.
    void messagePaneIsReadyAfterACommand() {
        auto app = Start(true);
        MainWindow& frame = *app->frame();
        // Sends the same status tip that pointing at the item would, so no menu has to be opened.
        const auto highlight = [&frame](int id) { frame.CommandAction(id)->showStatusText(frame.menuBar()); };
        highlight(kResetCommand);
        QCOMPARE(frame.frameStatusBar().MessageText(), QStringLiteral("Сброс счетчиков"));
        frame.CommandAction(kResetCommand)->trigger();
        QCOMPARE(frame.frameStatusBar().MessageText(), QStringLiteral("Готово"));
        highlight(kLanguageCommand);
        // The prompt of the language item is written in the language it leads to, so English words
        // appear here while the program is still in Russian.
        QCOMPARE(frame.frameStatusBar().MessageText(), QStringLiteral("Switch to English"));
        frame.CommandAction(kLanguageCommand)->trigger();
        // The idle text must be fetched after the switch: a pane that restored the text from
        // before the command would show "Готово".
        QCOMPARE(frame.frameStatusBar().MessageText(), QStringLiteral("Ready"));
        highlight(kLanguageCommand);
        QCOMPARE(frame.frameStatusBar().MessageText(), QStringLiteral("Switch to Russian"));
        frame.CommandAction(kLanguageCommand)->trigger();
        QCOMPARE(frame.frameStatusBar().MessageText(), QStringLiteral("Готово"));
        Close(app);
    }

    // Digits typed on the table show in the message pane, in the active
    // language, until Enter enters the number, Esc clears it or it is refused.
    void typedDigitsShowInTheMessagePane() {
        auto app = Start(true);
        MainWindow& frame = *app->frame();
        frame.activateWindow();
        // Keyboard focus takes effect only in an active window, so the test waits for activation
        // before it gives the table the focus.
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        frame.table().setFocus();
        QWidget* table = &frame.table();
        const auto message = [&frame] { return frame.frameStatusBar().MessageText(); };
        QTest::keyClick(table, Qt::Key_2);
        // One digit comes from the main keys and the next from the keypad; both must join into one
        // number, 23.
        QTest::keyClick(table, Qt::Key_3, Qt::KeypadModifier);
        QCOMPARE(message(), QStringLiteral("Набрано: 23 — Enter вводит, Esc отменяет"));
        QTest::keyClick(table, Qt::Key_Backspace);
        QCOMPARE(message(), QStringLiteral("Набрано: 2 — Enter вводит, Esc отменяет"));
        QTest::keyClick(table, Qt::Key_Escape);
        QCOMPARE(message(), QStringLiteral("Готово"));
        QTest::keyClick(table, Qt::Key_3);
        QTest::keyClick(table, Qt::Key_9);
        // The 9 makes 39, which is refused at once, without waiting for Enter. The refusal also
        // empties the typed digits: the 1 and Enter that follow enter 1.
        QCOMPARE(message(), QStringLiteral("Числа 39 нет на столе: ничего не введено"));
        QCOMPARE(frame.frameStatusBar().CountText(), QStringLiteral("Число спинов - 0"));
        QTest::keyClick(table, Qt::Key_1);
        QTest::keyClick(table, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(message(), QStringLiteral("Готово"));
        QCOMPARE(frame.frameStatusBar().CountText(), QStringLiteral("Число спинов - 1"));
        QVERIFY(frame.CommandAction(kUndoCommand)->isEnabled());

        frame.CommandAction(kLanguageCommand)->trigger();
        QTest::keyClick(&frame.table(), Qt::Key_7);
        QCOMPARE(message(), QStringLiteral("Typed: 7 — Enter enters it, Esc clears"));
        // A second 7 makes 77, refused in the same way; the message now comes in English.
        QTest::keyClick(&frame.table(), Qt::Key_7);
        QCOMPARE(message(), QStringLiteral("There is no 77 on the table: nothing entered"));
        Close(app);
    }

    // In every look a disabled control is drawn greyed: its text lies between
    // the enabled text and the background, and it looks unlike the enabled one.
    void everyLookGreysDisabledControls_data() {
        QTest::addColumn<int>("look");
        // The ten looks that have menu items, and 219, which can come only from a stored value.
        for (int id : {205, 206, 207, 208, 209, 210, 215, 216, 217, 218, 219}) {
            QTest::newRow(qPrintable(QString::number(id))) << id;
        }
    }
    void everyLookGreysDisabledControls() {
        QFETCH(int, look);
        // The look is applied to the whole QApplication directly, so no frame is needed; the
        // widgets created below take up its palette and style.
        ApplicationLooks looks;
        looks.Apply(look);
        const QPalette palette = QApplication::palette();
        // Sums the differences of the three colour channels, from 0 for equal colours to 765 for
        // black against white.
        const auto distance = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        };
        const std::vector<std::pair<QPalette::ColorRole, QPalette::ColorRole>> roles{
            {QPalette::WindowText, QPalette::Window},
            {QPalette::ButtonText, QPalette::Button},
            {QPalette::Text, QPalette::Base}};
        for (const auto& [text, background] : roles) {
            const QColor on = palette.color(QPalette::Active, text);
            const QColor off = palette.color(QPalette::Disabled, text);
            const QColor ground = palette.color(QPalette::Active, background);
            // Black text on white with a disabled grey of 120 in each channel passes: 360 from the
            // enabled text, and 405 from the background against 765 for the enabled text.
            QVERIFY2(distance(on, off) >= 60, qPrintable(QString::number(text)));
            QVERIFY2(distance(off, ground) < distance(on, ground), qPrintable(QString::number(text)));
        }
        // Both states are drawn at the same size, so the images can differ only in how the control
        // is painted. grab renders a widget without showing it.
        const auto drawn = [](QWidget& widget, bool enabled) {
            widget.setEnabled(enabled);
            widget.resize(120, 26);
            return widget.grab().toImage();
        };
        QLabel label(QStringLiteral("Порог 2"));
        QCheckBox check(QStringLiteral("Порог 2"));
        QPushButton button(QStringLiteral("Откат"));
        QLineEdit edit(QStringLiteral("12"));
        for (QWidget* widget : std::initializer_list<QWidget*>{&label, &check, &button, &edit}) {
            QVERIFY2(drawn(*widget, true) != drawn(*widget, false), widget->metaObject()->className());
        }
        QMenu menu;
        // Both items have the same text, so any difference between their pictures comes from the
        // disabled state.
        QAction* enabled = menu.addAction(QStringLiteral("Откат"));
        QAction* disabled = menu.addAction(QStringLiteral("Откат"));
        disabled->setEnabled(false);
        // The menu is never shown, so it has to be given its size by hand before it is drawn.
        menu.resize(menu.sizeHint());
        const QImage shown = menu.grab().toImage();
        const QRect top = menu.actionGeometry(enabled);
        const QRect below = menu.actionGeometry(disabled);
        // Both cuts take the size of the first item, because images of different sizes would be
        // unequal whatever they show.
        QVERIFY(shown.copy(top) != shown.copy(QRect(below.topLeft(), top.size())));
    }

    // Qt's own texts, the boxes' standard buttons, follow the system's language.
    void standardButtonsFollowTheGivenLanguage_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::newRow("ru_RU") << "ru_RU"
                               << "&Да"
                               << "&Нет";
        QTest::newRow("C") << "C"
                           << "&Yes"
                           << "&No";
        QTest::newRow("en_GB") << "en_GB"
                               << "&Yes"
                               << "&No";
    }
    void standardButtonsFollowTheGivenLanguage() {
        QFETCH(QString, locale);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        // Of these rows only ru_RU installs a translation and returns true. The others keep the
        // English texts built into Qt.
        QCOMPARE(InstallQtTranslations(*qApp, QLocale(locale)), locale == QStringLiteral("ru_RU"));
        {
            // Created after the installation, since the button texts are translated when the box
            // makes its buttons.
            QMessageBox box(QMessageBox::Question, QStringLiteral("Vellantorium"), QStringLiteral("?"),
                            QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(box.button(QMessageBox::Yes)->text(), yes);
            QCOMPARE(box.button(QMessageBox::No)->text(), no);
        }
        // Deleting a translator also removes it from the application, so the Russian texts do not
        // leak into the next row.
        qDeleteAll(qApp->findChildren<QTranslator*>());
    }

    void closeStoresThePlaceAndEndsTheSession() {
        auto app = Start(false);
        Spin(*app->frame(), {100, 10});
        QTRY_VERIFY(app->frame()->CommandAction(kUndoCommand)->isEnabled());
        app->frame()->move(40, 30);
        // The position is read back instead of assumed to be 40, 30, because the window system may
        // place the window elsewhere.
        const QPoint place = app->frame()->pos();
        // The exit command must do all that closing the window does, so the end of the session and
        // the place are checked before the application is destroyed.
        app->frame()->CommandAction(kExitCommand)->trigger();
        QVERIFY(!app->frame()->isVisible());
        QVERIFY(Log().contains(QStringLiteral("Конец  сессии - ")));
        QCOMPARE(Stored("Workspace/WindowPlacement/Left").toInt(), place.x());
        QCOMPARE(Stored("Workspace/WindowPlacement/Top").toInt(), place.y());
        app.reset();
        // Destroying the application after the close must not write the end of the session a
        // second time.
        QCOMPARE(Log().count(QStringLiteral("Конец  сессии - ")), 1);
        app = Start(false);
        // The new application reads the place from the same store and must put its window exactly
        // there.
        QCOMPARE(app->frame()->pos(), place);
        QCOMPARE(Stored("Workspace/WindowPlacement/ShowCmd").toInt(), 0);
        Close(app);
    }
};

}  // namespace vellantorium::test

QTEST_MAIN(vellantorium::test::FrameTest)
#include "frame_test.moc"
