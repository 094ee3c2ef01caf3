/*
 * Gives the session access to the edit boxes by field. A box that is not set or already destroyed
 * reads as empty text, and writing to it does nothing.
 */
#include "field_edits.h"

#include <QLineEdit>

#include "ui_ids.h"

namespace vellantorium {

// Counts from Field::Recent, which takes slot 0, so the fields must have consecutive values.
std::size_t FieldEdits::Slot(Field field) {
    return static_cast<std::size_t>(static_cast<int>(field) - static_cast<int>(Field::Recent));
}

void FieldEdits::SetEdit(Field field, QLineEdit* edit) {
    edits_[Slot(field)] = edit;
}

QLineEdit* FieldEdits::Edit(Field field) const {
    return edits_[Slot(field)];
}

std::string FieldEdits::Text(Field field) const {
    const QLineEdit* edit = Edit(field);
    return edit != nullptr ? edit->text().toStdString() : std::string();
}

void FieldEdits::SetText(Field field, std::string_view text) {
    if (QLineEdit* edit = Edit(field)) {
        edit->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
}

void FieldEdits::ReportNotANumber(Field field) {
    messages_.Inform(window_, resources_.QText(kAppTitleTextId), resources_.QText(kNotANumberTextId));
    // Focus is set after the message returns, so the player can type straight over the selected
    // text.
    if (QLineEdit* edit = Edit(field)) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
}

}  // namespace vellantorium
