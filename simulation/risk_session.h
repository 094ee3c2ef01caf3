#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ready_session.h"
#include "risk_figures.h"
#include "settings_model.h"
#include "stop_rules.h"

namespace vellantorium {

// A configuration as its files' bytes, so every session loads its own copy
// and no session shares anything that changes.
struct RiskConfiguration {
    std::string name;
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> files;
    bool preferOld = false;
};

// One configuration file, kept under name; false when it cannot be read or
// is far larger than any configuration.
bool ReadConfigurationFile(const std::filesystem::path& path, std::string_view name, RiskConfiguration& configuration,
                           std::string& error);

// The folder's configuration files as they are now; false when one exists
// but cannot be read.
bool ReadConfigurationFolder(const std::string& folder, RiskConfiguration& configuration, std::string& error);

// The settings a session of the configuration starts from.
SettingsModel LoadRiskSettings(const RiskConfiguration& configuration);

// Identifies a configuration in shard files: FNV-1a over its name and bytes.
std::uint64_t ConfigurationDigest(const RiskConfiguration& configuration);

// The table every session of the configuration plays, set up once: its
// settings loaded from its bytes, and the player's limits.
TableSetup RiskTableSetup(const RiskConfiguration& configuration, const StopLimits& limits = {});

// A table that plays risk sessions one after another, each as a new table
// over the setup would: made once, dealt again for every session.
class RiskTable {
public:
    explicit RiskTable(TableSetup setup) : setup_(std::move(setup)) {}

    // One session as "--random spins --seed seed --no-log" run in a folder
    // holding the table's configuration would play it, watched for its
    // figures. With a bankroll it ends at the spin whose advised stakes the
    // bankroll cannot cover, before they are placed; it ends at the spin that
    // reaches one of the player's limits as the player would stop; either
    // way, and after the last spin, the stakes advised then are not played.
    // Its money is summed exactly.
    SessionResult Play(std::uint64_t session, std::uint64_t seed, std::uint64_t spins, std::optional<double> bankroll);

private:
    TableSetup setup_;
    std::optional<ReadySession> ready_;
};

// One session on a table of its own (see RiskTable::Play).
SessionResult RunRiskSession(const TableSetup& table, std::uint64_t session, std::uint64_t seed, std::uint64_t spins,
                             std::optional<double> bankroll);

}  // namespace vellantorium
