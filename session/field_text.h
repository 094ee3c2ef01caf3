#pragma once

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

// What a field showing `value` gives back when read: ReadFieldNumber of
// FormatFieldNumber, without either for the whole numbers that come back as
// they are.
std::optional<float> ReadBackFieldNumber(float value);

}  // namespace vellantorium
