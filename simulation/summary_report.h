#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backtest_summary.h"
#include "wheel_summary.h"

namespace vellantorium {

// ,"wheel":{"spins":N,"counts":[...],"chiSquare":X,"pValue":P},"expectedLoss":L
void AppendWheelJson(std::string& out, const WheelSummary& wheel);
// The summary's lines of the same.
void AppendWheelText(std::string& out, const WheelSummary& wheel);

// The summary for a player to read, lines ending in a line feed.
std::string SummaryText(const SummaryFigures& figures, std::optional<std::uint64_t> seed,
                        const WheelSummary* wheel = nullptr);

// The same as one JSON object on one line, without a line end.
std::string SummaryJson(const SummaryFigures& figures, std::optional<std::uint64_t> seed,
                        const WheelSummary* wheel = nullptr);

}  // namespace vellantorium
