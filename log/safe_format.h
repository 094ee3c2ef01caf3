#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace vellantorium {

using FormatArg = std::variant<int, std::string_view>;

// Widest field a format may ask for; anything wider is treated as a bad conversion.
inline constexpr int kMaxFieldWidth = 255;

// printf-like formatting for texts that come from resource tables, which are
// outside input and so never reach printf. Understands "%%",
// "%[-][width]d" and "%[-][width]s" only. Widths count bytes: it runs on
// 8-bit text. A conversion that ends in d or s takes the next argument; it prints
// nothing when it is not one of the forms above, when the argument is missing
// or of the other type. Any other conversion prints nothing and takes no argument.
std::string SafeFormat(std::string_view format, std::span<const FormatArg> args);

inline std::string SafeFormat(std::string_view format, std::initializer_list<FormatArg> args) {
    return SafeFormat(format, std::span<const FormatArg>(args.begin(), args.size()));
}

}  // namespace vellantorium
