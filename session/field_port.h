#pragma once

#include <string>
#include <string_view>

namespace vellantorium {

// The three edit boxes of the table window, by their control ids.
enum class Field : int {
    Recent = 1001,  // "Числа", read-only
    Score = 1002,   // "Счет", read-only
    Chip = 1003,    // "Фишка"
};

// The window's edit boxes; the replay tool keeps them as strings.
class FieldPort {
public:
    virtual ~FieldPort() = default;
    virtual std::string Text(Field field) const = 0;
    virtual void SetText(Field field, std::string_view text) = 0;
    // "Введите число." with the focus and the selection on the field.
    virtual void ReportNotANumber(Field field) = 0;
};

}  // namespace vellantorium
