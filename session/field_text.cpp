#include "field_text.h"

#include <array>
#include <charconv>
#include <limits>

namespace vellantorium {

std::string FormatFieldNumber(float value) {
    std::array<char, 64> buffer;
    // to_chars in general form is "%.*g" in the C locale.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value),
                                      std::chars_format::general, 6);
    return std::string(buffer.data(), result.ptr);
}

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

float ToFloat(double value) {
    // A double beyond the float range would be undefined to convert.
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return std::numeric_limits<float>::infinity();
    if (value < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

}  // namespace

std::optional<float> ReadFieldNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string_view rest = text.substr(i);
    double value = 0.0;
    if (StartsWithNoCase(rest, "inf")) {
        value = std::numeric_limits<double>::infinity();
    } else if (StartsWithNoCase(rest, "nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
    } else if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        const auto hex = std::from_chars(rest.data() + 2, rest.data() + rest.size(), value, std::chars_format::hex);
        if (hex.ec == std::errc::invalid_argument) value = 0.0;  // "0x" alone reads as 0
    } else {
        const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
        if (result.ec == std::errc::invalid_argument) return std::nullopt;
        if (result.ec == std::errc::result_out_of_range) {
            // Beyond the double range: too large reads as infinity, too small as 0.
            const std::string_view number(rest.data(), static_cast<std::size_t>(result.ptr - rest.data()));
            const std::size_t e = number.find_first_of("eE");
            const std::string_view mantissa = number.substr(0, e);
            const bool wholePartZero = mantissa.find_first_not_of("0") == std::string_view::npos ||
                                       mantissa[mantissa.find_first_not_of("0")] == '.';
            const bool tiny = e == std::string_view::npos ? wholePartZero : number.substr(e + 1).starts_with('-');
            value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        }
    }
    return ToFloat(negative ? -value : value);
}

}  // namespace vellantorium
