/*
 * Expands a printf-like text in one pass from left to right, copying plain characters and
 * replacing conversions with arguments. SafeFormat finds where each conversion ends,
 * ParseConversion decides whether its flags and width are supported, and AppendField pads the
 * value. Bad conversions are dropped and formatting goes on, so a faulty text gives a shorter
 * result and not an error.
 */
#include "safe_format.h"

#include <charconv>
#include <cstddef>

namespace vellantorium {

namespace {

// Characters that can sit between '%' and the conversion letter; skipping them
// all keeps the pieces of an unsupported conversion out of the text.
constexpr std::string_view kDirectiveChars = "-+ #0123456789.*'hlLqjzt";

struct Conversion {
    bool leftAlign = false;
    int width = 0;
    bool supported = false;
};

// text is what lies between '%' and the conversion letter.
Conversion ParseConversion(std::string_view text) {
    // supported stays false until the whole text has been read, so each early return rejects the
    // conversion.
    Conversion conversion;
    std::size_t i = 0;
    while (i < text.size() && text[i] == '-') {
        conversion.leftAlign = true;
        ++i;
    }
    if (i < text.size() && text[i] == '0') return conversion;  // zero padding is not ours
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return conversion;
        conversion.width = conversion.width * 10 + (c - '0');
        // Checking after each digit keeps the int from overflowing: width is at most 255 before
        // the next digit, so it can't pass 2559.
        if (conversion.width > kMaxFieldWidth) return conversion;
    }
    conversion.supported = true;
    return conversion;
}

// Width is a minimum; a longer value is written whole.
void AppendField(std::string& out, std::string_view value, const Conversion& conversion) {
    const std::size_t width = static_cast<std::size_t>(conversion.width);
    const std::size_t pad = value.size() < width ? width - value.size() : 0;
    if (!conversion.leftAlign) out.append(pad, ' ');
    out.append(value);
    if (conversion.leftAlign) out.append(pad, ' ');
}

}  // namespace

std::string SafeFormat(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t nextArg = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c != '%') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out.push_back('%');
            i += 2;
            continue;
        }
        std::size_t end = i + 1;
        while (end < format.size() && kDirectiveChars.find(format[end]) != std::string_view::npos) ++end;
        // What was written so far is kept: "50%" gives "50".
        if (end >= format.size()) break;  // a conversion cut off by the end of the text
        const char letter = format[end];
        const Conversion conversion = ParseConversion(format.substr(i + 1, end - i - 1));
        i = end + 1;
        if (letter != 'd' && letter != 's') continue;
        if (nextArg >= args.size()) continue;
        // The argument is taken before the supported check, so later conversions keep their own:
        // "%05d %s" with 7 and "x" gives " x".
        const FormatArg& arg = args[nextArg++];
        if (!conversion.supported) continue;
        if (letter == 'd') {
            if (const int* number = std::get_if<int>(&arg)) {
                // The longest int, -2147483648, takes 11 characters, so to_chars can't run out of
                // room.
                char digits[16];
                const auto result = std::to_chars(digits, digits + sizeof digits, *number);
                AppendField(out, std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)), conversion);
            }
        } else if (const std::string_view* text = std::get_if<std::string_view>(&arg)) {
            AppendField(out, *text, conversion);
        }
    }
    return out;
}

}  // namespace vellantorium
