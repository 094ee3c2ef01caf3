/*
 * Checks how the table rules are parsed from text and how they survive a save and load through
 * in-memory files. The parameterised cases feed ParseTableRules directly, while the file test runs
 * one MemoryConfigFiles through a chain of steps, each relying on what the step before left there.
 */
#include <gtest/gtest.h>

#include <string>

#include "memory_config_files.h"
#include "table_rules.h"

namespace vellantorium {
namespace {

using testing::MemoryConfigFiles;

struct RulesText {
    const char* name;
    // A std::string rather than a C string, because the Binary case holds zero bytes; its explicit
    // length of 16 keeps the text from ending at the first one.
    std::string text;
    bool laPartage;
};

class TableRulesText : public ::testing::TestWithParam<RulesText> {};

TEST_P(TableRulesText, ReadsOnlyWhatIsWhole) {
    EXPECT_EQ(ParseTableRules(GetParam().text).laPartage, GetParam().laPartage);
}

INSTANTIATE_TEST_SUITE_P(Texts, TableRulesText,
                         ::testing::Values(RulesText{"Empty", "", false}, RulesText{"On", "la-partage=1\n", true},
                                           RulesText{"Off", "la-partage=0\n", false},
                                           RulesText{"SpacesAndCarriageReturns", "  la-partage = 1 \r\n", true},
                                           RulesText{"ByteOrderMark", "\xEF\xBB\xBFla-partage=1", true},
                                           RulesText{"LastLineWins", "la-partage=1\nla-partage=0\n", false},
                                           RulesText{"NotAFlag", "la-partage=yes\n", false},
                                           RulesText{"NoValue", "la-partage\n", false},
                                           RulesText{"UnknownKeys", "speed=9\nla-partage=1\nzero=2\n", true},
                                           RulesText{"Binary", std::string("\0\xff=la-partage=1\0", 16), false}),
                         [](const ::testing::TestParamInfo<RulesText>& info) { return std::string(info.param.name); });

// Order matters: the rule saved as true is what the later loads and the failed save are compared
// with.
TEST(TableRulesFile, KeepsTheRuleAndFallsBackToOff) {
    MemoryConfigFiles files;
    EXPECT_FALSE(LoadTableRules(files).laPartage) << "no file";
    ASSERT_TRUE(SaveTableRules(files, TableRules{true}));
    files.readPiece = 3;
    EXPECT_TRUE(LoadTableRules(files).laPartage);
    EXPECT_EQ(files.OpenStreams(), 0);
    files.failReplace = true;
    EXPECT_FALSE(SaveTableRules(files, TableRules{false}));
    EXPECT_TRUE(LoadTableRules(files).laPartage) << "a failed save keeps the file";
    // A huge file is read up to its bound, whole lines only.
    std::string big(5000, '#');
    big += "\nla-partage=1\n";
    // Written straight into the map, since failReplace is still set and a save would fail. It
    // replaces a file that read as true, so false can only come from the new content, where the
    // rule starts after 5001 bytes.
    files.files[std::string(kTableRulesFileName)].assign(big.begin(), big.end());
    EXPECT_FALSE(LoadTableRules(files).laPartage);
}

}  // namespace
}  // namespace vellantorium
