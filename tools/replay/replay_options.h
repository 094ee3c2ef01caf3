#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "risk_options.h"
#include "stop_rules.h"

namespace vellantorium {

struct ReplayOptions {
    std::vector<std::string> scripts;  // "-" is standard input
    std::string directory = ".";
    bool preferOld = false;
    bool noLog = false;
    bool laPartage = false;  // over the folder's table rules
    std::optional<std::string> spinsFile;
    std::optional<std::uint64_t> randomCount;
    std::optional<std::uint64_t> seed;
    bool summary = false;
    bool json = false;
    std::optional<std::string> csvFile;
    bool help = false;
    RiskOptions risk;
    bool version = false;
    // Limits given on the command line, over those of the folder's file.
    StopLimits stopLimits;

    // Standard input is read when nothing else gives spins or commands.
    bool ReadsStandardInput() const { return scripts.empty() && !spinsFile && !randomCount; }
};

struct ParsedOptions {
    ReplayOptions options;
    std::string error;  // empty when the command line was understood
};

ParsedOptions ParseReplayOptions(const std::vector<std::string>& arguments);

extern const char* const kReplayUsage;

}  // namespace vellantorium
