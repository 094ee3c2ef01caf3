/*
 * Reads integers from settings text without ever failing and brings typed thresholds and bet
 * limits into range.
 */
#include "settings_int.h"

#include <cstdint>
#include <limits>

namespace vellantorium {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

int ReadSettingsInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // One more than the largest int, so that the magnitude of the smallest one, 2147483648, still
    // fits; a positive value that reaches it is lowered to 2147483647.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > kLimit) magnitude = kLimit;  // long texts cannot overflow
    }
    if (negative) return static_cast<int>(-magnitude);
    return magnitude >= kLimit ? std::numeric_limits<int>::max() : static_cast<int>(magnitude);
}

int NormaliseThreshold(int value) {
    return value < 1 ? 1 : value;
}

int NormaliseMaxBets(int value, int itemCount) {
    const int atLeastOne = value < 1 ? 1 : value;
    // The upper bound is applied last and wins: a value of 5 with no items gives 0, not 1.
    return atLeastOne > itemCount ? itemCount : atLeastOne;
}

}  // namespace vellantorium
