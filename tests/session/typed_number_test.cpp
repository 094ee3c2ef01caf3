/*
 * Feeds key sequences to TypedNumber and checks when digits are refused, what Take hands over, and
 * that a refusal and Take both leave it empty.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "typed_number.h"

namespace vellantorium {
namespace {

// Keys as a player types them: digits, 'b' for Backspace, 'c' for Esc; then
// Enter. "refused" is the typed number a refusal names, empty when none.
TEST(TypedNumber, EntersOnlyNumbersOfTheTable) {
    // A leading zero is accepted, so 05 gives 5, but a third digit is refused even in 005. A
    // refusal drops the digits at once: in 402 the 40 is refused, and the 2 starts a new number.
    const struct {
        const char* keys;
        std::optional<int> entered;
        const char* refused;
    } cases[] = {
        {"", std::nullopt, ""},
        {"0", 0, ""},
        {"7", 7, ""},
        {"36", 36, ""},
        {"05", 5, ""},
        {"00", 0, ""},
        {"37", std::nullopt, "37"},
        {"40", std::nullopt, "40"},
        {"99", std::nullopt, "99"},
        {"005", std::nullopt, "005"},
        {"123", std::nullopt, "123"},
        {"2b5", 5, ""},
        {"1b", std::nullopt, ""},
        {"b", std::nullopt, ""},
        {"3c", std::nullopt, ""},
        {"1c2", 2, ""},
        {"4", 4, ""},
        {"39b", std::nullopt, "39"},
        {"402", 2, "40"},
    };
    for (const auto& c : cases) {
        TypedNumber typed;
        std::string refused;
        for (const char* key = c.keys; *key != '\0'; ++key) {
            if (*key == 'b') {
                typed.Backspace();
            } else if (*key == 'c') {
                typed.Clear();
            } else if (typed.AddDigit(*key - '0') == TypedNumber::Result::Refused) {
                refused = typed.RefusedDigits();
                EXPECT_TRUE(typed.Empty()) << c.keys;
            }
        }
        // An entry without digits gives nullopt and not 0, so Enter on nothing cannot pass for a
        // zero.
        EXPECT_EQ(typed.Take(), c.entered) << c.keys;
        EXPECT_EQ(refused, c.refused) << c.keys;
        EXPECT_TRUE(typed.Empty()) << c.keys;
    }
}

TEST(TypedNumber, ShowsTheDigitsSoFar) {
    TypedNumber typed;
    typed.AddDigit(1);
    EXPECT_EQ(typed.Digits(), "1");
    typed.AddDigit(9);
    EXPECT_EQ(typed.Digits(), "19");
    // The result tells whether a digit was removed, so the third call, on an empty entry, returns
    // false.
    EXPECT_TRUE(typed.Backspace());
    EXPECT_EQ(typed.Digits(), "1");
    EXPECT_TRUE(typed.Backspace());
    EXPECT_FALSE(typed.Backspace());
    EXPECT_EQ(typed.Digits(), "");
}

}  // namespace
}  // namespace vellantorium
