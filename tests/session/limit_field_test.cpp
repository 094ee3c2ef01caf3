/*
 * Checks how the text of a limit field becomes a status and a value, and how a value becomes text
 * again. The outcome depends on the text, on the rule the field belongs to and on the decimal
 * separator of the language. One table of cases covers reading; the second test formats values,
 * reads them back and expects the very same number under a system locale with a decimal comma, if
 * there is one.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "limit_field.h"

namespace vellantorium {
namespace {

using Status = LimitField::Status;

// One text with the rule and separator it is read under. The value is 0 for each status other than
// Set.
struct FieldCase {
    const char* text;
    StopRule rule;
    char separator;
    Status status;
    double value;
};

// What a player types, in Russian (comma) and English (point).
const FieldCase kCases[] = {
    {"", StopRule::StopLoss, ',', Status::Off, 0},
    {"  ", StopRule::TakeProfit, '.', Status::Off, 0},
    {"50", StopRule::StopLoss, ',', Status::Set, 50},
    {"50,5", StopRule::StopLoss, ',', Status::Set, 50.5},
    {"50.5", StopRule::StopLoss, ',', Status::Set, 50.5},  // a point is read in Russian too
    {"50.5", StopRule::MaxStake, '.', Status::Set, 50.5},
    {"50,5", StopRule::MaxStake, '.', Status::NotANumber, 0},  // in English a comma groups thousands
    {"1,000.5", StopRule::TakeProfit, '.', Status::Set, 1000.5},
    {"1,000,000", StopRule::MaxSpins, '.', Status::Set, 1000000},
    {"1,000", StopRule::MaxSpins, ',', Status::NotWhole, 0},  // a count takes no separator
    {",5", StopRule::Minutes, ',', Status::Set, 0.5},
    {" 12,25 ", StopRule::TakeProfit, ',', Status::Set, 12.25},
    {"-5", StopRule::StopLoss, ',', Status::Set, 5},  // the floor its label speaks of
    {"-5", StopRule::TakeProfit, ',', Status::NotAboveZero, 0},
    {"0", StopRule::MaxStake, '.', Status::NotAboveZero, 0},
    {"0,000", StopRule::StopLoss, ',', Status::NotAboveZero, 0},
    {"0.001", StopRule::StopLoss, '.', Status::Set, 0.001},
    {"0.001", StopRule::MaxSpins, '.', Status::NotWhole, 0},
    {"2,5", StopRule::MaxSpins, ',', Status::NotWhole, 0},
    {"300", StopRule::MaxSpins, ',', Status::Set, 300},
    {"1 000", StopRule::MaxSpins, ',', Status::Set, 1000},
    {"1\xC2\xA0"
     "000,5",
     StopRule::StopLoss, ',', Status::Set, 1000.5},
    {"12 345 678", StopRule::TakeProfit, '.', Status::Set, 12345678},
    {"1 00", StopRule::StopLoss, ',', Status::NotANumber, 0},
    {"1000 000", StopRule::StopLoss, ',', Status::NotANumber, 0},
    {"abc", StopRule::StopLoss, ',', Status::NotANumber, 0},
    {"5x", StopRule::StopLoss, ',', Status::NotANumber, 0},
    {"1,2,3", StopRule::StopLoss, ',', Status::NotANumber, 0},
    {"5,", StopRule::StopLoss, ',', Status::NotANumber, 0},
    {"--5", StopRule::StopLoss, ',', Status::NotANumber, 0},
    {"1e308", StopRule::MaxStake, '.', Status::NotANumber, 0},
    {"inf", StopRule::MaxStake, '.', Status::NotANumber, 0},
    {"99999999999999999999", StopRule::StopLoss, ',', Status::TooLarge, 0},
    {"2000000", StopRule::Minutes, ',', Status::TooLarge, 0},
};

TEST(LimitField, ReadsWhatAPlayerTypesInEitherLanguage) {
    // Grouped digits must come in threes after the first group: "1 000" is 1000, but "1 00" and
    // "1000 000" are no numbers. The rule decides the rest: "-5" is 5 for a stop-loss but not
    // above zero for a take-profit, and "0.001" is a fine amount but no whole count of spins.
    // Exponents and "inf" are refused as text, while a long row of digits is a number that is too
    // large.
    for (const FieldCase& c : kCases) {
        const LimitField read = ReadLimitField(c.text, c.rule, c.separator);
        EXPECT_EQ(read.status, c.status) << '"' << c.text << "\" in " << StopRuleName(c.rule);
        // An exact comparison: "50,5" must give the same double as the literal 50.5, and a refused
        // text must leave 0.
        EXPECT_EQ(read.value, c.value) << '"' << c.text << "\" in " << StopRuleName(c.rule);
    }
}

// The system's locale never changes how a field reads or shows.
TEST(LimitField, ShowsWithTheLanguagesSeparatorAndReadsBack) {
    // A decimal comma in the system's locale where one is installed.
    const bool comma =
        std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr || std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr;
    for (const char separator : {',', '.'}) {
        // The reader refuses exponent forms such as "1e308", so 1e11 has to be written out in
        // digits. 0.001 tests the small end.
        for (const double value : {50.5, 0.001, 12345678.0, 1e11}) {
            const std::string text = FormatLimitField(value, separator);
            // The other separator must not appear even for grouping: 12345678 in English carries
            // no commas.
            EXPECT_EQ(text.find(separator == ',' ? '.' : ','), std::string::npos) << text;
            // Take-profit accepts fractions and large amounts, so all four values can be read back
            // under the one rule.
            const LimitField read = ReadLimitField(text, StopRule::TakeProfit, separator);
            EXPECT_EQ(read.status, Status::Set) << text;
            EXPECT_EQ(read.value, value) << text;
        }
    }
    EXPECT_EQ(FormatLimitField(50.5, ','), "50,5");
    // Goes back to the C locale, so that tests run later in the same process do not inherit the
    // comma.
    if (comma) std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace vellantorium
