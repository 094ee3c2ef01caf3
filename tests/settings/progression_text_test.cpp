/*
 * Checks the conversion between progression text and stored steps, and the reading of integers
 * typed into settings fields. ParseProgression splits text into tokens, with -1 standing for Q,
 * and FormatProgression turns them back into canonical text; the table cases run both ways. The
 * remaining tests cover the 256-entry limit, 16- and 32-bit entries, damaged counts and the bounds
 * applied to thresholds and bets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progression_text.h"
#include "settings_int.h"

namespace vellantorium {
namespace {

// The size of steps is also the expected token count. The expected length counts only the steps
// before the first Q, so 1,2,Q,4 has four tokens and length 2.
struct ParseCase {
    const char* name;
    std::string text;
    int length;
    std::vector<int> steps;  // all stored tokens
    std::string formatted;
};

std::string Numbers(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += std::to_string(i) + ",";
    return text;
}

// Text with no token before a Q gives the default 1,Q, even if numbers follow as in Q,5,6. Numbers
// below 0 or above 32767 become 0 and are not clamped to the nearest bound. An upper-case Q at the
// start of a word is enough to make it a Q.
const ParseCase kParseCases[] = {
    {"Empty", "", 1, {1, -1}, "1,Q"},
    {"OnlyDelimiters", " ,\t\r\n", 1, {1, -1}, "1,Q"},
    {"LoneQ", "Q", 1, {1, -1}, "1,Q"},
    {"LeadingQ", "Q,5,6", 1, {1, -1}, "1,Q"},
    {"MixedDelimiters", " 5,,10 20\t", 3, {5, 10, 20}, "5,10,20"},
    {"LineBreaks", "5\r\n10\n20", 3, {5, 10, 20}, "5,10,20"},
    {"TokensAfterQ", "1,2,Q,4", 2, {1, 2, -1, 4}, "1,2,Q,4"},
    {"SeveralQ", "1,Q,Q", 1, {1, -1, -1}, "1,Q,Q"},
    {"AboveRange", "32768", 1, {0}, "0"},
    {"TopOfRange", "32767,Q", 1, {32767, -1}, "32767,Q"},
    {"Negative", "-3,Q", 1, {0, -1}, "0,Q"},
    {"TrailingLetters", "7x,Q", 1, {7, -1}, "7,Q"},
    {"WordStartingWithQ", "2,Quit,5", 1, {2, -1, 5}, "2,Q,5"},
    {"LowerCaseQIsZero", "2,q", 2, {2, 0}, "2,0"},
    {"Signs", "+4,-0", 2, {4, 0}, "4,0"},
    {"HugeNumber", "99999999999999999999", 1, {0}, "0"},
};

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, GivesTokensLengthAndCanonicalText) {
    const ParseCase& c = GetParam();
    const Progression p = ParseProgression(c.text);
    ASSERT_EQ(p.tokenCount, static_cast<int>(c.steps.size()));
    EXPECT_EQ(p.length, c.length);
    for (std::size_t i = 0; i < c.steps.size(); ++i) EXPECT_EQ(p.steps[i], c.steps[i]) << i;
    EXPECT_EQ(FormatProgression(p), c.formatted);
    // The canonical text parses back to the same progression.
    const Progression again = ParseProgression(c.formatted);
    EXPECT_EQ(again.length, p.length);
    EXPECT_EQ(again.tokenCount, p.tokenCount);
    // Compares the whole array, so the slots after the last token must match as well.
    EXPECT_EQ(again.steps, p.steps);
}

INSTANTIATE_TEST_SUITE_P(Texts, Parse, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Parse, KeepsTheFirst256Tokens) {
    const Progression p = ParseProgression(Numbers(300));
    EXPECT_EQ(p.tokenCount, 256);
    EXPECT_EQ(p.length, 256);
    EXPECT_EQ(p.steps[255], 256);
    // 255 numbers and the first Q fill the 256 places, and the other two Q are dropped. The length
    // stays 255 because the stored Q ends it.
    const Progression withQ = ParseProgression(Numbers(255) + "Q,Q,Q");
    EXPECT_EQ(withQ.tokenCount, 256);
    EXPECT_EQ(withQ.length, 255);
    EXPECT_EQ(withQ.steps[255], -1);
}

TEST(Format, WritesSixteenAndThirtyTwoBitEntriesAsSignedNumbers) {
    // Length 3 does not limit the output: all five counted tokens are written. Only -1 turns into
    // Q, other negative values stay numbers.
    Progression p{3, 5, {}};
    const int steps[] = {1, 2, 4, -1, -32768};
    for (int i = 0; i < 5; ++i) p.steps[i] = static_cast<std::int16_t>(steps[i]);
    EXPECT_EQ(FormatProgression(p), "1,2,4,Q,-32768");

    LegacyProgression legacy{2, 4, {}};
    const int legacySteps[] = {100000, -1, -7, 3};
    for (int i = 0; i < 4; ++i) legacy.steps[i] = legacySteps[i];
    EXPECT_EQ(FormatLegacyProgression(legacy), "100000,Q,-7,3");
    EXPECT_EQ(FormatLegacyProgression(LegacyProgression::Default()), "1,Q");
}

TEST(Format, StopsAtTheStoredEntriesWhateverTheCount) {
    Progression p = Progression::Default();
    p.tokenCount = 0;
    EXPECT_EQ(FormatProgression(p), "");
    p.tokenCount = -5;
    EXPECT_EQ(FormatProgression(p), "");
    p.tokenCount = 100000;
    p.steps.fill(3);
    const std::string text = FormatProgression(p);
    // Each entry prints as a single 3, so counting that digit counts the entries written: 256 in
    // spite of the count of 100000.
    EXPECT_EQ(std::count(text.begin(), text.end(), '3'), 256);
}

// Leading blanks and one sign are accepted, and reading stops at the first character that is not a
// digit, so 12 34 gives 12. Without digits the result is 0. Values too large for an int stop at
// its limits, unlike progression steps, which become 0.
TEST(SettingsInteger, ReadsLikeTheDialogFields) {
    struct Case {
        const char* text;
        int value;
    } const cases[] = {
        {"", 0},
        {"abc", 0},
        {"  42", 42},
        {"\t-17x", -17},
        {"+8", 8},
        {"--8", 0},
        {"- 8", 0},
        {"12 34", 12},
        {"007", 7},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadSettingsInteger(c.text), c.value) << c.text;
}

// Thresholds have a lower bound of 1. The second argument of NormaliseMaxBets is the upper bound,
// and it wins over the minimum of 1 when it is 0.
TEST(SettingsInteger, StoredThresholdsAndMaxBetsAreBounded) {
    EXPECT_EQ(NormaliseThreshold(ReadSettingsInteger("0")), 1);
    EXPECT_EQ(NormaliseThreshold(ReadSettingsInteger("-4")), 1);
    EXPECT_EQ(NormaliseThreshold(ReadSettingsInteger("9")), 9);
    EXPECT_EQ(NormaliseMaxBets(ReadSettingsInteger("0"), 3), 1);
    EXPECT_EQ(NormaliseMaxBets(ReadSettingsInteger("50"), 3), 3);    // dozens
    EXPECT_EQ(NormaliseMaxBets(ReadSettingsInteger("99"), 22), 22);  // corners
    EXPECT_EQ(NormaliseMaxBets(ReadSettingsInteger("5"), 0), 0);     // no custom groups
    EXPECT_EQ(NormaliseMaxBets(ReadSettingsInteger("2"), 22), 2);
}

}  // namespace
}  // namespace vellantorium
