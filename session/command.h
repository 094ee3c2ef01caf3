#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "session_ids.h"

namespace vellantorium {

// Everything the player can ask of the program, however it is asked: a menu
// item, a key, or a line of a replay script.
enum class Command {
    Exit,
    StatusBar,
    Look,  // one of the visual styles, by its menu id
    Settings,
    TopMost,
    RepeatLast,
    AlwaysMaxBetsOff,
    AlwaysMaxBetsOn,
    Reset,
    Undo,
    ShowBets,
    AsyncReset,
    Monitor,
    Language,
    Statistics,
    Limits,
    Backtest,
    Resume,  // betting again after a limit
    PasteSpins,
    Manual,  // the manual, at the chapter of the window in front
    TableRules,
};

// How a command's menu item shows its state.
enum class CommandMark {
    None,
    Check,  // a mark of its own
    OneOf,  // one mark among the items of its group
};

// Who runs a command: the table's logic (the same for the window and the
// replay tool), or the window alone.
enum class CommandOwner { Session, Window };

struct CommandEntry {
    Command command;
    int firstMenuId;
    int lastMenuId;  // the styles share one command over a range of ids
    CommandMark mark;
    int group;        // the group of a OneOf mark
    int functionKey;  // F1 to F12 in the table window, 0 for none
    CommandOwner owner;
    // The line of a replay script that runs it: the word, then its argument
    // if it takes one; an empty word where no script runs it.
    std::string_view scriptWord;
    std::string_view scriptArgument;
};

// The one map between commands, menu ids, keys and the words of a replay
// script. A new window needs one entry here, its texts and its handler.
inline constexpr std::array kCommands{
    CommandEntry{Command::Exit, kExitCommand, kExitCommand, CommandMark::None, 0, 0, CommandOwner::Window, "", ""},
    CommandEntry{Command::StatusBar, kStatusBarCommand, kStatusBarCommand, CommandMark::Check, 0, 0,
                 CommandOwner::Window, "", ""},
    CommandEntry{Command::Look, kFirstLookCommand, kLastLookCommand, CommandMark::OneOf, 1, 0, CommandOwner::Window, "",
                 ""},
    CommandEntry{Command::Settings, kSettingsCommand, kSettingsCommand, CommandMark::None, 0, 0, CommandOwner::Window,
                 "settings", ""},
    CommandEntry{Command::TopMost, kTopMostCommand, kTopMostCommand, CommandMark::Check, 0, 0, CommandOwner::Window, "",
                 ""},
    CommandEntry{Command::RepeatLast, kRepeatLastCommand, kRepeatLastCommand, CommandMark::Check, 0, 0,
                 CommandOwner::Session, "repeat", ""},
    CommandEntry{Command::AlwaysMaxBetsOff, kAlwaysMaxBetsOffCommand, kAlwaysMaxBetsOffCommand, CommandMark::OneOf, 2,
                 0, CommandOwner::Session, "version", "1"},
    CommandEntry{Command::AlwaysMaxBetsOn, kAlwaysMaxBetsOnCommand, kAlwaysMaxBetsOnCommand, CommandMark::OneOf, 2, 0,
                 CommandOwner::Session, "version", "2"},
    CommandEntry{Command::Reset, kResetCommand, kResetCommand, CommandMark::None, 0, 0, CommandOwner::Session, "reset",
                 ""},
    CommandEntry{Command::Undo, kUndoCommand, kUndoCommand, CommandMark::None, 0, 0, CommandOwner::Session, "undo", ""},
    CommandEntry{Command::ShowBets, kShowBetsCommand, kShowBetsCommand, CommandMark::None, 0, 0, CommandOwner::Session,
                 "bets", ""},
    CommandEntry{Command::AsyncReset, kAsyncResetCommand, kAsyncResetCommand, CommandMark::Check, 0, 0,
                 CommandOwner::Session, "async", ""},
    CommandEntry{Command::Monitor, kMonitorCommand, kMonitorCommand, CommandMark::Check, 0, 0, CommandOwner::Session,
                 "monitor", ""},
    CommandEntry{Command::Language, kLanguageCommand, kLanguageCommand, CommandMark::None, 0, 0, CommandOwner::Window,
                 "", ""},
    CommandEntry{Command::Statistics, kStatisticsCommand, kStatisticsCommand, CommandMark::None, 0, 3,
                 CommandOwner::Window, "", ""},
    CommandEntry{Command::Limits, kLimitsCommand, kLimitsCommand, CommandMark::None, 0, 0, CommandOwner::Window, "",
                 ""},
    CommandEntry{Command::Backtest, kBacktestCommand, kBacktestCommand, CommandMark::None, 0, 4, CommandOwner::Window,
                 "", ""},
    CommandEntry{Command::Resume, kResumeCommand, kResumeCommand, CommandMark::None, 0, 0, CommandOwner::Session, "",
                 ""},
    CommandEntry{Command::PasteSpins, kPasteSpinsCommand, kPasteSpinsCommand, CommandMark::None, 0, 0,
                 CommandOwner::Window, "", ""},
    CommandEntry{Command::TableRules, kTableRulesCommand, kTableRulesCommand, CommandMark::None, 0, 0,
                 CommandOwner::Window, "", ""},
    CommandEntry{Command::Manual, kManualCommand, kManualCommand, CommandMark::None, 0, 1, CommandOwner::Window, "",
                 ""},
};

// The entry of a menu id; null for an id that no command has.
const CommandEntry* CommandOfMenuId(int menuId);
// The entry of a command (every command has one).
const CommandEntry& EntryOf(Command command);
// The command of function key n (F1 is 1); none when the key has no command.
std::optional<Command> CommandOfFunctionKey(int n);
// The command of a script's word and its argument ("" for none); none when
// no command has the two.
std::optional<Command> CommandOfScriptWord(std::string_view word, std::string_view argument);
// Whether some command's script line begins with word.
bool IsScriptWord(std::string_view word);

}  // namespace vellantorium
