/*
 * Converts UTF-8 to Windows-1251 in a single pass, one output byte for each decoded character or
 * rejected byte. DecodeOne yields a code point and moves the shared index forward; Encode then
 * looks for that code point in kUpperHalf, whose position gives the byte. The index advances on
 * every call, which is what ends the loop.
 */
#include "windows_1251.h"

#include <array>
#include <cstdint>

namespace vellantorium {

namespace {

// Code points of bytes 0x80 to 0xFF; 0 marks the one byte the code page leaves unassigned.
constexpr std::array<std::uint16_t, 128> kUpperHalf{{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
}};

constexpr char kDefaultChar = '?';
// Above 0x10FFFF, so no decoded character can equal it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes one character at text[i] and advances i. A malformed sequence
// consumes only its first byte, so the bytes after it are read afresh.
char32_t DecodeOne(std::string_view text, std::size_t& i) {
    // Needs i < text.size(). The cast keeps bytes from 0x80 up from going negative where char is
    // signed.
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return kInvalid;
    }
    // Checked before the loop below reads text[i + k], so a sequence cut off by the end of the
    // text is never read past it.
    if (text.size() - i < length) {
        ++i;
        return kInvalid;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if (!IsContinuation(byte)) {
            ++i;
            return kInvalid;
        }
        // For D0 96: 0x10 shifted by 6 is 0x400, and 0x16 makes it 0x416.
        code = (code << 6) | (byte & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 gives 0, below 0x800), surrogates and values past the
    // Unicode range.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++i;
        return kInvalid;
    }
    i += length;
    return code;
}

char Encode(char32_t code) {
    if (code < 0x80)
        return static_cast<char>(code);
    // 0x0416 is found at k = 0x46, giving byte 0xC6.
    for (std::size_t k = 0; k < kUpperHalf.size(); ++k) {
        if (kUpperHalf[k] != 0 && kUpperHalf[k] == code)
            return static_cast<char>(0x80 + k);
    }
    return kDefaultChar;
}

}  // namespace

std::string Utf8ToWindows1251(std::string_view utf8) {
    std::string out;
    // Enough for the whole result, since each output byte uses up at least one input byte.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t code = DecodeOne(utf8, i);
        out.push_back(code == kInvalid ? kDefaultChar : Encode(code));
    }
    return out;
}

}  // namespace vellantorium
