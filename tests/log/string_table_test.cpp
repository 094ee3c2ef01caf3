/*
 * Pins down how string tables are parsed: an id, blanks and a quoted text on each line. Good lines
 * are checked for their values, and malformed ones for being counted and skipped without harm to
 * their neighbours. The built-in table is then compared with exact texts, since the log formats
 * its records from them.
 */
#include <gtest/gtest.h>

#include "builtin_strings.h"
#include "string_table.h"

namespace vellantorium {
namespace {

TEST(StringTable, ReadsEntriesEscapesAndComments) {
    const StringTable table = StringTable::Parse(
        "\xef\xbb\xbf# comment\n"
        "\n"
        "145 \"\\r\\nНачало сессии - \"\r\n"
        "   7\t\"tab\\there \\\"quoted\\\" back\\\\slash\"   \n"
        "  # indented comment\n"
        "8 \"first\"\n"
        "8 \"second\"\n"
        "9 \"\"\n"
        "65535 \"top\"\n"
        "10 \"trailing blanks  \"");
    // Only malformed lines count as skipped; the byte order mark, the empty line and the comments
    // do not.
    EXPECT_EQ(table.SkippedLines(), 0);
    // Seven entries but six ids: 8 comes twice, and the later text replaces the earlier.
    EXPECT_EQ(table.Size(), 6u);
    EXPECT_EQ(table.Text(145), "\r\nНачало сессии - ");
    EXPECT_EQ(table.Text(7), "tab\there \"quoted\" back\\slash");
    EXPECT_EQ(table.Text(8), "second");
    // Text() gives an empty string for 9 and for the absent 11 alike; only Contains() tells them
    // apart.
    EXPECT_TRUE(table.Contains(9));
    EXPECT_EQ(table.Text(9), "");
    EXPECT_EQ(table.Text(65535), "top");
    EXPECT_EQ(table.Text(10), "trailing blanks  ");
    EXPECT_FALSE(table.Contains(11));
    EXPECT_EQ(table.Text(11), "");
}

TEST(StringTable, SkipsMalformedLinesAndKeepsTheRest) {
    const char* const bad[] = {
        "1 no quotes",       "2 \"no closing quote", "3 \"bad escape \\q\"",
        "4 \"cut escape \\", "65536 \"id too big\"", "99999999999999999999 \"huge id\"",
        "-5 \"negative\"",   "6\"no blank\"",        "7 \"text\" junk",
        "\"no id\"",         "x8 \"letter\"",        "9",
    };
    std::string source = "100 \"before\"\n";
    for (const char* line : bad)
        source += std::string(line) + "\n";
    // The last line has no line end and must still be read.
    source += "101 \"after\"";
    const StringTable table = StringTable::Parse(source);
    // One skip per bad line, so none may swallow the next, not even one with an open quote.
    EXPECT_EQ(table.SkippedLines(), static_cast<int>(std::size(bad)));
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_EQ(table.Text(100), "before");
    EXPECT_EQ(table.Text(101), "after");
}

TEST(BuiltinStrings, HoldTheLogTextsExactly) {
    const StringTable& table = BuiltinStrings();
    EXPECT_EQ(table.SkippedLines(), 0);
    EXPECT_EQ(table.Text(145), "\r\nНачало сессии - ");
    EXPECT_EQ(table.Text(146), "%2d  %7s,%8s,%5s, ");
    EXPECT_EQ(table.Text(147), "Черное");
    EXPECT_EQ(table.Text(148), "Красное");
    EXPECT_EQ(table.Text(149), "Четное");
    EXPECT_EQ(table.Text(150), "Нечетное");
    EXPECT_EQ(table.Text(151), "%d Дюжина, ");
    EXPECT_EQ(table.Text(152), "%d Ряд - ");
    EXPECT_EQ(table.Text(153), "Конец  сессии - ");
    // Trailing blanks belong to the texts.
    EXPECT_EQ(table.Text(155), "Показать ставки  ");
    EXPECT_EQ(table.Text(156), "Убрать ставки   ");
    EXPECT_EQ(table.Text(128), "Vellantorium ver 2.1  [https://vellantorium.example.org]");
}

}  // namespace
}  // namespace vellantorium
