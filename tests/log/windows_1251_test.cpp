/*
 * Feeds UTF-8 text to Utf8ToWindows1251 and compares the result byte for byte. The alphabet test
 * checks two runs of 32 letters by arithmetic; a table of named cases covers the rest. A
 * well-formed character without a place in the code page must give one question mark, malformed
 * input one for each byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "windows_1251.h"

namespace vellantorium {
namespace {

TEST(Windows1251, RussianAlphabetTakesOneByteALetter) {
    const std::string upper = Utf8ToWindows1251("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    const std::string lower = Utf8ToWindows1251("абвгдежзийклмнопрстуфхцчшщъыьэюя");
    ASSERT_EQ(upper.size(), 32u);
    ASSERT_EQ(lower.size(), 32u);
    for (int i = 0; i < 32; ++i) {
        // Where char is signed, byte 0xC0 would read as -64, hence the cast. Capitals run from
        // 0xC0 to 0xDF, small letters from 0xE0 to 0xFF.
        EXPECT_EQ(static_cast<unsigned char>(upper[i]), 0xC0 + i) << "capital " << i;
        EXPECT_EQ(static_cast<unsigned char>(lower[i]), 0xE0 + i) << "small " << i;
    }
    EXPECT_EQ(Utf8ToWindows1251("Ёё"), "\xa8\xb8");
}

struct ConversionCase {
    const char* name;
    std::string utf8;
    std::string expected;
};

void PrintTo(const ConversionCase& c, std::ostream* out) {
    *out << c.name;
}

class Windows1251Cases : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Windows1251Cases, Convert) {
    EXPECT_EQ(Utf8ToWindows1251(GetParam().utf8), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Windows1251Cases,
    ::testing::Values(
        ConversionCase{"Ascii", " 0 - 1-18 %d\r\n", " 0 - 1-18 %d\r\n"},
        ConversionCase{"EmbeddedZero", std::string("a\0b", 3), std::string("a\0b", 3)},
        ConversionCase{"Punctuation", "№ € — «» \xc2\xa0", "\xb9 \x88 \x97 \xab\xbb \xa0"},
        ConversionCase{"OtherCyrillic", "ЂђЇїҐґ", "\x80\x90\xaf\xbf\xa5\xb4"},
        ConversionCase{"Greek", "Ω", "?"}, ConversionCase{"Han", "中", "?"},
        ConversionCase{"OutsideTheBasicPlane", "a\xf0\x9f\x98\x80z", "a?z"},
        ConversionCase{"TheUnassignedByte", "\xc2\x98", "?"},
        ConversionCase{"StrayBytes", "\xff\x80\xfe", "???"},
        ConversionCase{"CutSequence", "\xd0", "?"},
        ConversionCase{"BrokenSequence",
                       "\xd0"
                       "A\xe2\x82z",
                       "?A??z"},
        ConversionCase{"Overlong", "\xc0\xaf\xe0\x80\xaf", "?????"},
        ConversionCase{"Surrogate", "\xed\xa0\x80", "???"},
        ConversionCase{"BeyondUnicode", "\xf4\x90\x80\x80", "????"}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) {
        // This becomes part of the test's name, so case names must be unique and hold letters and
        // digits only.
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace vellantorium
