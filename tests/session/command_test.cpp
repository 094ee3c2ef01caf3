/*
 * Walks the command table entry by entry and checks that every way of naming a command leads back
 * to the same entry: menu id ranges, function keys and script words. The walking tests compare the
 * lookup functions with the table itself, so they cover new entries by themselves. The case lists
 * pin fixed ids, keys and words to commands, and so also catch a table that agrees with itself but
 * has changed its meaning.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "command.h"

namespace vellantorium {
namespace {

// The command table is the only map from menu ids and keys to commands: each
// command once, no id or key claimed twice, every id of a range found.
TEST(CommandTable, MapsEachCommandAndIdOnce) {
    std::set<Command> commands;
    std::set<int> keys;
    for (const CommandEntry& entry : kCommands) {
        EXPECT_TRUE(commands.insert(entry.command).second) << entry.firstMenuId;
        // Compares addresses: EntryOf must hand out the table's own entry, not an equal copy.
        EXPECT_EQ(&EntryOf(entry.command), &entry);
        // An inverted range would make the loop below run zero times and pass without looking up a
        // single id.
        ASSERT_LE(entry.firstMenuId, entry.lastMenuId);
        for (int id = entry.firstMenuId; id <= entry.lastMenuId; ++id) {
            const CommandEntry* found = CommandOfMenuId(id);
            ASSERT_NE(found, nullptr) << id;
            EXPECT_EQ(found, &entry) << id;  // no other range covers it
        }
        // Zero means the entry has no function key. Several entries may carry it, so it stays out
        // of the uniqueness check.
        if (entry.functionKey != 0) {
            EXPECT_TRUE(keys.insert(entry.functionKey).second) << entry.functionKey;
            EXPECT_EQ(CommandOfFunctionKey(entry.functionKey), entry.command);
        }
        // Compares two truths: an entry belongs to a group exactly when its mark is OneOf.
        EXPECT_EQ(entry.group != 0, entry.mark == CommandMark::OneOf) << entry.firstMenuId;
    }
    EXPECT_EQ(commands.size(), kCommands.size());
}

// An empty command means that the id must find no entry at all.
struct MenuIdCase {
    int menuId;
    std::optional<Command> command;
};

class MenuIds : public ::testing::TestWithParam<MenuIdCase> {};

TEST_P(MenuIds, NameTheirCommand) {
    const CommandEntry* entry = CommandOfMenuId(GetParam().menuId);
    if (!GetParam().command) {
        EXPECT_EQ(entry, nullptr);
        return;
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->command, *GetParam().command);
}

// The ids sit at the edges of ranges: 205 and 219 both give Look, while 204 and 220 on either side
// give nothing. 32778 and 32779 are neighbours that belong to different commands.
INSTANTIATE_TEST_SUITE_P(Menu128, MenuIds,
                         ::testing::Values(MenuIdCase{57665, Command::Exit}, MenuIdCase{204, std::nullopt},
                                           MenuIdCase{205, Command::Look}, MenuIdCase{219, Command::Look},
                                           MenuIdCase{220, std::nullopt}, MenuIdCase{32778, Command::AlwaysMaxBetsOff},
                                           MenuIdCase{32779, Command::AlwaysMaxBetsOn}, MenuIdCase{32784, std::nullopt},
                                           MenuIdCase{32787, Command::Statistics}, MenuIdCase{32800, Command::Limits},
                                           MenuIdCase{32820, Command::TableRules}, MenuIdCase{0, std::nullopt}),
                         [](const ::testing::TestParamInfo<MenuIdCase>& info) {
                             // The suite needs unique names of letters and digits, so each menuId
                             // may stand in the list once.
                             return "Id" + std::to_string(info.param.menuId);
                         });

TEST(CommandTable, FunctionKeys) {
    EXPECT_EQ(CommandOfFunctionKey(3), Command::Statistics);
    // Entries without a key hold 0, so a plain search for 0 would wrongly stop at the first of
    // them.
    EXPECT_EQ(CommandOfFunctionKey(0), std::nullopt);
    EXPECT_EQ(CommandOfFunctionKey(-1), std::nullopt);
    EXPECT_EQ(CommandOfFunctionKey(12), std::nullopt);
}

// The words of a replay script are the same table's: each line names one
// command, and only the session's commands and the settings have one.
TEST(CommandTable, ScriptWordsNameOneCommandEach) {
    // The pair is the key, because one word may serve several commands: "version" means one with
    // "1" and another with "2".
    std::set<std::pair<std::string_view, std::string_view>> lines;
    for (const CommandEntry& entry : kCommands) {
        if (entry.scriptWord.empty()) {
            EXPECT_TRUE(entry.scriptArgument.empty()) << entry.firstMenuId;
            continue;
        }
        EXPECT_TRUE(lines.insert({entry.scriptWord, entry.scriptArgument}).second) << entry.scriptWord;
        EXPECT_EQ(CommandOfScriptWord(entry.scriptWord, entry.scriptArgument), entry.command);
        EXPECT_TRUE(IsScriptWord(entry.scriptWord));
        EXPECT_TRUE(entry.owner == CommandOwner::Session || entry.command == Command::Settings) << entry.scriptWord;
    }
}

TEST(CommandTable, ScriptLines) {
    // Word and argument must both match exactly, including case: "Undo" and "undo 1" find nothing,
    // nor does "version" without its number. The empty word must not match the entries that have
    // no script word.
    const struct {
        std::string_view word;
        std::string_view argument;
        std::optional<Command> command;
    } cases[] = {
        {"undo", "", Command::Undo},         {"reset", "", Command::Reset},       {"monitor", "", Command::Monitor},
        {"repeat", "", Command::RepeatLast}, {"async", "", Command::AsyncReset},  {"bets", "", Command::ShowBets},
        {"settings", "", Command::Settings}, {"version", "1", Command::AlwaysMaxBetsOff}, {"version", "2", Command::AlwaysMaxBetsOn},
        {"version", "", std::nullopt},       {"version", "3", std::nullopt},      {"undo", "1", std::nullopt},
        {"resume", "", std::nullopt},        {"exit", "", std::nullopt},          {"", "", std::nullopt},
        {"Undo", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandOfScriptWord(c.word, c.argument), c.command) << c.word << ' ' << c.argument;
    }
    EXPECT_FALSE(IsScriptWord(""));
    EXPECT_FALSE(IsScriptWord("dump"));  // the script's own, no command
}

}  // namespace
}  // namespace vellantorium
