#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellantorium {

// The score and chip fields: six significant digits, "%.*g" with precision 6,
// always with a point whatever the user's locale.
std::string FormatFieldNumber(float value);

// "%lf" reading: leading blanks skipped, the leading number taken whatever
// follows it ("2,5" reads 2). No leading number: nothing.
std::optional<float> ReadFieldNumber(std::string_view text);

// A whole number under a million: written with all its digits, as the
// general form would, and read back as it is.
inline bool IsShortWholeNumber(float value) {
    return value > -1e6f && value < 1e6f && static_cast<float>(static_cast<std::int32_t>(value)) == value;
}

// What a field showing `value` gives back when read: ReadFieldNumber of
// FormatFieldNumber, without either for the short whole numbers.
inline std::optional<float> ReadBackFieldNumber(float value) {
    if (IsShortWholeNumber(value)) return value;
    return ReadFieldNumber(FormatFieldNumber(value));
}

}  // namespace vellantorium
