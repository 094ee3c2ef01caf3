#pragma once

#include <QPointer>
#include <array>
#include <string>
#include <string_view>

#include "active_resources.h"
#include "field_port.h"
#include "message_boxes.h"

class QLineEdit;
class QWidget;

namespace vellantorium {

// The three edit boxes of the table window as the session sees them.
class FieldEdits final : public FieldPort {
public:
    FieldEdits(const ActiveResources& resources, MessageBoxes& messages) : resources_(resources), messages_(messages) {}
    // The window the message box stands over; none until the window is made.
    void Bind(QWidget& window) { window_ = &window; }

    // The boxes of the current window; null until it is made.
    void SetEdit(Field field, QLineEdit* edit);
    QLineEdit* Edit(Field field) const;

    std::string Text(Field field) const override;
    void SetText(Field field, std::string_view text) override;
    void ReportNotANumber(Field field) override;

private:
    static std::size_t Slot(Field field);

    QWidget* window_ = nullptr;
    const ActiveResources& resources_;
    MessageBoxes& messages_;
    std::array<QPointer<QLineEdit>, 3> edits_;
};

}  // namespace vellantorium
