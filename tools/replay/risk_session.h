#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "risk_figures.h"

namespace vellantorium {

// A configuration as its files' bytes, so every session loads its own copy
// and no session shares anything that changes.
struct RiskConfiguration {
    std::string name;
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> files;
    bool preferOld = false;
};

// The folder's configuration files as they are now; false when one exists
// but cannot be read.
bool ReadConfigurationFolder(const std::string& folder, RiskConfiguration& configuration, std::string& error);

// Identifies a configuration in shard files: FNV-1a over its name and bytes.
std::uint64_t ConfigurationDigest(const RiskConfiguration& configuration);

// One session as "--random spins --seed seed --no-log" run in a folder
// holding the configuration would play it, watched for its figures; with a
// bankroll it ends at the spin whose score reaches -bankroll.
SessionResult RunRiskSession(const RiskConfiguration& configuration, std::uint64_t session, std::uint64_t seed,
                             std::uint64_t spins, std::optional<double> bankroll);

}  // namespace vellantorium
