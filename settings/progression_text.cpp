/*
 * Turns progression text such as "1,2,Q" into stored entries and back. The parser makes one 16-bit
 * entry of each token, with -1 for a Q, and sets length to the number of stakes before the first
 * Q. Both formatters share one template that works on 16-bit and 32-bit steps alike.
 */
#include "progression_text.h"

#include <algorithm>
#include <cstdio>

#include "settings_int.h"

namespace vellantorium {

namespace {

constexpr int kQ = -1;
constexpr int kMaxStake = 32767;

bool IsDelimiter(char c) {
    return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r';
}

// A damaged file may claim any count; only the stored entries exist.
int StoredEntries(std::int32_t tokenCount) {
    return std::clamp<std::int32_t>(tokenCount, 0, kMaxProgressionSteps);
}

template <typename Steps>
std::string Format(std::int32_t tokenCount, const Steps& steps) {
    std::string text;
    char buffer[16];
    const int count = StoredEntries(tokenCount);
    for (int i = 0; i < count; ++i) {
        if (steps[i] == kQ) {
            text += "Q,";
        } else {
            // The longest entry, "-2147483648,", takes 12 characters and a terminator, which fits
            // the 16 bytes.
            const int n = std::snprintf(buffer, sizeof buffer, "%d,", static_cast<int>(steps[i]));
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    if (!text.empty() && text.back() == ',') text.pop_back();
    return text;
}

}  // namespace

Progression ParseProgression(std::string_view text) {
    Progression p{0, 0, {}};
    int firstQ = -1;
    std::size_t i = 0;
    while (p.tokenCount < kMaxProgressionSteps) {
        while (i < text.size() && IsDelimiter(text[i])) ++i;
        if (i == text.size()) break;
        const std::size_t start = i;
        while (i < text.size() && !IsDelimiter(text[i])) ++i;
        const std::string_view token = text.substr(start, i - start);
        std::int16_t value = kQ;
        // Only a capital Q counts; "q" has no digits and becomes a stake of 0.
        if (token.front() == 'Q') {
            if (firstQ < 0) firstQ = p.tokenCount;
        } else {
            const int n = ReadSettingsInteger(token);
            // Out of range gives 0, not the nearest limit: 40000 and -5 both become 0.
            value = static_cast<std::int16_t>(n < 0 || n > kMaxStake ? 0 : n);
        }
        p.steps[p.tokenCount++] = value;
    }
    // Tokens after the first Q are kept but not counted in length: "1,2,Q,5" gives tokenCount 4
    // and length 2.
    p.length = firstQ < 0 ? p.tokenCount : firstQ;
    // A text that starts with Q has entries but no stake, so it gets the default too.
    if (p.tokenCount == 0 || p.length == 0) return Progression::Default();
    return p;
}

void BoundProgressionCounts(Progression& progression) {
    progression.tokenCount = StoredEntries(progression.tokenCount);
    progression.length = std::clamp<std::int32_t>(progression.length, 1, kMaxProgressionSteps);
}

std::string FormatProgression(const Progression& progression) {
    return Format(progression.tokenCount, progression.steps);
}

std::string FormatLegacyProgression(const LegacyProgression& progression) {
    return Format(progression.tokenCount, progression.steps);
}

}  // namespace vellantorium
