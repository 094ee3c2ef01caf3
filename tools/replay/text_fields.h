#pragma once

#include <array>
#include <ostream>
#include <string>

#include "field_port.h"

namespace vellantorium {

// The table window's three edit boxes as strings. Where the window would show
// its message box, the message goes to the output as a JSON line.
class TextFields final : public FieldPort {
public:
    TextFields(std::ostream& out, std::string notANumberMessage);

    std::string Text(Field field) const override { return texts_[Slot(field)]; }
    void SetText(Field field, std::string_view text) override { texts_[Slot(field)].assign(text); }
    void ReportNotANumber(Field field) override;

private:
    static std::size_t Slot(Field field) { return static_cast<std::size_t>(static_cast<int>(field) - 1001); }

    std::ostream& out_;
    std::string messageLine_;
    std::array<std::string, 3> texts_;
};

}  // namespace vellantorium
