/*
 * Builds the not-a-number message once as a JSON line and writes that same line whichever field is
 * wrong.
 */
#include "text_fields.h"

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

}  // namespace vellantorium
