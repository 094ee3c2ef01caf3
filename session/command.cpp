/*
 * Finds commands in kCommands by menu id, command, function key or script line, scanning from the
 * top and taking the first match.
 */
#include "command.h"

namespace vellantorium {

const CommandEntry* CommandOfMenuId(int menuId) {
    for (const CommandEntry& entry : kCommands) {
        // Both ends count, so every id of the styles' range gives the one Look entry.
        if (menuId >= entry.firstMenuId && menuId <= entry.lastMenuId) return &entry;
    }
    return nullptr;
}

const CommandEntry& EntryOf(Command command) {
    for (const CommandEntry& entry : kCommands) {
        if (entry.command == command) return entry;
    }
    return kCommands.front();  // unreachable: every command has its entry (checked in the tests)
}

std::optional<Command> CommandOfFunctionKey(int n) {
    // Entries without a key hold 0, so without this test n = 0 would find Exit, the first of them.
    if (n <= 0) return std::nullopt;
    for (const CommandEntry& entry : kCommands) {
        if (entry.functionKey == n) return entry.command;
    }
    return std::nullopt;
}

std::optional<Command> CommandOfScriptWord(std::string_view word, std::string_view argument) {
    if (word.empty()) return std::nullopt;
    for (const CommandEntry& entry : kCommands) {
        // Both parts must match: "version" with "2" finds AlwaysMaxBetsOn, while "version" alone
        // finds nothing although IsScriptWord accepts it.
        if (entry.scriptWord == word && entry.scriptArgument == argument) return entry.command;
    }
    return std::nullopt;
}

bool IsScriptWord(std::string_view word) {
    if (word.empty()) return false;
    for (const CommandEntry& entry : kCommands) {
        if (entry.scriptWord == word) return true;
    }
    return false;
}

}  // namespace vellantorium
