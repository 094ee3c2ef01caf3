#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vellantorium {

// Which figure orders the configurations of a sweep, best first.
enum class RankFigure { Mean, Quantile5, ShareAboveZero };

// Options of a risk run: many sessions of random spins, or the merge of the
// shards of one.
struct RiskOptions {
    std::optional<std::uint64_t> runs;
    std::optional<std::uint64_t> threads;  // every core when not given
    std::optional<double> bankroll;
    std::optional<std::string> runsCsv;
    std::optional<std::string> sweepFile;
    RankFigure rank = RankFigure::Mean;
    bool sharded = false;
    std::uint64_t shardIndex = 0;
    std::uint64_t shardCount = 1;
    bool merge = false;
    std::vector<std::string> mergeFiles;

    bool Wanted() const { return runs.has_value() || merge; }
};

// Reads the risk option at arguments[i], moving i past its values. False
// when arguments[i] is not one of them; error is set when it is one but
// its value is wrong.
bool ParseRiskOption(const std::vector<std::string>& arguments, std::size_t& i, RiskOptions& options,
                     std::string& error);

extern const char* const kRiskUsage;

}  // namespace vellantorium
