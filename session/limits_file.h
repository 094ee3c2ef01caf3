#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config_file_port.h"
#include "stop_rules.h"

namespace vellantorium {

inline constexpr std::string_view kLimitsFileName = "vellantorium-limits.ini";

// One "key=value" a line: stop-loss, take-profit, max-stake, max-spins,
// minutes. A damaged or unknown line is skipped, the rest kept; a value that
// is not a number above zero leaves its limit off. The last line of a key wins.
StopLimits ParseLimits(std::string_view text);
// The lines of the limits that are on, numbers in the C locale.
std::string FormatLimits(const StopLimits& limits);

// A value of a limit: a number above zero in the C locale, or none.
std::optional<double> ParseLimitMoney(std::string_view text);
std::optional<std::int64_t> ParseLimitCount(std::string_view text);

// Each limit that overrides gives sets, the rest stay as in limits.
StopLimits WithOverrides(StopLimits limits, const StopLimits& overrides);

// The folder's limits file; all off when there is none or it cannot be read.
StopLimits LoadLimits(ConfigFilePort& files);
// Replaced all or nothing, as the settings file is.
bool SaveLimits(ConfigFilePort& files, const StopLimits& limits);

}  // namespace vellantorium
