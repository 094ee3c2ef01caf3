#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backtest_summary.h"
#include "wheel_summary.h"

namespace vellantorium {

// The summary for a player to read, lines ending in a line feed.
std::string SummaryText(const SummaryFigures& figures, std::optional<std::uint64_t> seed,
                        const WheelSummary* wheel = nullptr);

// The same as one JSON object on one line, without a line end.
std::string SummaryJson(const SummaryFigures& figures, std::optional<std::uint64_t> seed,
                        const WheelSummary* wheel = nullptr);

}  // namespace vellantorium
