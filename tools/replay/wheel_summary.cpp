/*
 * Counts the numbers played and the steps between them, adds up the loss a fair wheel would take,
 * and writes both as JSON or text. Add gathers the figures spin by spin; the two append functions
 * run the wheel test afresh on the counts at the time of the call.
 */
#include "wheel_summary.h"

#include <charconv>
#include <cmath>

#include "json_text.h"
#include "wheel_layout.h"

namespace vellantorium {

namespace {

// Nine significant digits in the C locale; null where JSON has no number.
std::string Number9(double value) {
    if (!std::isfinite(value)) return "null";
    char buffer[32];
    // Sign, nine digits, point and exponent fit well within 32 bytes, so the result needs no
    // check.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
    return std::string(buffer, result.ptr);
}

}  // namespace

void WheelSummary::Add(int number, std::int64_t stakeChips, double chipValue) {
    if (number >= 0 && number < kWheelNumbers) {
        counts_[number] += 1;
        // The first number has no predecessor, so the distances add up to one less than the
        // counts.
        if (last_ >= 0) distances_[ClockwiseDistance(last_, number)] += 1;
        last_ = number;
    }
    // 74 chips of 0.5 add 74 * 0.5 / 37 = 1.
    expectedLoss_ += static_cast<double>(stakeChips) * chipValue / kWheelNumbers;
}

void AppendWheelJson(std::string& out, const WheelSummary& wheel) {
    const WheelTest test = wheel.Test();
    out += ",\"wheel\":{\"spins\":";
    AppendJsonInt(out, test.spins);
    out += ",\"counts\":[";
    for (int n = 0; n < kWheelNumbers; ++n) {
        if (n > 0) out += ',';
        AppendJsonInt(out, wheel.Counts()[n]);
    }
    out += "],\"chiSquare\":" + Number9(test.chiSquare);
    out += ",\"pValue\":" + Number9(test.pValue);
    out += "},\"expectedLoss\":" + Number9(wheel.ExpectedLoss());
}

void AppendWheelText(std::string& out, const WheelSummary& wheel) {
    const WheelTest test = wheel.Test();
    out += "  wheel           chi-square " + Number9(test.chiSquare) + " (36 degrees of freedom), p-value " +
           Number9(test.pValue) + '\n';
    out += "  hits of 0-36   ";
    for (const std::int64_t count : wheel.Counts()) out += ' ' + std::to_string(count);
    out += '\n';
    out += "  expected loss   " + Number9(wheel.ExpectedLoss()) + " (1/37 of the stakes placed)\n";
}

}  // namespace vellantorium
