/*
 * Builds the message's JSON line once, at construction, and turns a number put in a box into text
 * only on the first read, which caches it through the mutable boxes.
 */
#include "text_fields.h"

#include "field_text.h"
#include "json_text.h"

namespace vellantorium {

TextFields::TextFields(std::ostream& out, std::string notANumberMessage) : out_(out) {
    messageLine_ = "{\"message\":";
    AppendJsonString(messageLine_, notANumberMessage);
    messageLine_ += "}\n";
}

void TextFields::ReportNotANumber(Field) {
    out_ << messageLine_;
}

const std::string& TextFields::Shown(Field field) const {
    Box& box = boxes_[Slot(field)];
    if (box.pending) {
        box.text = FormatFieldNumber(box.number);
        box.pending = false;
    }
    return box.text;
}

}  // namespace vellantorium
