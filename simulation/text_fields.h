#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "field_port.h"

namespace vellantorium {

// The table window's three edit boxes as strings. Where the window would show
// its message box, the message goes to the output as a JSON line. A number is
// kept as it is and written out only when its text is asked for: most spins
// of a long run are never shown.
class TextFields final : public FieldPort {
public:
    TextFields(std::ostream& out, std::string notANumberMessage);

    std::string Text(Field field) const override { return Shown(field); }
    void SetText(Field field, std::string_view text) override {
        Box& box = boxes_[Slot(field)];
        // Resized, then written over: cheaper than assigning. Nothing outside
        // reaches the text to hand a piece of it back.
        box.text.resize(text.size());
        std::char_traits<char>::move(box.text.data(), text.data(), text.size());
        box.pending = false;
        Changed(field);
    }
    void ReportNotANumber(Field field) override;

    void SetNumber(Field field, float value) override {
        Box& box = boxes_[Slot(field)];
        box.number = value;
        box.pending = true;
        Changed(field);
    }
    bool Shows(Field field, std::string_view text) const override {
        const Box& box = boxes_[Slot(field)];
        return box.pending ? Shown(field) == text : box.text == text;
    }

private:
    struct Box {
        std::string text;
        float number = 0.0f;
        bool pending = false;  // the text is still to be written from the number
    };

    const std::string& Shown(Field field) const;

    std::ostream& out_;
    std::string messageLine_;
    mutable std::array<Box, 3> boxes_;
};

}  // namespace vellantorium
