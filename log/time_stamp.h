#pragma once

#include <string>
#include <string_view>

#include "clock.h"

namespace vellantorium {

// "hh:mm:ss  dd:mm:yyyy": 20 characters for years 1000 to 9999. The format is
// fixed and never taken from a language's texts.
std::string FormatTimeStamp(const LocalTime& time);

// The time stamp up to its first blank: "hh:mm:ss".
std::string_view TimeOfDay(std::string_view timeStamp);

}  // namespace vellantorium
