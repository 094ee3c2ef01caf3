#pragma once

#include <string>
#include <string_view>

#include "command.h"

namespace vellantorium {

enum class ScriptCommandKind {
    Skip,  // empty line or comment
    Number,
    Chip,
    Run,  // a command of the menu
    Dump,
    Invalid,
};

struct ScriptCommand {
    ScriptCommandKind kind = ScriptCommandKind::Skip;
    int number = 0;                   // Number
    Command command = Command::Undo;  // Run
    std::string_view text;            // Chip: what is typed, a view into the line
    std::string error;                // Invalid: what is wrong
};

// One line of a script, without its line feed. Blanks around the command do
// not count; lines that begin with # are comments.
ScriptCommand ParseScriptLine(std::string_view line);

// A spin number as the script and the spins files write it: digits only,
// 0 to 36.
bool ParseSpinNumber(std::string_view token, int& number);

}  // namespace vellantorium
