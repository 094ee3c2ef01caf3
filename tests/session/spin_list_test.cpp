/*
 * Checks how a typed or pasted list of spins is split into numbers from 0 to 36. A list is taken
 * whole or refused whole, either at its first bad item or for its length, and a refused list
 * carries no numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spin_list.h"

namespace vellantorium {
namespace {

TEST(SpinList, ReadsTheNumbersOfHistoryLists) {
    // Blanks, line ends, commas and semicolons all separate, and a run of them counts as one.
    const struct {
        const char* text;
        std::vector<int> numbers;
    } cases[] = {
        {"", {}},
        {" \t\r\n,;", {}},
        {"17", {17}},
        {"5 12 0 36", {5, 12, 0, 36}},
        {"5,12;0\t36\n7\r\n8", {5, 12, 0, 36, 7, 8}},
        {"  3 ,, 4 ;\n\n", {3, 4}},
        {"05, 00", {5, 0}},
    };
    for (const auto& c : cases) {
        const SpinList list = ReadSpinList(c.text);
        EXPECT_EQ(list.numbers, c.numbers) << c.text;
        EXPECT_EQ(list.badPosition, 0u) << c.text;
        EXPECT_FALSE(list.tooMany) << c.text;
    }
}

// Anything but 0 to 36 refuses the whole list at its first bad item.
TEST(SpinList, NamesTheFirstBadItem) {
    // Positions count items from 1, which leaves 0 to mean no bad item. "05" is accepted, but
    // three digits as in "007" are not. A long item is cut to 20 characters and dots.
    const struct {
        const char* text;
        std::size_t position;
        const char* item;
    } cases[] = {
        {"37", 1, "37"},
        {"1 2 3 -4 99", 4, "-4"},
        {"1, 2, x, 40", 3, "x"},
        {"1.5", 1, "1.5"},
        {"007", 1, "007"},
        {"12 3\xd0\x97 4", 2, "3\xd0\x97"},
        {"1 123456789012345678901234567890", 2, "12345678901234567890..."},
    };
    for (const auto& c : cases) {
        const SpinList list = ReadSpinList(c.text);
        EXPECT_EQ(list.badPosition, c.position) << c.text;
        EXPECT_EQ(list.badItem, c.item) << c.text;
        EXPECT_TRUE(list.numbers.empty()) << c.text;
    }
}

TEST(SpinList, RefusesMoreThanTheLimit) {
    std::string text;
    // Each number ends with a space, so the "1" added below is item 10001 and does not lengthen
    // the last one.
    for (int i = 0; i < 10000; ++i) text += std::to_string(i % 37) + " ";
    const SpinList whole = ReadSpinList(text);
    EXPECT_EQ(whole.numbers.size(), 10000u);
    EXPECT_EQ(whole.numbers[9999], 9999 % 37);
    EXPECT_FALSE(whole.tooMany);
    const SpinList over = ReadSpinList(text + "1");
    EXPECT_TRUE(over.tooMany);
    EXPECT_TRUE(over.numbers.empty());
}

}  // namespace
}  // namespace vellantorium
