#include "field_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string>

#include "c_number.h"

namespace vellantorium {

std::string FormatFieldNumber(float value) {
    std::array<char, 64> buffer;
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

}  // namespace

std::optional<float> ReadFieldNumber(std::string_view text) {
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
