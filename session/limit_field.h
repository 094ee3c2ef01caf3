#pragma once

#include <string>
#include <string_view>

#include "stop_rules.h"

namespace vellantorium {

// What the player typed into a field of the limits dialog, read the same
// whatever the system's locale: digits, one decimal separator of the
// language (in Russian a point is taken too), thousands grouped by blanks
// ("1 000", and in English "1,000"). The stop-loss may be typed as the floor
// of the score ("-5").
struct LimitField {
    enum class Status { Off, Set, NotANumber, NotAboveZero, NotWhole, TooLarge };
    Status status = Status::Off;  // Off: the field is empty
    double value = 0.0;
};

// The largest value each field takes: far beyond any session, and below
// where the score's money stops being exact.
double LargestLimit(StopRule rule);

LimitField ReadLimitField(std::string_view text, StopRule rule, char decimalSeparator);

// A limit as the dialog shows it: the shortest decimal, the language's separator.
std::string FormatLimitField(double value, char decimalSeparator);

}  // namespace vellantorium
