/*
 * Runs the frame around one table window, from creation to close. A menu choice enters at
 * OnCommand and goes to the session's notifier, whose signals come back to OnWindowCommand for the
 * frame's own commands and to OnSessionChanged for spins, undo and resets. UpdateCommandUi then
 * reads the tracker and session afresh and sets marks, enabling and the count pane. The
 * constructor makes session, statistics and table; Create must follow, as it makes the bars and
 * installs the application's event filter. Chart windows and the frame's manual are made at first
 * request, and settings and places go to the user store.
 */
#include "main_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>
#include <map>

#include "chart_module.h"
#include "chart_window_place.h"
#include "frame_status_bar.h"
#include "log_file.h"
#include "manual_window.h"
#include "qt_translations.h"
#include "safe_format.h"
#include "stop_rules.h"
#include "text_numbers.h"
#include "ui_ids.h"
#include "user_store.h"
#include "window_placement.h"

namespace vellantorium {

namespace {

// CustomizeWindowHint turns off the default title bar buttons, so just the hints listed here
// appear. There is no maximize button, in keeping with the fixed size FitToTable sets.
constexpr Qt::WindowFlags kFrameFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                        Qt::WindowCloseButtonHint;

// The store's names for the two chart windows' places. Reading in PlaceChartWindow and writing in
// StoreChartWindows and eventFilter must use the same name, or a stored place is no longer found.
constexpr char kStatsPlace[] = "StatisticsWindow";
constexpr char kBacktestPlace[] = "BacktestWindow";

// An id is a look only if the command table ties it to Command::Look. A stored number that is none
// falls back to kDefaultLook in the constructor, and OnWindowCommand ignores such an id.
bool IsLook(int id) {
    const CommandEntry* entry = CommandOfMenuId(id);
    return entry != nullptr && entry->command == Command::Look;
}

}  // namespace

// playStats_ is built from session_'s tracker, so session_ must stay declared before it in the
// class: members are initialised in the order of declaration.
MainWindow::MainWindow(const Context& context)
    : QMainWindow(nullptr, kFrameFlags),
      context_(context),
      session_(std::make_unique<TableBinding>(context.services, nullptr)),
      playStats_(std::make_unique<PlayStats>(session_->tracker())) {
    // Heard before the table window hears it: the menu and the panes show a
    // limit before the window's box about it.
    TableNotifier& notifier = session_->notifier();
    connect(&notifier, &TableNotifier::changed, this, &MainWindow::OnSessionChanged);
    connect(&notifier, &TableNotifier::windowCommand, this, &MainWindow::OnWindowCommand);
    table_ = new TableWindow(context.services, *session_, this);
    UserStore& store = context_.store;
    const int look = store.ReadInt(kWorkspaceSection, "ApplicationLook", kDefaultLook);
    // appLook is a reference, so this sets the application's own value, not a copy in the frame.
    context_.appLook = IsLook(look) ? look : kDefaultLook;
    statusBarVisible_ = store.ReadInt(kWorkspaceSection, "ShowStatusBar", 1) != 0 ? 1 : 0;
    // Written back at once, so that the store holds 0 or 1: a stored 7 is read as visible and
    // becomes 1.
    store.WriteInt(kWorkspaceSection, "ShowStatusBar", statusBarVisible_);
    // Always the program's own icon, whatever language comes later.
    setWindowIcon(context_.services.resources.Builtin().Icon(kAppIconId));
    // Hidden explicitly, since Qt otherwise shows a child along with its parent. From here on the
    // table appears only by its own show(), which is why the methods below call it beside the
    // frame's.
    table_->hide();
    table_->installEventFilter(this);
    // Typing shows in the status bar while there is any; empty text clears it. The bar is null
    // until Create, hence the test.
    connect(table_, &TableWindow::typingChanged, this, [this](const QString& text) {
        if (statusBar_ == nullptr) return;
        if (text.isEmpty()) {
            statusBar_->clearMessage();
        } else {
            statusBar_->showMessage(text);
        }
    });
}

MainWindow::~MainWindow() {
    // Off first, so that events sent while the table window goes no longer reach eventFilter by
    // way of the application.
    qApp->removeEventFilter(this);
    // The table window goes before the session it was handed.
    delete table_;
    table_ = nullptr;
}

// The menu comes before the status bar, so the UpdateCommandUi that ends ResetMenuBar sets the
// marks and stops at the missing bar. ApplyLook runs it again near the end and fills in the count.
void MainWindow::Create() {
    const ActiveResources& resources = context_.services.resources;
    // Style and colours before the windows are made, so that each is polished
    // once; ApplyLook below then finds them in place.
    looks_.Apply(context_.appLook);
    setWindowIcon(resources.Builtin().Icon(kAppIconId));
    setWindowTitle(resources.QText(kTitleTextId));
    // ManualChapterOf climbs the parents, so a widget inside the frame that names no chapter, nor
    // has a nearer parent that does, opens the manual here.
    setProperty(kManualChapterProperty, QStringLiteral("entry"));
    ResetMenuBar();
    statusBar_ = new FrameStatusBar(resources, this);
    setStatusBar(statusBar_);
    statusBar_->setVisible(statusBarVisible_ != 0);
    CreateTableWindow();
    ApplyLook(context_.appLook);
    // The lock keys change with any key, in any window of the program.
    qApp->installEventFilter(this);
}

void MainWindow::CreateTableWindow() {
    // Without a template the layout rectangle set earlier stays as it is.
    if (const auto dialog = context_.services.resources.Active().Template(kTableTemplateId)) {
        table_->SetLayoutRect({dialog->x, dialog->y, dialog->width, dialog->height});
    }
    table_->MakeFromTemplate();
    // After a language change the same table object is still the central widget, with just its
    // inner window made again.
    if (centralWidget() != table_) setCentralWidget(table_);
    // Standard buttons and file dialogs speak the program's language, not the system's.
    InstallQtTranslations(*qApp, TextLocale(context_.services.resources));
    // The chart windows live through a language change and must be told of it. The manual needs no
    // call: ShowChapter compares languages each time it is asked.
    if (statsWindow_ != nullptr) statsWindow_->Retranslate();
    if (backtestWindow_ != nullptr) backtestWindow_->Retranslate();
    SyncStatistics(PlayStats::Command::Other);
}

// Returns null only after the user has been told what is missing, so callers just return. Their
// window pointer stays null, and the next request tries again.
ChartWindows* MainWindow::ChartWindowsOrSay() {
    QString missing;
    ChartWindows* windows = ChartModule::Windows(missing);
    if (windows == nullptr) {
        // The table goes on without the chart windows.
        const ActiveResources& resources = context_.services.resources;
        context_.services.messages.Inform(this, resources.QText(kAppTitleTextId),
                                          resources.QText(kChartModuleMissingTextId).arg(missing));
    }
    return windows;
}

void MainWindow::ShowStatistics() {
    if (statsWindow_ == nullptr) {
        ChartWindows* windows = ChartWindowsOrSay();
        if (windows == nullptr) return;
        // The log service is handed over as an interface; only a real LogFile can tell its path.
        // With any other kind the window gets log.txt, relative to the working directory.
        std::filesystem::path logPath = "log.txt";
        if (const auto* file = dynamic_cast<const LogFile*>(&context_.services.logFile)) logPath = file->Path();
        statsWindow_ = windows->MakeStatsWindow(*playStats_, context_.services.resources, logPath, this);
        // Placed before it is shown, so that it does not appear elsewhere and jump. This also
        // installs the filter that stores its place when it hides.
        PlaceChartWindow(*statsWindow_, kStatsPlace);
    }
    statsWindow_->show();
    // show() does nothing to a window already visible; raise() brings it up from behind the
    // others.
    statsWindow_->raise();
}

void MainWindow::ShowBacktest() {
    if (backtestWindow_ == nullptr) {
        ChartWindows* windows = ChartWindowsOrSay();
        if (windows == nullptr) return;
        std::filesystem::path logPath = "log.txt";
        if (const auto* file = dynamic_cast<const LogFile*>(&context_.services.logFile)) logPath = file->Path();
        backtestWindow_ =
            windows->MakeBacktestWindow(context_.services.resources, context_.services.configFiles, logPath, this);
        PlaceChartWindow(*backtestWindow_, kBacktestPlace);
    }
    backtestWindow_->show();
    backtestWindow_->raise();
}

void MainWindow::ShowManual() {
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* front = modal != nullptr ? modal : QApplication::activeWindow();
    // Read before a manual is shown: that activates the manual, whose own chapter would then be
    // found instead.
    const QString chapter = ManualChapterOf(front != nullptr ? front : this);
    if (modal != nullptr) {
        // Each request over a dialog makes another manual, owned by the dialog and deleted on
        // close. manualWindow_ is left alone.
        auto* manual = new ManualWindow(context_.services.resources, modal);
        manual->setAttribute(Qt::WA_DeleteOnClose);
        manual->ShowChapter(chapter);
        return;
    }
    if (manualWindow_ == nullptr) {
        manualWindow_ = new ManualWindow(context_.services.resources, this);
        // Only a newly made manual is placed, clear of the visible chart windows. Later requests
        // leave it where the user moved it.
        std::vector<QRect> others;
        for (const ChartWindow* other : {statsWindow_, backtestWindow_}) {
            if (other != nullptr && other->isVisible()) others.push_back(other->frameGeometry());
        }
        const QScreen* shown = screen();
        if (shown != nullptr) {
            // The 360 by 300 stands where PlaceChartWindow passes a chart window's minimum size
            // hint.
            const QRect place = ChartWindowPlace(frameGeometry(), manualWindow_->size(), QSize(360, 300), others,
                                                 shown->availableGeometry());
            manualWindow_->resize(place.size());
            manualWindow_->move(place.topLeft());
        }
    }
    manualWindow_->ShowChapter(chapter);
}

void MainWindow::PlaceChartWindow(ChartWindow& window, const char* name) {
    // Installed before the early returns below, so that hiding the window stores its place
    // whichever way it was placed.
    window.installEventFilter(this);
    std::vector<QRect> screens;
    // The primary screen goes first, as front() is the fallback here and in VisiblePosition. It
    // comes again in the loop, which changes nothing because the first match wins.
    if (QScreen* primary = QGuiApplication::primaryScreen()) screens.push_back(primary->availableGeometry());
    for (QScreen* each : QGuiApplication::screens()) screens.push_back(each->availableGeometry());
    if (screens.empty()) return;
    // Where the player left it, kept on a screen.
    if (const auto stored = StoredChartWindow(context_.store, name)) {
        // Cut to the primary screen first, then widened to the minimum, which has the last word.
        // On a 1920 by 1040 screen a stored 3000 by 800 becomes 1920 by 800; with a minimum of 400
        // by 300 a stored 200 by 100 becomes 400 by 300. The resize precedes the move, which
        // clamps by the new size.
        window.resize(stored->size().boundedTo(screens.front().size()).expandedTo(window.minimumSizeHint()));
        window.move(VisiblePosition(stored->topLeft(), window.size(), screens));
        return;
    }
    // Its least size as it will be shown: styled and laid out.
    window.ensurePolished();
    if (QLayout* layout = window.layout()) layout->activate();
    const QScreen* shown = screen();
    const QRect room = shown != nullptr ? shown->availableGeometry() : screens.front();
    std::vector<QRect> others;
    for (const ChartWindow* other : {statsWindow_, backtestWindow_}) {
        if (other != nullptr && other != &window && other->isVisible()) others.push_back(other->frameGeometry());
    }
    const QRect place = ChartWindowPlace(frameGeometry(), window.size(), window.minimumSizeHint(), others, room);
    window.resize(place.size());
    window.move(place.topLeft());
}

// Only windows still open when the frame closes are written here; one closed earlier was stored by
// eventFilter as it hid.
void MainWindow::StoreChartWindows() {
    if (statsWindow_ != nullptr && statsWindow_->isVisible()) {
        // pos() counts the window's frame and size() does not, which matches the move() and
        // resize() that restore them.
        StoreChartWindow(context_.store, kStatsPlace, QRect(statsWindow_->pos(), statsWindow_->size()));
    }
    if (backtestWindow_ != nullptr && backtestWindow_->isVisible()) {
        StoreChartWindow(context_.store, kBacktestPlace, QRect(backtestWindow_->pos(), backtestWindow_->size()));
    }
}

void MainWindow::SyncStatistics(PlayStats::Command command) {
    if (playStats_ == nullptr) return;
    // The statistics are kept up even before their window exists; only the redraw depends on the
    // window.
    const PlayStats::Change change = playStats_->Sync(session_->tracker(), command);
    if (change == PlayStats::Change::None || statsWindow_ == nullptr) return;
    if (command == PlayStats::Command::Other) {
        // Seen from the table's paint: the window is redrawn after it, not inside it.
        QMetaObject::invokeMethod(
            statsWindow_, [window = statsWindow_] { window->Refresh(); }, Qt::QueuedConnection);
    } else {
        statsWindow_->Refresh();
    }
}

void MainWindow::ResetMenuBar() {
    const ActiveResources& resources = context_.services.resources;
    auto* bar = new QMenuBar(this);
    setMenuBar(bar);  // the old bar goes with its menus and actions
    // A pack without a readable menu gets the built-in one (its fallback).
    const auto menu = resources.Active().Menu(kMenuId);
    if (menu) menu_.Build(*bar, *menu, resources, MenuFont());

    // One exclusive group for each group number in the command table. ExclusiveOptional lets a
    // click on the marked item unmark it; OnCommand ends in UpdateCommandUi, which sets the marks
    // from the real state again. The groups are the bar's children and go with it.
    std::map<int, QActionGroup*> groups;
    for (const auto& [id, action] : menu_.Actions()) {
        // Copied because a lambda cannot capture a structured binding before C++20.
        const int menuId = id;
        const CommandEntry* entry = CommandOfMenuId(id);
        if (entry != nullptr && entry->mark == CommandMark::OneOf) {
            QActionGroup*& group = groups[entry->group];
            if (group == nullptr) {
                group = new QActionGroup(bar);
                group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            }
            action->setActionGroup(group);
        }
        action->setCheckable(entry != nullptr && entry->mark != CommandMark::None);
        // Function key 4 gives Qt::Key_F1 + 4 - 1, which is F4; 0 means the item has no key.
        if (entry != nullptr && entry->functionKey > 0) {
            // Shown in the menu, and taken in any window of the program.
            action->setShortcut(QKeySequence(Qt::Key_F1 + entry->functionKey - 1));
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
        // triggered, not toggled: UpdateCommandUi checks and unchecks items itself and must not
        // run their commands by doing so.
        connect(action, &QAction::triggered, this, [this, menuId] { OnCommand(menuId); });
    }
    // Brought up to date at each opening too, for state that changed without a signal to the
    // frame.
    for (QMenu* popup : bar->findChildren<QMenu*>()) {
        connect(popup, &QMenu::aboutToShow, this, &MainWindow::UpdateCommandUi);
    }
    UpdateCommandUi();
}

// Works from the current state alone and remembers nothing between calls, so it can be run after
// any change and as often as needed.
void MainWindow::UpdateCommandUi() {
    if (menuBar() == nullptr) return;
    const Tracker& tracker = session_->tracker();
    // An active menu may lack an item; its mark is then skipped.
    const auto mark = [this](int id, bool on) {
        if (QAction* action = menu_.Action(id)) action->setChecked(on);
    };
    mark(kStatusBarCommand, statusBarVisible_ != 0);
    mark(kTopMostCommand, topMost_ != 0);
    for (int id = kFirstLookCommand; id <= kLastLookCommand; ++id) mark(id, id == context_.appLook);
    mark(kAlwaysMaxBetsOffCommand, tracker.alwaysMaxBets == 0);
    mark(kAlwaysMaxBetsOnCommand, tracker.alwaysMaxBets != 0);
    mark(kAsyncResetCommand, tracker.asyncReset != 0);
    mark(kRepeatLastCommand, tracker.repeatLast != 0);
    mark(kMonitorCommand, tracker.monitorMode != 0);
    if (QAction* undo = menu_.Action(kUndoCommand)) undo->setEnabled(tracker.undoUnavailable == 0);
    if (QAction* bets = menu_.Action(kShowBetsCommand)) {
        // The text names what choosing the item will do: hide while the bets are shown, show while
        // they are hidden.
        bets->setText(context_.services.resources.QText(tracker.showBets != 0 ? kHideBetsTextId : kShowBetsTextId));
    }
    // After a limit only resuming bets again: the bets and monitor mode wait for it.
    const TableSession& table = session_->session();
    const bool held = table.BetsHeld();
    const auto enable = [this](int id, bool on) {
        if (QAction* action = menu_.Action(id)) action->setEnabled(on);
    };
    enable(kResumeCommand, held);
    enable(kShowBetsCommand, !held);
    enable(kMonitorCommand, !held);
    if (statusBar_ == nullptr) return;
    if (held) {
        const StopRules& stops = table.stops();
        const ActiveResources& resources = context_.services.resources;
        // The rule texts must lie in the order of StopRuleIndex without gaps: index 2 reads text
        // kFirstRuleTextId + 2. The string is kept in a variable because the string_view below
        // only points into it.
        const std::string rule = resources.Text(kFirstRuleTextId + StopRuleIndex(stops.Reached()));
        statusBar_->ShowCount(tracker.spinCount, QString::fromStdString(SafeFormat(
                                                     resources.Text(kHeldTextId),
                                                     {std::string_view(rule), static_cast<int>(stops.ReachedSpin())})));
    } else {
        statusBar_->ShowCount(tracker.spinCount);
    }
}

void MainWindow::OnCommand(int id) {
    const CommandEntry* entry = CommandOfMenuId(id);
    if (entry == nullptr) return;
    // The id goes along with the command because all looks share Command::Look, and only the id
    // tells which one was chosen.
    session_->notifier().Run(entry->command, id);
    // The frame may be closing: the exit leaves its bars alone.
    if (entry->command != Command::Exit) FinishCommand();
}

void MainWindow::OnWindowCommand(Command command, int menuId) {
    switch (command) {
        case Command::Exit:
            close();
            break;
        case Command::Language:
            // An empty std::function throws when called, hence the test.
            if (context_.switchLanguage) context_.switchLanguage();
            break;
        case Command::Look:
            if (IsLook(menuId)) ApplyLook(menuId);
            break;
        case Command::StatusBar:
            ToggleStatusBar();
            break;
        case Command::TopMost:
            ToggleTopMost();
            break;
        case Command::Statistics:
            ShowStatistics();
            break;
        case Command::Backtest:
            ShowBacktest();
            break;
        case Command::Manual:
            ShowManual();
            break;
        default:
            break;  // the table window's dialogs
    }
}

// Statistics first, then menu and panes. Spin, undo and reset each pass their own kind to Sync;
// other changes leave the statistics alone here.
void MainWindow::OnSessionChanged(TableChange change) {
    switch (change) {
        case TableChange::Spin:
            SyncStatistics(PlayStats::Command::Spin);
            break;
        case TableChange::Undo:
            SyncStatistics(PlayStats::Command::Undo);
            break;
        case TableChange::Reset:
            SyncStatistics(PlayStats::Command::Reset);
            break;
        default:
            break;  // the status bar and the menu tell of held bets until the player resumes
    }
    UpdateCommandUi();
}

void MainWindow::FinishCommand() {
    // The prompt of the item just chosen goes: the pane is idle again, in the
    // language now active.
    if (statusBar_ != nullptr) statusBar_->clearMessage();
    UpdateCommandUi();
}

void MainWindow::ApplyLook(int id) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Set before UpdateCommandUi, which marks the look whose id equals appLook.
    context_.appLook = id;
    looks_.Apply(id);
    context_.store.WriteInt(kWorkspaceSection, "ApplicationLook", id);
    context_.store.Flush();
    UpdateCommandUi();
    update();
    QApplication::restoreOverrideCursor();
}

void MainWindow::ToggleStatusBar() {
    statusBarVisible_ = statusBarVisible_ != 0 ? 0 : 1;
    context_.store.WriteInt(kWorkspaceSection, "ShowStatusBar", statusBarVisible_);
    context_.store.Flush();
    // Remembered because a frame that was hidden must stay hidden after the change of size.
    const bool shown = isVisible();
    table_->hide();
    hide();
    // Before FitToTable, which counts the bar's height only when the bar is not hidden.
    statusBar_->setVisible(statusBarVisible_ != 0);
    FitToTable();
    if (shown) show();
    table_->show();
}

void MainWindow::ToggleTopMost() {
    topMost_ = topMost_ != 0 ? 0 : 1;
    // Both are read before setWindowFlag, which hides the window, so that it can be shown again in
    // the same place.
    const bool shown = isVisible();
    const QPoint place = pos();
    // A new flag on a shown window takes a new native window, shown again in place.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, topMost_ != 0);
    if (shown) {
        move(place);
        show();
    }
    // Cleared again, so that only this showing leaves the focus where it was; later ones activate
    // the window as usual.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

// The position is clamped by size(), so the frame must have its fixed size from FitToTable before
// this runs. With no usable stored position the window is not moved.
void MainWindow::RestorePlacement() {
    const auto stored = StoredPosition(context_.store);
    if (!stored) return;
    std::vector<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen()) screens.push_back(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->availableGeometry());
    move(VisiblePosition(*stored, size(), screens));
}

void MainWindow::FitToTable() {
    const QSize table = table_->sizeHint();
    // The bars' heights as the layout will give them: before the frame is
    // shown their geometry is not laid out yet.
    int above = 0;
    int below = 0;
    // isHidden, not isVisible: before the frame is shown its children are not visible, yet a bar
    // not hidden will take up room. The menu's height is asked for the table's width, as a narrow
    // menu bar wraps into more rows. A 600 by 400 table with bars of 22 and 20 gives a frame of
    // 600 by 442.
    if (QWidget* bar = menuWidget(); bar != nullptr && !bar->isHidden()) {
        above = bar->hasHeightForWidth() ? bar->heightForWidth(table.width()) : bar->sizeHint().height();
    }
    if (statusBar_ != nullptr && !statusBar_->isHidden()) below = statusBar_->sizeHint().height();
    table_->setGeometry(0, 0, table.width(), table.height());
    setFixedSize(table.width(), table.height() + above + below);
}

void MainWindow::ShowWithTable() {
    show();
    table_->show();
    repaint();
}

void MainWindow::ChangeLanguage(const std::function<void()>& switchResources) {
    const bool shown = isVisible();
    hide();
    // The old table window is taken down while the resources it was made from are still active;
    // only then are they switched. The table object and the session stay, so the tracker lives on.
    table_->OnDestroy();
    table_->hide();
    switchResources();
    ResetMenuBar();
    CreateTableWindow();
    if (shown) show();
    table_->show();
    UpdateCommandUi();
}

// Hears the whole program through the application, and the table and chart windows through filters
// of their own as well. One event can therefore arrive twice, and each branch must bear repeating.
// Only F1 over a modal dialog is consumed; everything else passes on.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide && (watched == statsWindow_ || watched == backtestWindow_)) {
        // Closed: its place and size for the next time.
        auto* window = static_cast<QWidget*>(watched);
        StoreChartWindow(context_.store, watched == statsWindow_ ? kStatsPlace : kBacktestPlace,
                         QRect(window->pos(), window->size()));
    } else if (watched == table_ && type == QEvent::Paint) {
        SyncStatistics(PlayStats::Command::Other);  // a category switched on joins the statistics
    } else if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
               QApplication::activeModalWidget() != nullptr) {
        // A modal dialog blocks the menu's F1; the dialog's chapter all the same.
        ShowManual();
        return true;
    } else if ((type == QEvent::KeyRelease || type == QEvent::WindowActivate) && statusBar_ != nullptr) {
        statusBar_->RefreshLocks();  // the lock keys change with any key, in any window of the program
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The teardown and the storing run once; a further close event is just accepted. The flush
    // comes last and covers the chart windows' places and the frame's together.
    if (!closed_) {
        closed_ = true;
        table_->ReleaseTableResources();
        table_->OnDestroy();
        StoreChartWindows();
        StorePlacement(context_.store, pos());
        context_.store.Flush();
    }
    event->accept();
}

}  // namespace vellantorium
