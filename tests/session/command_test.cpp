#include <gtest/gtest.h>

#include <set>
#include <string>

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
        EXPECT_EQ(&EntryOf(entry.command), &entry);
        ASSERT_LE(entry.firstMenuId, entry.lastMenuId);
        for (int id = entry.firstMenuId; id <= entry.lastMenuId; ++id) {
            const CommandEntry* found = CommandOfMenuId(id);
            ASSERT_NE(found, nullptr) << id;
            EXPECT_EQ(found, &entry) << id;  // no other range covers it
        }
        if (entry.functionKey != 0) {
            EXPECT_TRUE(keys.insert(entry.functionKey).second) << entry.functionKey;
            EXPECT_EQ(CommandOfFunctionKey(entry.functionKey), entry.command);
        }
        EXPECT_EQ(entry.group != 0, entry.mark == CommandMark::OneOf) << entry.firstMenuId;
    }
    EXPECT_EQ(commands.size(), kCommands.size());
}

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

INSTANTIATE_TEST_SUITE_P(Menu128, MenuIds,
                         ::testing::Values(MenuIdCase{57665, Command::Exit}, MenuIdCase{204, std::nullopt},
                                           MenuIdCase{205, Command::Look}, MenuIdCase{219, Command::Look},
                                           MenuIdCase{220, std::nullopt}, MenuIdCase{32778, Command::Version1},
                                           MenuIdCase{32779, Command::Version2}, MenuIdCase{32784, std::nullopt},
                                           MenuIdCase{32787, Command::Statistics}, MenuIdCase{32800, Command::Limits},
                                           MenuIdCase{32820, Command::TableRules}, MenuIdCase{0, std::nullopt}),
                         [](const ::testing::TestParamInfo<MenuIdCase>& info) {
                             return "Id" + std::to_string(info.param.menuId);
                         });

TEST(CommandTable, FunctionKeys) {
    EXPECT_EQ(CommandOfFunctionKey(3), Command::Statistics);
    EXPECT_EQ(CommandOfFunctionKey(0), std::nullopt);
    EXPECT_EQ(CommandOfFunctionKey(-1), std::nullopt);
    EXPECT_EQ(CommandOfFunctionKey(12), std::nullopt);
}

}  // namespace
}  // namespace vellantorium
