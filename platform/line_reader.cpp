/*
 * Consumes a line from front to back: reads skip leading blanks and cut what they took off rest_,
 * so calls must follow the order of the fields. A failed read may still have moved on: Number
 * drops the word it refuses, while Quoted leaves its text in place. Words are views into the
 * caller's characters, which must outlive them; quoted texts and flags are copies.
 */
#include "line_reader.h"

#include <charconv>

namespace vellantorium {

namespace {

bool IsBlank(char c) {
    // With the carriage return as a blank, a line ending in CR LF and split at the line feed still
    // reaches AtEnd.
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

void LineReader::SkipBlanks() {
    while (!rest_.empty() && IsBlank(rest_.front())) rest_.remove_prefix(1);
}

std::optional<std::string_view> LineReader::Word() {
    SkipBlanks();
    if (rest_.empty() || rest_.front() == '"') return std::nullopt;
    // Only a blank ends a word, so a later quote stays in it: ab"c is one word.
    std::size_t end = 0;
    while (end < rest_.size() && !IsBlank(rest_[end])) ++end;
    const std::string_view word = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return word;
}

std::optional<int> LineReader::Number(int low, int high) {
    const auto word = Word();
    if (!word) return std::nullopt;
    int value = 0;
    const auto result = std::from_chars(word->data(), word->data() + word->size(), value);
    // For 12x the parse stops at x, short of the word's end, so it is refused; overflow sets ec.
    if (result.ec != std::errc() || result.ptr != word->data() + word->size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::optional<std::string> LineReader::Quoted() {
    SkipBlanks();
    if (rest_.empty() || rest_.front() != '"') return std::nullopt;
    std::string text;
    for (std::size_t i = 1; i < rest_.size(); ++i) {
        const char c = rest_[i];
        if (c == '"') {
            rest_.remove_prefix(i + 1);
            return text;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // Stepping onto the escaped character here keeps \" from closing the text.
        if (++i == rest_.size()) return std::nullopt;
        switch (rest_[i]) {
            case '"':
                text += '"';
                break;
            case '\\':
                text += '\\';
                break;
            case 'r':
                text += '\r';
                break;
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;  // no closing quote
}

std::optional<std::vector<std::string>> LineReader::Flags() {
    std::vector<std::string> flags;
    while (!AtEnd()) {
        const auto word = Word();
        if (!word) return std::nullopt;
        flags.emplace_back(*word);
    }
    return flags;
}

bool LineReader::AtEnd() {
    SkipBlanks();
    return rest_.empty();
}

}  // namespace vellantorium
