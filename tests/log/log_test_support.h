/*
 * Test data shared by the log tests: a text source backed by a map, and the expected bytes of log
 * records. The bytes are spelled out by hand, so the comparison does not pass through the
 * formatter or the code page conversion under test. Whole records are joined from the smaller
 * constants, with the fixed clock's default time built in. A test that moves the clock has to
 * spell out its own stamps.
 */
#pragma once

#include <map>
#include <string>

#include "fixed_clock.h"
#include "memory_log_file.h"
#include "temp_directory.h"
#include "text_source.h"

namespace vellantorium::testing {

class MapTexts final : public TextSource {
public:
    explicit MapTexts(std::map<int, std::string> texts) : texts_(std::move(texts)) {}
    // An id that is not in the map gives an empty text, so a test lists only the texts it needs.
    std::string Text(int id) const override {
        const auto found = texts_.find(id);
        return found == texts_.end() ? std::string() : found->second;
    }

private:
    std::map<int, std::string> texts_;
};

// Log records in Windows-1251, written out by hand for the fixed clock's
// default time.
namespace bytes {
inline const std::string kTime = "14:03:27";
inline const std::string kStamp = "14:03:27  17:12:2026";
// CR LF "Начало сессии - " and "Конец  сессии - "
inline const std::string kHeaderText = "\r\n\xcd\xe0\xf7\xe0\xeb\xee \xf1\xe5\xf1\xf1\xe8\xe8 - ";
inline const std::string kEndText = "\xca\xee\xed\xe5\xf6  \xf1\xe5\xf1\xf1\xe8\xe8 - ";
inline const std::string kBlack = "\xd7\xe5\xf0\xed\xee\xe5";        // Черное
inline const std::string kRed = "\xca\xf0\xe0\xf1\xed\xee\xe5";      // Красное
inline const std::string kEven = "\xd7\xe5\xf2\xed\xee\xe5";         // Четное
inline const std::string kOdd = "\xcd\xe5\xf7\xe5\xf2\xed\xee\xe5";  // Нечетное
inline const std::string kDozen = "\xc4\xfe\xe6\xe8\xed\xe0";        // Дюжина
inline const std::string kColumn = "\xd0\xff\xe4";                   // Ряд

// Must stay below the constants it joins: inline variables are initialised in order of definition.
inline const std::string kHeader = kHeaderText + kStamp + "\r\n";
inline const std::string kEnd = kEndText + kStamp + "\r\n\r\n\r\n";

// The spin lines of the numbers the tests use.
inline const std::map<int, std::string> kSpinLines{
    {0, " 0 - " + kTime + "\r\n"},
    {1, " 1  " + kRed + "," + kOdd + ", 1-18, 1 " + kDozen + ", 1 " + kColumn + " - " + kTime + "\r\n"},
    {5, " 5  " + kRed + "," + kOdd + ", 1-18, 1 " + kDozen + ", 2 " + kColumn + " - " + kTime + "\r\n"},
    {18, "18  " + kRed + ",  " + kEven + ", 1-18, 2 " + kDozen + ", 3 " + kColumn + " - " + kTime + "\r\n"},
    {19, "19  " + kRed + "," + kOdd + ",19-36, 2 " + kDozen + ", 1 " + kColumn + " - " + kTime + "\r\n"},
    {20, "20   " + kBlack + ",  " + kEven + ",19-36, 2 " + kDozen + ", 2 " + kColumn + " - " + kTime + "\r\n"},
    {36, "36  " + kRed + ",  " + kEven + ",19-36, 3 " + kDozen + ", 3 " + kColumn + " - " + kTime + "\r\n"},
};
// at() throws for a number without a line above, such as 7; add the line before using a new
// number.
inline const std::string& Spin(int number) {
    return kSpinLines.at(number);
}
}  // namespace bytes

}  // namespace vellantorium::testing
