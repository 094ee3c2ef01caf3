#include "safe_format.h"

#include <charconv>
#include <cstddef>

namespace vellantorium {

namespace {

// Characters that can sit between '%' and the conversion letter in a printf
// spec; skipping them all keeps the pieces of an unsupported spec out of the text.
constexpr std::string_view kSpecChars = "-+ #0123456789.*'hlLqjzt";

struct Spec {
    bool leftAlign = false;
    int width = 0;
    bool supported = false;
};

// text is what lies between '%' and the conversion letter.
Spec ParseSpec(std::string_view text) {
    Spec spec;
    std::size_t i = 0;
    while (i < text.size() && text[i] == '-') {
        spec.leftAlign = true;
        ++i;
    }
    if (i < text.size() && text[i] == '0')
        return spec;  // zero padding is not ours
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return spec;
        spec.width = spec.width * 10 + (c - '0');
        if (spec.width > kMaxFieldWidth)
            return spec;
    }
    spec.supported = true;
    return spec;
}

void AppendField(std::string& out, std::string_view value, const Spec& spec) {
    const std::size_t width = static_cast<std::size_t>(spec.width);
    const std::size_t pad = value.size() < width ? width - value.size() : 0;
    if (!spec.leftAlign)
        out.append(pad, ' ');
    out.append(value);
    if (spec.leftAlign)
        out.append(pad, ' ');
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
        while (end < format.size() && kSpecChars.find(format[end]) != std::string_view::npos)
            ++end;
        if (end >= format.size())
            break;  // a spec cut off by the end of the text
        const char conversion = format[end];
        const Spec spec = ParseSpec(format.substr(i + 1, end - i - 1));
        i = end + 1;
        if (conversion != 'd' && conversion != 's')
            continue;
        if (nextArg >= args.size())
            continue;
        const FormatArg& arg = args[nextArg++];
        if (!spec.supported)
            continue;
        if (conversion == 'd') {
            if (const int* number = std::get_if<int>(&arg)) {
                char digits[16];
                const auto result = std::to_chars(digits, digits + sizeof digits, *number);
                AppendField(out,
                            std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)),
                            spec);
            }
        } else if (const std::string_view* text = std::get_if<std::string_view>(&arg)) {
            AppendField(out, *text, spec);
        }
    }
    return out;
}

}  // namespace vellantorium
