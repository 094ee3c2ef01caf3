#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "field_text.h"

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
    // A revision of a port that cannot tell when a field changed.
    static constexpr std::uint64_t kUntracked = 0;

    virtual ~FieldPort() = default;
    virtual std::string Text(Field field) const = 0;
    virtual void SetText(Field field, std::string_view text) = 0;
    // "Введите число." with the focus and the selection on the field.
    virtual void ReportNotANumber(Field field) = 0;

    // A number in the fields' format; a port may keep the number and write
    // its text only when the text is asked for.
    virtual void SetNumber(Field field, float value) { SetText(field, FormatFieldNumber(value)); }
    // Whether the field shows exactly `text`.
    virtual bool Shows(Field field, std::string_view text) const { return Text(field) == text; }

    // Changes whenever the field's text may have changed, so that the session
    // can skip reading back what it wrote itself; kUntracked where the port
    // cannot tell, and the text is read every time.
    std::uint64_t Revision(Field field) const { return revisions_[Slot(field)]; }

protected:
    // A port that can tell calls this on every change of a field's text.
    void Changed(Field field) { ++revisions_[Slot(field)]; }
    static std::size_t Slot(Field field) { return static_cast<std::size_t>(static_cast<int>(field) - 1001); }

private:
    std::array<std::uint64_t, 3> revisions_{};
};

}  // namespace vellantorium
