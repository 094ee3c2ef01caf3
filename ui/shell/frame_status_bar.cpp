/*
 * Builds the status bar's panes and fills them from the active language's texts. The message pane
 * is an ordinary widget, which Qt hides while a temporary message shows; the count and lock panes
 * are permanent and stay visible. Nothing here updates itself: the owner calls Refresh, ShowCount
 * or RefreshLocks.
 */
#include "frame_status_bar.h"

#include <QLabel>

#include "active_resources.h"
#include "lock_keys.h"
#include "safe_format.h"
#include "ui_ids.h"

namespace vellantorium {

namespace {

QLabel* Pane(QStatusBar& bar, int width) {
    auto* label = new QLabel(&bar);
    label->setTextFormat(Qt::PlainText);  // the language's texts are data
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setFixedWidth(width);
    bar.addPermanentWidget(label);
    return label;
}

}  // namespace

FrameStatusBar::FrameStatusBar(const ActiveResources& resources, QWidget* parent)
    : QStatusBar(parent), resources_(resources), ready_(new QLabel(this)) {
    ready_->setTextFormat(Qt::PlainText);
    // Stretch 1 gives the message pane all the width the fixed panes leave.
    addWidget(ready_, 1);
    count_ = Pane(*this, 180);
    caps_ = Pane(*this, 30);
    num_ = Pane(*this, 30);
    scroll_ = Pane(*this, 50);
    setSizeGripEnabled(false);  // the frame has a fixed size
}

void FrameStatusBar::Refresh(int spinCount) {
    // Passes the stored idle text back in, so a refresh does not drop a text the session still
    // needs shown.
    ShowCount(spinCount, idleText_);
    RefreshLocks();
}

void FrameStatusBar::ShowCount(int spinCount, const QString& idleText) {
    idleText_ = idleText;
    ready_->setText(idleText.isEmpty() ? resources_.QText(kReadyTextId) : idleText);
    count_->setText(QString::fromStdString(SafeFormat(resources_.Text(kSpinCountTextId), {spinCount})));
}

void FrameStatusBar::RefreshLocks() {
    // When the states cannot be read, a default-constructed state is shown instead of the old
    // texts.
    const auto locks = ReadLockKeyStates().value_or(LockKeyStates{});
    caps_->setText(locks.capsLock ? resources_.QText(kCapsTextId) : QString());
    num_->setText(locks.numLock ? resources_.QText(kNumTextId) : QString());
    scroll_->setText(locks.scrollLock ? resources_.QText(kScrollTextId) : QString());
}

QString FrameStatusBar::MessageText() const {
    return currentMessage().isEmpty() ? ready_->text() : currentMessage();
}

QString FrameStatusBar::CountText() const {
    return count_->text();
}

// Panes are numbered in the order the constructor adds them, the message pane being 0; other
// numbers give an empty string.
QString FrameStatusBar::LockText(int pane) const {
    switch (pane) {
        case 2:
            return caps_->text();
        case 3:
            return num_->text();
        case 4:
            return scroll_->text();
        default:
            return {};
    }
}

}  // namespace vellantorium
