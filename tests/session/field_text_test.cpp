/*
 * Checks how numbers are written into text fields and read back, with the C library as the
 * measure. Writing must match "%.6g" and reading must match strtod narrowed to float, both as they
 * behave in the C locale, whatever locale the process has set. EdgeTexts supplies the awkward
 * inputs and ExpectAsStrtod compares one text at a time. The comparisons with the library set the
 * C locale first, since strtod and snprintf follow the process locale and would otherwise be a
 * wrong measure.
 */
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "field_text.h"

namespace vellantorium {
namespace {

// The exponent form starts where six digits no longer hold the whole part, at 1e+06, and below
// 0.0001. 1234.5678 loses its last digits and becomes 1234.57.
TEST(FieldText, WritesSixSignificantDigits) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.0f, "0"},           {2.5f, "2.5"},           {1.0f, "1"},
                 {-3.0f, "-3"},         {1234.5678f, "1234.57"}, {1e6f, "1e+06"},
                 {123456.0f, "123456"}, {0.0001f, "0.0001"},     {0.00001f, "1e-05"},
                 {0.1f, "0.1"},         {-79341.0f, "-79341"}};
    for (const auto& c : cases) EXPECT_EQ(FormatFieldNumber(c.value), c.text) << c.value;
}

// Reading stops at the first character that cannot continue the number: "2,5" gives 2, and "1e"
// gives 1 because an exponent without digits is not part of it. Values out of range become
// infinity or zero and still count as read; only a text with no leading number gives nothing.
TEST(FieldText, ReadsTheLeadingNumberOnly) {
    const struct {
        const char* text;
        float value;
    } cases[] = {{"0.5", 0.5f},         {"0,5", 0.0f},
                 {"2,5", 2.0f},         {"3abc", 3.0f},
                 {"  7", 7.0f},         {"-1.5e2", -150.0f},
                 {"+4", 4.0f},          {"1e", 1.0f},
                 {"1234.57", 1234.57f}, {"1e999", std::numeric_limits<float>::infinity()},
                 {"1e-999", 0.0f},      {".5", 0.5f},
                 {"0x10", 16.0f}};
    for (const auto& c : cases) {
        const auto value = ReadFieldNumber(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
    }
    for (const char* bad : {"", "   ", "abc", ",5", "-", "+x", "е5"})
        EXPECT_FALSE(ReadFieldNumber(bad).has_value()) << bad;
}

// The field exchange reads as the C library's "%lf" does in the C locale: the
// texts where a reading of our own could go astray, against strtod itself.
std::vector<std::string> EdgeTexts() {
    // Signs, unfinished hex and exponent forms, spellings of inf and nan, and values beside
    // rounding limits. 0x1.ffffffp127 lies exactly halfway above the largest float and rounds to
    // infinity, while 0x1.fffffefffp127 lies just below and stays finite. The no-break space is a
    // literal of its own, because a 5 directly after \xA0 would be taken as a further hex digit.
    std::vector<std::string> texts = {
        "--5",
        "+-5",
        "-+5",
        "++5",
        "- 5",
        "-",
        "+",
        ".",
        "-.",
        ".e1",
        "e1",
        "5",
        "-0",
        "+0.0",
        "-0x0",
        "0x",
        "0X",
        "0x.",
        "0xg",
        "0x.p1",
        "0x1p",
        "0x1p+",
        "0x1P-2",
        "0x.8",
        "-0x1.8p1",
        "0x1p2000",
        "-0x1p2000",
        "0x1p-2000",
        "0x1p-1074",
        "0x1p-1075",
        "0x1.fffffep127",
        "0x1.ffffffp127",
        "0x1.fffffefffp127",
        "inf",
        "-INF",
        "Infinity",
        "infinit",
        "infx",
        "in",
        "nan",
        "-nan",
        "NaN(123)",
        "nan(",
        "nan(abc",
        "na",
        "1e",
        "1e+",
        "1e-",
        "1e+5x",
        "1E5",
        "1e-400",
        "1e400",
        "-1e400",
        "4.9e-324",
        "2.4703282292062328e-324",
        "1e-46",
        "3.4028235e38",
        "3.40282356e38",
        "3.4028236e38",
        "-3.4028236e38",
        "1.17549435e-38",
        "0.1",
        "0.30000000000000004",
        "9007199254740993",
        "1,5",
        "1.5.5",
        "1..5",
        " \t\n\v\f\r7",
        "\xC2\xA0"
        "5",
        "\xD9\xA1",
        "５",
        "е5",
        "0b101",
        "00012",
        "1_000",
        "0.5e+0008",
    };
    // Texts far longer than a fixed buffer or a 64-bit accumulator can hold. The first four
    // overflow or vanish; the last has 200 digits that its exponent cancels, giving about -0.78.
    texts.push_back("0x" + std::string(400, 'f'));
    texts.push_back("0x0." + std::string(400, '0') + "1p0");
    texts.push_back("1" + std::string(800, '0'));
    texts.push_back("0." + std::string(800, '0') + "1");
    texts.push_back("1." + std::string(300, '9') + "e38");
    texts.push_back("-" + std::string(200, '7') + "e-200");
    return texts;
}

// Expects ReadFieldNumber to find a number exactly when strtod does, and the same float.
void ExpectAsStrtod(const std::string& text) {
    char* end = nullptr;
    const double reference = std::strtod(text.c_str(), &end);
    const auto read = ReadFieldNumber(text);
    // strtod leaves end at the start of the text when it could convert nothing.
    if (end == text.c_str()) {
        EXPECT_FALSE(read.has_value()) << text;
        return;
    }
    ASSERT_TRUE(read.has_value()) << text;
    // Rounds twice, text to double and then double to float, as a "%lf" reading stored in a float
    // does. Reading straight to float can differ in the last bit.
    const float expected = static_cast<float>(reference);
    // NaN is unequal even to itself, so it needs its own check.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(*read)) << text;
    } else {
        EXPECT_EQ(*read, expected) << text;
        // -0 equals 0 in the comparison above; only the sign bit tells them apart.
        EXPECT_EQ(std::signbit(*read), std::signbit(expected)) << text;
    }
}

TEST(FieldText, ReadsAsTheCLibraryDoesInTheCLocale) {
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    for (const std::string& text : EdgeTexts()) ExpectAsStrtod(text);
}

// Plain decimals (the score as the field shows it) take a shorter way than
// the C library; they must read to the same bits, up to the longest such text.
TEST(FieldText, ReadsPlainDecimalsAsTheCLibraryDoes) {
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::uint64_t state = 12345;
    const auto next = [&state](int below) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Takes the high bits, because the low bits of such a generator repeat after short
        // periods. The result runs from 0 to below - 1.
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(below));
    };
    for (int i = 0; i < 20000; ++i) {
        std::string text = next(2) == 0 ? "-" : "";
        const int whole = 1 + next(15);
        for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + next(10));
        // Keeps the text to 16 digits at most: with 15 whole digits the fraction has 0 or 1, with
        // one whole digit it has 0 to 15.
        const int fraction = next(17 - whole);
        if (fraction > 0) {
            text += '.';
            for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + next(10));
        }
        ExpectAsStrtod(text);
    }
    // Edges of the plain form: a bare sign, a missing digit on either side of the point, a second
    // point, and 16777217, which no float holds and which reads as 16777216.
    for (const char* text : {"-0", "0", "0.000000000000001", "999999999999999", "-99999999999999.9", "16777217", "0.1",
                             "-1234.5", "5.", "-.5", "-", "1.2.3", "1234567890123456"}) {
        ExpectAsStrtod(text);
    }
}

// Whole numbers under a million are written without the general conversion.
TEST(FieldText, WritesWholeNumbersAsTheGeneralForm) {
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    const auto general = [](float value) {
        char text[64];
        std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
        return std::string(text);
    };
    // Values on both sides of a million. 999999.5 is under it but not whole, and six digits round
    // it to 1e+06; negative zero must keep its sign as "-0".
    for (float value : {0.0f, -0.0f, 1.0f, -1.0f, 999999.0f, -999999.0f, 1e6f, -1e6f, 999999.5f, 1000001.0f,
                        16777216.0f, 123456.0f, -65536.0f}) {
        EXPECT_EQ(FormatFieldNumber(value), general(value)) << value;
    }
    for (int i = -1000000; i <= 1000000; i += 997) {
        EXPECT_EQ(FormatFieldNumber(static_cast<float>(i)), general(static_cast<float>(i))) << i;
    }
}

// The session keeps what a field it wrote reads back as; that must be the
// very bits of writing the number and reading the text.
TEST(FieldText, ReadsBackWhatItWrites) {
    // The measure is the number after its trip through the text, not the number put in: 1234.5678
    // must come back as 1234.57, and 16777216 as 16777200.
    const auto expectRoundTrip = [](float value) {
        const std::optional<float> viaText = ReadFieldNumber(FormatFieldNumber(value));
        const std::optional<float> readBack = ReadBackFieldNumber(value);
        ASSERT_EQ(readBack.has_value(), viaText.has_value()) << value;
        if (!viaText) return;
        if (std::isnan(*viaText)) {
            EXPECT_TRUE(std::isnan(*readBack)) << value;
        } else {
            // Compares bits, so that 0 and -0 count as different.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*readBack), std::bit_cast<std::uint32_t>(*viaText)) << value;
        }
    };
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    for (float value : {0.0f,
                        -0.0f,
                        1.0f,
                        -79341.0f,
                        999999.0f,
                        -999999.0f,
                        1e6f,
                        1000001.0f,
                        16777217.0f,
                        3e38f,
                        1234.5678f,
                        0.1f,
                        1.0000001f,
                        999999.5f,
                        -0.5f,
                        1e-40f,
                        kInfinity,
                        -kInfinity,
                        std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::denorm_min()}) {
        expectRoundTrip(value);
    }
    // The seed must not be zero, since the shifts and xors below would then give zero forever.
    std::uint32_t state = 2463534242u;
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        expectRoundTrip(std::bit_cast<float>(state));                                 // any bits
        // The shift leaves 21 bits with the sign, whole numbers from -1048576 to 1048575. They
        // fall on both sides of a million, where the written form changes.
        expectRoundTrip(static_cast<float>(static_cast<std::int32_t>(state) >> 11));  // whole numbers
    }
}

TEST(FieldText, IgnoresTheUsersLocale) {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr && std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 2.5);
    // Proves that the locale really took effect; without a decimal comma in force the checks below
    // would show nothing.
    ASSERT_STREQ(printed, "2,5") << "the locale under test writes a comma";
    EXPECT_EQ(FormatFieldNumber(2.5f), "2.5");
    EXPECT_EQ(ReadFieldNumber("2.5"), 2.5f);
    // strtod reads "2,5" whole now; the field still does not.
    EXPECT_EQ(ReadFieldNumber("2,5"), 2.0f);
    // These readings must be taken before the locale goes back to C, since they are one side of
    // the comparison below.
    std::vector<std::optional<float>> underComma;
    for (const std::string& text : EdgeTexts()) underComma.push_back(ReadFieldNumber(text));
    std::setlocale(LC_ALL, "C");
    const std::vector<std::string> texts = EdgeTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto inC = ReadFieldNumber(texts[i]);
        ASSERT_EQ(underComma[i].has_value(), inC.has_value()) << texts[i];
        if (inC && !std::isnan(*inC)) {
            EXPECT_EQ(*underComma[i], *inC) << texts[i];
        }
    }
}

}  // namespace
}  // namespace vellantorium
