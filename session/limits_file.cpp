/*
 * Turns the player's limits into lines of text and back, and moves that text through the config
 * file port. Loading runs line by line through ParseLimits, where StopRuleFromName picks the limit
 * and Money or Count judges the value. FormatLimits writes the same keys, which must stay spelled
 * as StopRuleFromName knows them, or a saved limit would be skipped at the next load.
 */
#include "limits_file.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vellantorium {

namespace {

// Far more than any limits file; the rest of a bigger one is not read.
constexpr std::size_t kLargestLimitsFile = 64 * 1024;

// Taking '\r' off lets a file with CRLF line ends read like one with plain '\n'.
std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// from_chars reads in the C locale whatever the system's.
std::optional<double> Money(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The number must fill the whole text, so "10x" is refused. from_chars also accepts "inf" and
    // "nan", which isfinite turns away.
    if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value) || value <= 0.0) {
        return std::nullopt;
    }
    return value;
}

// "1.5" gives none, as reading stops at the point; so does a number too big for 64 bits.
std::optional<std::int64_t> Count(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end || value <= 0) return std::nullopt;
    return value;
}

void AppendMoney(std::string& out, std::string_view key, const std::optional<double>& value) {
    if (!value) return;
    // Without a precision to_chars writes the shortest text that reads back as the same double,
    // 1000000 as "1e+06", and that always fits here.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, *value);
    out += key;
    out += '=';
    out.append(buffer, result.ptr);
    out += '\n';
}

}  // namespace

std::optional<double> ParseLimitMoney(std::string_view text) {
    return Money(text);
}

std::optional<std::int64_t> ParseLimitCount(std::string_view text) {
    return Count(text);
}

StopLimits ParseLimits(std::string_view text) {
    StopLimits limits;
    // As an editor may save it.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its '\n'. Adding 1 to npos would wrap to 0 and read the same line
        // forever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        // Each case assigns even an empty result, so "stop-loss=50" followed by "stop-loss=x"
        // leaves the stop-loss off.
        switch (StopRuleFromName(key)) {
            case StopRule::StopLoss:
                limits.stopLoss = Money(value);
                break;
            case StopRule::TakeProfit:
                limits.takeProfit = Money(value);
                break;
            case StopRule::MaxStake:
                limits.maxStake = Money(value);
                break;
            case StopRule::MaxSpins:
                limits.maxSpins = Count(value);
                break;
            case StopRule::Minutes:
                limits.minutes = Money(value);
                break;
            case StopRule::None:
                break;
        }
    }
    return limits;
}

std::string FormatLimits(const StopLimits& limits) {
    std::string out;
    AppendMoney(out, "stop-loss", limits.stopLoss);
    AppendMoney(out, "take-profit", limits.takeProfit);
    AppendMoney(out, "max-stake", limits.maxStake);
    if (limits.maxSpins) out += "max-spins=" + std::to_string(*limits.maxSpins) + '\n';
    AppendMoney(out, "minutes", limits.minutes);
    return out;
}

// An empty override means "not given", so overrides can change a limit or turn one on but never
// turn one off.
StopLimits WithOverrides(StopLimits limits, const StopLimits& overrides) {
    if (overrides.stopLoss) limits.stopLoss = overrides.stopLoss;
    if (overrides.takeProfit) limits.takeProfit = overrides.takeProfit;
    if (overrides.maxStake) limits.maxStake = overrides.maxStake;
    if (overrides.maxSpins) limits.maxSpins = overrides.maxSpins;
    if (overrides.minutes) limits.minutes = overrides.minutes;
    return limits;
}

StopLimits LoadLimits(ConfigFilePort& files) {
    return ParseLimits(ReadWholeLines(files, kLimitsFileName, kLargestLimitsFile));
}

bool SaveLimits(ConfigFilePort& files, const StopLimits& limits) {
    // The span below only points into this string, so it has to stay alive through the call.
    const std::string text = FormatLimits(limits);
    return static_cast<bool>(files.ReplaceAtomically(
        kLimitsFileName, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
}

}  // namespace vellantorium
