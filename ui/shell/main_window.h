#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "application_looks.h"
#include "chart_windows.h"
#include "frame_menu.h"
#include "play_stats.h"
#include "table_window.h"

namespace vellantorium {

class ChartWindow;
class ManualWindow;
class FrameStatusBar;
class UserStore;

// MainWindow, the main window: the one top-level window, owner of the menu
// bar of menu 128, the table window as its
// main pane, the status bar with the spin count, the visual styles and the
// always-on-top state. Its size is fixed and fits the table window.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    struct Context {
        TableWindow::Services services;
        UserStore& store;
        int& appLook;                          // the application's, stored as "ApplicationLook"
        std::function<void()> switchLanguage;  // "To English"
    };

    // Reads "ApplicationLook" and "ShowStatusBar", and writes the latter back.
    explicit MainWindow(const Context& context);
    ~MainWindow() override;

    // The window's creation: icon, title, menu bar, status bar, table window, style.
    void Create();
    // Template 102 of the active resources gives the table window's place and
    // fields; the window is made from it.
    void CreateTableWindow();
    // Menu 128 of the active resources, with every mark and enabling brought up to date.
    void ResetMenuBar();
    void ApplyLook(int id);
    void ToggleStatusBar();
    void ToggleTopMost();
    // The place of the last close, kept on a visible screen.
    void RestorePlacement();
    // The frame's fixed size: the table window's own with the bars shown.
    void FitToTable();
    // Shown with its table window, and painted at once.
    void ShowWithTable();
    // The language switched (by switchResources) under a hidden frame: the
    // table window made again and the menu of the new language.
    void ChangeLanguage(const std::function<void()>& switchResources);
    // Runs a command of menu 128 by its id, as choosing it does: through the
    // session's notifier, where the keys run theirs too.
    void OnCommand(int id);
    // The update handlers: marks, enabling, the stake item's text, the panes.
    void UpdateCommandUi();

    TableWindow& table() { return *table_; }
    // The session the frame owns and hands to the table window.
    TableBinding& session() { return *session_; }
    FrameStatusBar& frameStatusBar() { return *statusBar_; }
    QAction* CommandAction(int id) const { return menu_.Action(id); }
    bool statusBarVisible() const { return statusBarVisible_ != 0; }
    bool topMost() const { return topMost_ != 0; }
    int shownLook() const { return looks_.Shown(); }
    // The statistics window, made when first opened (null before), and what it
    // shows, kept from the start.
    void ShowStatistics();
    ChartWindow* statsWindow() const { return statsWindow_; }
    const PlayStats& playStats() const { return *playStats_; }
    // The backtest window, made when first opened (null before); F4.
    void ShowBacktest();
    ChartWindow* backtestWindow() const { return backtestWindow_; }
    // The manual at the chapter of the window in front (F1); over a modal
    // dialog, a manual of the dialog's own, which the dialog does not block.
    void ShowManual();
    ManualWindow* manualWindow() const { return manualWindow_; }
    int useEnglish = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The frame's own commands, handed on by the notifier.
    void OnWindowCommand(Command command, int menuId);
    // Marks, enabling and panes follow the session here, not the paints.
    void OnSessionChanged(TableChange change);
    void FinishCommand();
    void SyncStatistics(PlayStats::Command command);
    // A chart window's first place: as stored, else clear of the table and the other.
    void PlaceChartWindow(ChartWindow& window, const char* name);
    void StoreChartWindows();

    Context context_;
    std::unique_ptr<TableBinding> session_;  // outlives the table window
    std::unique_ptr<PlayStats> playStats_;
    TableWindow* table_ = nullptr;  // the frame's child; its window part comes and goes
    FrameStatusBar* statusBar_ = nullptr;
    FrameMenu menu_;
    ApplicationLooks looks_;
    int topMost_ = 0;
    int statusBarVisible_ = 1;
    bool closed_ = false;
    ChartWindows* ChartWindowsOrSay();

    ChartWindow* statsWindow_ = nullptr;     // a child window of the frame
    ChartWindow* backtestWindow_ = nullptr;  // a child window of the frame
    ManualWindow* manualWindow_ = nullptr;  // a child window of the frame
};

}  // namespace vellantorium
