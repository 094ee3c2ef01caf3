#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "safe_format.h"

namespace vellantorium {
namespace {

struct FormatCase {
    const char* format;
    std::vector<FormatArg> args;
    std::string expected;
};

// Keeps test names readable in listings.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << '"' << c.format << '"';
}

class SafeFormatCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(SafeFormatCases, Format) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(SafeFormat(c.format, c.args), c.expected) << "format \"" << c.format << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Supported, SafeFormatCases,
    ::testing::Values(FormatCase{"%2d  %7s,%8s,%5s, ", {5, "abc", "de", "1-18"}, " 5      abc,      de, 1-18, "},
                      FormatCase{"%d|%d|%d", {0, -42, INT_MIN}, "0|-42|-2147483648"},
                      FormatCase{"%5d|%-5d|%--4d|", {42, 42, 7}, "   42|42   |7   |"},
                      FormatCase{"%-3s|%2s|%s", {"a", "long", ""}, "a  |long|"},
                      // Widths count bytes: two Windows-1251 letters take two places.
                      FormatCase{"%4s", {"\xd7\xe5"}, "  \xd7\xe5"}, FormatCase{"100%% %d, %%d", {7}, "100% 7, %d"},
                      FormatCase{"%s", {"%d%n%s"}, "%d%n%s"},
                      FormatCase{"no conversions", {1, "unused"}, "no conversions"},
                      FormatCase{"%255d", {1}, std::string(254, ' ') + "1"}));

// Formats from a resource pack are outside input: what does not fit prints
// nothing for that conversion, and the rest of the text stays in step with its arguments.
INSTANTIATE_TEST_SUITE_P(
    Hostile, SafeFormatCases,
    ::testing::Values(FormatCase{"%s%s%n", {"x", "y"}, "xy"}, FormatCase{"%n%n%s", {"x"}, "x"},
                      FormatCase{"%999999d|%d", {1, 2}, "|2"}, FormatCase{"%256s|%s", {"a", "b"}, "|b"},
                      FormatCase{"%99999999999999999999d|%d", {1, 2}, "|2"}, FormatCase{"a%db", {"str"}, "ab"},
                      FormatCase{"%s|%d", {5, "x"}, "|"}, FormatCase{"%d %d %s", {1}, "1  "}, FormatCase{"%d", {}, ""},
                      FormatCase{"%05d|%+d|% d|%#d|%d", {1, 2, 3, 4, 5}, "||||5"},
                      FormatCase{"%ld|%lld|%hs|%d", {1, 2, "s", 4}, "|||4"},
                      FormatCase{"%.3s|%*d|%d", {"abcdef", 2, 3}, "||3"}, FormatCase{"%5.2f|%x|%p|%c|%d", {9}, "||||9"},
                      FormatCase{"tail %", {1}, "tail "}, FormatCase{"tail %-12", {1}, "tail "},
                      FormatCase{"%", {}, ""}));

}  // namespace
}  // namespace vellantorium
