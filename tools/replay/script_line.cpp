/*
 * Parses one line of a replay script into a ScriptCommand. The trimmed line is tried as a number
 * first, then split into a first word and the rest, which are matched against the commands one
 * after another. Nothing is executed here, and errors come back as a command of kind Invalid.
 */
#include "script_line.h"

#include <array>
#include <utility>

#include "line_input.h"

namespace vellantorium {

namespace {

bool IsBlank(char c) {
    // The carriage return counts as blank so that scripts with CRLF line ends parse like the rest.
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

ScriptCommand Invalid(std::string error) {
    ScriptCommand command;
    command.kind = ScriptCommandKind::Invalid;
    command.error = std::move(error);
    return command;
}

std::string Quoted(std::string_view text) {
    return QuoteForMessage(text);
}

bool LooksLikeNumber(std::string_view text) {
    // A sign is let through so that "-5" is reported as a wrong number rather than an unknown
    // command; ParseSpinNumber itself takes no sign.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

ScriptCommand Run(Command command) {
    ScriptCommand line;
    line.kind = ScriptCommandKind::Run;
    line.command = command;
    return line;
}

// The script's names of the menu's commands.
constexpr std::array<std::pair<std::string_view, Command>, 7> kMenuCommands{{
    {"undo", Command::Undo},
    {"reset", Command::Reset},
    {"monitor", Command::Monitor},
    {"repeat", Command::RepeatLast},
    {"async", Command::AsyncReset},
    {"bets", Command::ShowBets},
    {"settings", Command::Settings},
}};

}  // namespace

bool ParseSpinNumber(std::string_view token, int& number) {
    if (token.empty()) return false;
    int value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        if (value > 36) return false;  // also keeps long tokens from overflowing
    }
    // Written on success alone, so a failed parse leaves the caller's number as it was. Leading
    // zeros are accepted: "007" gives 7.
    number = value;
    return true;
}

ScriptCommand ParseScriptLineInFull(std::string_view line) {
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#') return {};

    if (LooksLikeNumber(text)) {
        ScriptCommand command;
        if (!ParseSpinNumber(text, command.number)) return Invalid(Quoted(text) + " is not a number from 0 to 36");
        command.kind = ScriptCommandKind::Number;
        return command;
    }

    std::size_t wordEnd = 0;
    while (wordEnd < text.size() && !IsBlank(text[wordEnd])) ++wordEnd;
    const std::string_view word = text.substr(0, wordEnd);
    // The rest keeps the blank that ended the word; since the line is trimmed, a rest that is not
    // empty holds a real argument.
    const std::string_view rest = text.substr(wordEnd);

    if (word == "chip") {
        ScriptCommand command;
        command.kind = ScriptCommandKind::Chip;
        // With two blanks after "chip" and then a 5, the text is " 5".
        command.text = rest.empty() ? rest : rest.substr(1);  // everything after one blank
        return command;
    }
    if (word == "version") {
        const std::string_view argument = Trim(rest);
        if (argument == "1") return Run(Command::AlwaysMaxBetsOff);
        if (argument == "2") return Run(Command::AlwaysMaxBetsOn);
        return Invalid("\"version\" takes 1 or 2");
    }
    for (const auto& [name, menuCommand] : kMenuCommands) {
        if (word != name) continue;
        if (!rest.empty()) return Invalid(Quoted(name) + " takes nothing after it");
        return Run(menuCommand);
    }
    if (word == "dump") {
        if (!rest.empty()) return Invalid(Quoted(word) + " takes nothing after it");
        ScriptCommand command;
        command.kind = ScriptCommandKind::Dump;
        return command;
    }
    // Reached by a line such as "12 13": the blank keeps the whole text from looking like a
    // number, but its first word does.
    if (LooksLikeNumber(word)) return Invalid(Quoted(text) + " is not a number from 0 to 36");
    return Invalid("unknown command " + Quoted(word));
}

}  // namespace vellantorium
