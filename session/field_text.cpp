#include "field_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "c_number.h"

namespace vellantorium {

std::string FormatFieldNumber(float value) {
    std::array<char, 64> buffer;
    // The score is a whole number after every spin with whole chips.
    if (IsShortWholeNumber(value)) {
        if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<int>(value));
        return std::string(buffer.data(), result.ptr);
    }
    // to_chars in general form is "%.*g" in the C locale.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value),
                                      std::chars_format::general, 6);
    return std::string(buffer.data(), result.ptr);
}

namespace {

// The double stored in a float as the processor rounds it; written out, as a
// double beyond the float range is undefined to convert.
float ToFloat(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    // Halfway from the largest float to the next power of two: from there up,
    // rounding to nearest gives infinity.
    constexpr double kOverflow = 0x1.ffffffp127;
    if (value >= kOverflow) return std::numeric_limits<float>::infinity();
    if (value <= -kOverflow) return -std::numeric_limits<float>::infinity();
    if (value > kMax) return std::numeric_limits<float>::max();
    if (value < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

// Digits with an optional sign and fraction, fifteen digits at most: the
// number and its power of ten are exact doubles, so one division rounds it
// exactly as the C library's reading does. Anything else is left to that.
std::optional<double> ReadPlainDecimal(std::string_view text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    std::int64_t digits = 0;
    int count = 0;
    int fraction = 0;
    bool point = false;
    bool digitBeforePoint = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++count > 15) return std::nullopt;
            digits = digits * 10 + (c - '0');
            if (point) {
                ++fraction;
            } else {
                digitBeforePoint = true;
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digitBeforePoint || (point && fraction == 0)) return std::nullopt;
    static constexpr std::array<double, 16> kPowers{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double magnitude = static_cast<double>(digits) / kPowers[static_cast<std::size_t>(fraction)];
    return negative ? -magnitude : magnitude;
}

}  // namespace

std::optional<float> ReadFieldNumber(std::string_view text) {
    if (const std::optional<double> plain = ReadPlainDecimal(text)) return ToFloat(*plain);
    // The C library's own reading in its "C" locale, whatever the user's
    // locale: every corner (signs, hexadecimal, infinities, rounding) as it is.
    constexpr std::size_t kShort = 128;
    std::array<char, kShort> shortCopy;
    std::string longCopy;
    const char* terminated = nullptr;
    if (text.size() < kShort) {
        std::copy(text.begin(), text.end(), shortCopy.begin());
        shortCopy[text.size()] = '\0';
        terminated = shortCopy.data();
    } else {
        longCopy.assign(text);
        terminated = longCopy.c_str();
    }
    char* end = nullptr;
    const double value = StrtodInCLocale(terminated, &end);
    if (end == terminated) return std::nullopt;
    return ToFloat(value);
}

}  // namespace vellantorium
