#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vellantorium {

// Pieces of JSON and CSV text that read the same whatever the process locale.

// Nine significant digits, as "%.9g" in the C locale: enough for a float to
// read back exactly.
std::string FormatFloat9(float value);

// Money summed in double, to fifteen significant digits: a sum of chip
// values shows as the amount a player would write (0.1 + 0.2 as 0.3).
std::string FormatMoney(double value);

// A quoted JSON string. Bytes that are not UTF-8 become U+FFFD, so a script
// typed in another code page still gives valid JSON.
void AppendJsonString(std::string& out, std::string_view text);

// A float with nine significant digits; null for infinities and NaN, which
// JSON cannot hold.
void AppendJsonFloat(std::string& out, float value);
// Money as FormatMoney; null for infinities and NaN.
void AppendJsonMoney(std::string& out, double value);

void AppendJsonInt(std::string& out, std::int64_t value);

}  // namespace vellantorium
