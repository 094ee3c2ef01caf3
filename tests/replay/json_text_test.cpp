/*
 * Checks how strings and floats are turned into JSON text, by comparing tables of inputs with the
 * exact bytes expected. Strings go through the Json helper, floats through both FormatFloat9 and
 * AppendJsonFloat, which must agree for finite values. The float test changes the C locale of the
 * whole process and sets it back to "C" before it ends.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <limits>
#include <string>

#include "json_text.h"

namespace vellantorium {
namespace {

std::string Json(std::string_view text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

TEST(JsonText, EscapesWhatJsonNeedsAndKeepsUtf8) {
    // Each byte that cannot be part of valid UTF-8 becomes its own U+FFFD: the five-byte word
    // gives five, the cut sequence one.
    const struct {
        std::string_view text;
        std::string json;
    } cases[] = {
        {"", "\"\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
        {std::string_view("\x01\x1f\x00", 3), "\"\\u0001\\u001f\\u0000\""},
        {"Введите число.", "\"Введите число.\""},
        {"\xF0\x9F\x8E\xB2", "\"\xF0\x9F\x8E\xB2\""},  // four bytes
        // Bytes that are not UTF-8: a Windows-1251 word, a cut sequence, an
        // overlong form, a surrogate and a code point beyond U+10FFFF.
        {"\xD7\xE8\xF1\xEB\xEE", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"a\xD0", "\"a\xEF\xBF\xBD\""},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Json(c.text), c.json) << c.json;
}

TEST(JsonText, FloatsReadBackExactlyInEveryLocale) {
    // A locale with a decimal comma, where one is installed for the tests.
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {-3.0f, "-3"},
        {0.5f, "0.5"},
        {0.1f, "0.100000001"},
        {1234.57f, "1234.56995"},
        {123456789.0f, "123456792"},
        {1e10f, "1e+10"},
        {-0.0f, "-0"},
        {1e-7f, "1.00000001e-07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFloat9(c.value), c.text);
        const std::string text = FormatFloat9(c.value);
        // No case holds 1, so a parse that fails and leaves this value untouched cannot pass.
        // from_chars ignores the locale and needs a decimal point.
        float back = 1.0f;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, c.value);
        std::string json;
        AppendJsonFloat(json, c.value);
        EXPECT_EQ(json, c.text);
    }
    // Must come before the skip, which returns from the test and would leave the comma locale to
    // later tests.
    std::setlocale(LC_ALL, "C");
    if (!comma) GTEST_SKIP() << "no de_DE.UTF-8 locale";
}

TEST(JsonText, NumbersJsonCannotHoldAreNull) {
    for (float value : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()}) {
        std::string json;
        AppendJsonFloat(json, value);
        EXPECT_EQ(json, "null");
    }
}

}  // namespace
}  // namespace vellantorium
