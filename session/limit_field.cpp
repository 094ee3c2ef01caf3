#include "limit_field.h"

#include <charconv>
#include <cmath>

namespace vellantorium {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The blanks a player or a copied number puts between groups of digits:
// space, no-break space (U+00A0) and narrow no-break space (U+202F), in UTF-8.
std::size_t BlankAt(std::string_view text, std::size_t i) {
    if (text[i] == ' ') return 1;
    if (text.substr(i, 2) == "\xC2\xA0") return 2;
    if (text.substr(i, 3) == "\xE2\x80\xAF") return 3;
    return 0;
}

// Digits with at most one separator, blanks only between groups of three
// digits before it; the C-locale text of the number, or "" when it is not one.
std::string Plain(std::string_view text, char decimalSeparator) {
    std::string out;
    int groupDigits = 0;   // digits since the last blank
    bool grouped = false;  // a blank came before the separator
    bool fraction = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (IsDigit(c)) {
            out += c;
            ++groupDigits;
            ++i;
            continue;
        }
        // In English a comma groups thousands as a blank does.
        const std::size_t blank = decimalSeparator == '.' && c == ',' ? 1 : BlankAt(text, i);
        if (blank != 0) {
            // A blank follows one to three digits, or three after another blank.
            if (fraction || groupDigits == 0 || groupDigits > 3 || (grouped && groupDigits != 3)) return {};
            grouped = true;
            groupDigits = 0;
            i += blank;
            continue;
        }
        const bool separator = c == decimalSeparator || (decimalSeparator == ',' && c == '.');
        if (!separator || fraction) return {};
        if (grouped && groupDigits != 3) return {};
        if (out.empty()) out += '0';  // ",5" is half
        out += '.';
        fraction = true;
        groupDigits = 0;
        ++i;
    }
    if (grouped && !fraction && groupDigits != 3) return {};
    if (out.empty() || out.back() == '.') return {};
    return out;
}

}  // namespace

double LargestLimit(StopRule rule) {
    switch (rule) {
        case StopRule::MaxSpins:
            return 1e12;
        case StopRule::Minutes:
            return 1e6;  // about two years
        default:
            return 1e12;
    }
}

LimitField ReadLimitField(std::string_view text, StopRule rule, char decimalSeparator) {
    // Blanks around the number do not count.
    while (!text.empty() && (text.front() == '\t' || BlankAt(text, 0) != 0)) {
        text.remove_prefix(text.front() == '\t' ? 1 : BlankAt(text, 0));
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    while (text.size() >= 2 && text.substr(text.size() - 2) == "\xC2\xA0") text.remove_suffix(2);
    if (text.empty()) return {};
    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::string plain = Plain(text, decimalSeparator);
    if (plain.empty()) return {LimitField::Status::NotANumber, 0.0};
    double value = 0.0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec == std::errc::result_out_of_range || (result.ec == std::errc() && value > LargestLimit(rule))) {
        return {LimitField::Status::TooLarge, 0.0};
    }
    if (result.ec != std::errc() || !std::isfinite(value)) return {LimitField::Status::NotANumber, 0.0};
    // "-5" for the stop-loss is the score's floor, as its label puts it.
    if (negative && rule != StopRule::StopLoss) return {LimitField::Status::NotAboveZero, 0.0};
    if (value <= 0.0) return {LimitField::Status::NotAboveZero, 0.0};
    // No separator at all in a count: "1,000" would be one spin in Russian.
    if (rule == StopRule::MaxSpins && plain.find('.') != std::string::npos) {
        return {LimitField::Status::NotWhole, 0.0};
    }
    return {LimitField::Status::Set, value};
}

std::string FormatLimitField(double value, char decimalSeparator) {
    char buffer[400];  // room for the longest fixed double
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == '.') c = decimalSeparator;
    }
    return text;
}

}  // namespace vellantorium
