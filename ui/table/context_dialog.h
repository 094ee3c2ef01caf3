#pragma once

#include <QDialog>
#include <QPoint>

#include "active_resources.h"
#include "counter_rows.h"

class QShowEvent;
class QTreeWidget;

namespace vellantorium {

// CContextDialog, the counter pop-up: every bet that holds the right-clicked
// number with its
// absence counter. Made hidden with the table window and shown again for each
// right click; it carries a caption but no close button, since moving the
// pointer back onto the table closes it.
class CContextDialog final : public QDialog {
    Q_OBJECT

public:
    // From template 311 of the active language.
    CContextDialog(const ActiveResources& resources, QWidget* parent);

    // The click point in screen coordinates; from the showing on, the pop-up's
    // top-left corner.
    QPoint anchor;
    CounterRows rows;

    QTreeWidget& counterList() const { return *counterList_; }

protected:
    // Every showing, also one the system makes by itself, moves the pop-up 20
    // pixels left and up of the anchor and fills the list again.
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidget* counterList_ = nullptr;
};

}  // namespace vellantorium
