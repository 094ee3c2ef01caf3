#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "risk_figures.h"
#include "risk_options.h"
#include "stop_rules.h"

namespace vellantorium {

// What every configuration of a risk run shares.
struct RiskRunInfo {
    std::uint64_t runs = 0;
    std::uint64_t spins = 0;
    std::uint64_t seed = 0;
    std::optional<double> bankroll;
    bool sweep = false;  // configurations from a sweep file, named and ranked
    StopLimits limits;   // the player's limits, every configuration alike
};

struct ConfigurationFigures {
    std::string name;
    RiskFigures figures;
};

// The configurations in the order of the report: best first by the figure,
// equal ones in the order they were listed.
std::vector<ConfigurationFigures> RankConfigurations(std::vector<ConfigurationFigures> configurations, RankFigure rank);

std::string RiskReportText(const RiskRunInfo& info, const std::vector<ConfigurationFigures>& ranked, RankFigure rank);
std::string RiskReportJson(const RiskRunInfo& info, const std::vector<ConfigurationFigures>& ranked, RankFigure rank);

// The rows of the sessions file; with a sweep each row starts with the
// configuration's number in the sweep file's order, from 1.
std::string RunsCsvHeader(bool sweep);
void AppendRunsCsvRow(std::string& out, const SessionResult& result, std::optional<std::size_t> configuration);

}  // namespace vellantorium
