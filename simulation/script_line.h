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

// ParseScriptLine without its short way for the lines of a spin.
ScriptCommand ParseScriptLineInFull(std::string_view line);

// One line of a script, without its line feed. Blanks around the command do
// not count; lines that begin with # are comments.
inline ScriptCommand ParseScriptLine(std::string_view line) {
    // A spin of one or two digits alone on its line, by far the commonest line.
    if (line.size() == 1 || line.size() == 2) {
        const auto first = static_cast<unsigned>(line[0] - '0');
        const auto second = line.size() == 2 ? static_cast<unsigned>(line[1] - '0') : 0u;
        const unsigned number = line.size() == 2 ? first * 10 + second : first;
        if (first <= 9 && second <= 9 && number <= 36) {
            ScriptCommand command;
            command.kind = ScriptCommandKind::Number;
            command.number = static_cast<int>(number);
            return command;
        }
    }
    return ParseScriptLineInFull(line);
}

// A spin number as the script and the spins files write it: digits only,
// 0 to 36.
bool ParseSpinNumber(std::string_view token, int& number);

}  // namespace vellantorium
