#pragma once

#include <QStatusBar>

class QLabel;

namespace vellantorium {

class ActiveResources;

// The frame's status bar: the message pane ("Готово" when idle, a menu item's
// prompt while it is highlighted), the spin count, and CAP, NUM and SCRL.
class FrameStatusBar final : public QStatusBar {
public:
    FrameStatusBar(const ActiveResources& resources, QWidget* parent);

    // The texts of the active language with the count and the lock states now.
    void Refresh(int spinCount);
    // Only the idle text and the count: what a change of the session moves.
    // A text given replaces the idle one while the session needs it told.
    void ShowCount(int spinCount, const QString& idleText = {});
    // Only CAP, NUM and SCRL: asks the display, so only on key events.
    void RefreshLocks();

    // What the message pane shows now.
    QString MessageText() const;
    QString CountText() const;
    QString LockText(int pane) const;  // 2 to 4

private:
    const ActiveResources& resources_;
    QLabel* ready_;
    QLabel* count_;
    QLabel* caps_;
    QLabel* num_;
    QLabel* scroll_;
    QString idleText_;
};

}  // namespace vellantorium
