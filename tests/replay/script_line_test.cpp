/*
 * Feeds single script lines to ParseScriptLine and compares the returned ScriptCommand with tables
 * of expected results. One test holds lines that parse, where blank lines and # lines count as
 * valid and give Skip. The other holds refused lines, which must give Invalid and an exact
 * message. A failed check prints the script line it came from.
 */
#include <gtest/gtest.h>

#include "script_line.h"

namespace vellantorium {
namespace {

using K = ScriptCommandKind;

// Blanks, tabs and a carriage return around a command don't count, so " 36\r" gives Number with
// 36, and a leading zero is allowed, so "09" gives 9. Each row also pins the fields its kind
// doesn't use: they must stay 0 or empty.
TEST(ScriptLine, ReadsEveryCommand) {
    const struct {
        std::string_view line;
        ScriptCommandKind kind;
        int number;
        std::string_view text;
        Command command = Command::Undo;  // of K::Run
    } cases[] = {
        {"", K::Skip, 0, ""},
        {"   \t\r", K::Skip, 0, ""},
        {"# 12", K::Skip, 0, ""},
        {"  #chip", K::Skip, 0, ""},
        {"0", K::Number, 0, ""},
        {"9", K::Number, 9, ""},
        {"10", K::Number, 10, ""},
        {"36", K::Number, 36, ""},
        {"09", K::Number, 9, ""},
        {"5\r", K::Number, 5, ""},
        {" 5", K::Number, 5, ""},
        {"#", K::Skip, 0, ""},
        {" 36\r", K::Number, 36, ""},
        {"\t07 ", K::Number, 7, ""},
        {"chip 2.5", K::Chip, 0, "2.5"},
        {"chip", K::Chip, 0, ""},
        {"chip   ", K::Chip, 0, ""},
        {"chip  a b", K::Chip, 0, " a b"},  // the rest after one blank
        {"chip\t0,5", K::Chip, 0, "0,5"},
        {"undo", K::Run, 0, "", Command::Undo},
        {"reset", K::Run, 0, "", Command::Reset},
        {" monitor ", K::Run, 0, "", Command::Monitor},
        {"repeat", K::Run, 0, "", Command::RepeatLast},
        {"async", K::Run, 0, "", Command::AsyncReset},
        {"version 1", K::Run, 0, "", Command::AlwaysMaxBetsOff},
        {"version \t2", K::Run, 0, "", Command::AlwaysMaxBetsOn},
        {"bets", K::Run, 0, "", Command::ShowBets},
        {"settings", K::Run, 0, "", Command::Settings},
        {"dump\r", K::Dump, 0, ""},
    };
    for (const auto& c : cases) {
        const ScriptCommand command = ParseScriptLine(c.line);
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(command.number, c.number) << c.line;
        EXPECT_EQ(command.text, c.text) << c.line;
        // Rows of other kinds leave the column at its default, Undo, which is no expectation, so
        // the command is compared for Run alone.
        if (c.kind == K::Run) {
            EXPECT_EQ(command.command, c.command) << c.line;
        }
        EXPECT_EQ(command.error, "") << c.line;
    }
}

// Text shaped like a number, such as 37, -1 or 5 6, gets the range message, while 3a and :0 are
// unknown commands. An unknown command is quoted by its first word, so "chips 1" names only chips.
// A quote is cut after 40 characters and ends in three dots.
TEST(ScriptLine, SaysWhatIsWrong) {
    const struct {
        // A view carries its own length, which lets one row pass 9 bytes with a zero byte among
        // them; a plain C string would end there.
        std::string_view line;
        std::string_view error;
    } cases[] = {
        {"37", "\"37\" is not a number from 0 to 36"},
        {"90", "\"90\" is not a number from 0 to 36"},
        {"99", "\"99\" is not a number from 0 to 36"},
        {"3a", "unknown command \"3a\""},
        {"a3", "unknown command \"a3\""},
        {"x", "unknown command \"x\""},
        {"/", "unknown command \"/\""},
        {":0", "unknown command \":0\""},
        {"-1", "\"-1\" is not a number from 0 to 36"},
        {"+5", "\"+5\" is not a number from 0 to 36"},
        {"99999999999999999999", "\"99999999999999999999\" is not a number from 0 to 36"},
        {"Undo", "unknown command \"Undo\""},
        {"chips 1", "unknown command \"chips\""},
        {"5 6", "\"5 6\" is not a number from 0 to 36"},
        {"version", "\"version\" takes 1 or 2"},
        {"version 3", "\"version\" takes 1 or 2"},
        {"dump now", "\"dump\" takes nothing after it"},
        {"reset 1", "\"reset\" takes nothing after it"},
        // Outside text is quoted short, its control bytes escaped.
        {std::string_view("bad\0\x1b[2J\x7f", 9), "unknown command \"bad\\x00\\x1b[2J\\x7f\""},
        {"x12345678901234567890123456789012345678901234567890",
         "unknown command \"x123456789012345678901234567890123456789...\""},
        {"1234567890123456789012345678901234567890123",
         "\"1234567890123456789012345678901234567890...\" is not a number from 0 to 36"},
    };
    for (const auto& c : cases) {
        const ScriptCommand command = ParseScriptLine(c.line);
        EXPECT_EQ(command.kind, K::Invalid) << c.line;
        EXPECT_EQ(command.error, c.error) << c.line;
    }
}

}  // namespace
}  // namespace vellantorium
