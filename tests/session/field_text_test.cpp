#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>

#include "field_text.h"

namespace vellantorium {
namespace {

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

TEST(FieldText, IgnoresTheUsersLocale) {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr && std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 2.5);
    ASSERT_STREQ(printed, "2,5") << "the locale under test writes a comma";
    EXPECT_EQ(FormatFieldNumber(2.5f), "2.5");
    EXPECT_EQ(ReadFieldNumber("2.5"), 2.5f);
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace vellantorium
