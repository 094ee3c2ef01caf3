/*
 * Turns numbers and text into JSON and CSV pieces, with std::to_chars for the numbers because it
 * ignores the locale. The float and money Append functions write null for what is not finite and
 * otherwise go through the Format functions. AppendJsonString walks its input, copies the UTF-8
 * sequences that SequenceLength accepts, replaces the bytes it refuses and escapes quotes,
 * backslashes and control characters.
 */
#include "json_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vellantorium {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char c) {
    // The two top bits must be 10: 0xBF masked with 0xC0 leaves 0x80.
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at the start of text, or 0.
std::size_t SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // text must hold at least one byte; AppendJsonString calls only while i is inside its text.
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // Bounds of the second byte, which some lead bytes narrow: E0 9F is refused because 9F lies
    // below A0.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only begin overlong forms of ASCII, so they end in the last branch, as stray
    // continuation bytes do.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (text.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(byte(i))) return 0;
    }
    return length;
}

}  // namespace

std::string FormatFloat9(float value) {
    std::array<char, 64> buffer;
    // Widening to double is exact, so the digits are those of the float itself: 0.1f gives
    // 0.100000001.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value),
                                      std::chars_format::general, 9);
    return std::string(buffer.data(), result.ptr);
}

std::string FormatMoney(double value) {
    std::array<char, 64> buffer;
    // Negative zero equals 0.0 and is replaced, so it shows as 0 and not as -0.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value == 0.0 ? 0.0 : value,
                                      std::chars_format::general, 15);
    return std::string(buffer.data(), result.ptr);
}

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = SequenceLength(text.substr(i));
            if (length == 0) {
                out += kReplacement;
                // Only one byte is given up, so a plain letter after a broken lead byte is still
                // copied.
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

void AppendJsonFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    out += FormatFloat9(value);
}

void AppendJsonMoney(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    out += FormatMoney(value);
}

void AppendJsonInt(std::string& out, std::int64_t value) {
    // Room enough for the longest value, 19 digits and a minus sign.
    std::array<char, 24> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

}  // namespace vellantorium
