#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "risk_figures.h"

namespace vellantorium {

// The first line of a shard: what must be equal in every shard of one run.
struct ShardHeader {
    std::uint64_t shard = 0;
    std::uint64_t shards = 1;
    std::uint64_t runs = 0;
    std::uint64_t spins = 0;
    std::uint64_t seed = 0;
    std::optional<double> bankroll;
    bool sweep = false;
    // One name and digest per configuration, in the order of the run.
    std::vector<std::string> names;
    std::vector<std::uint64_t> digests;

    // Equal apart from the shard's own index.
    bool SameRun(const ShardHeader& other) const;
};

// JSON lines: the header, then one line per session with its configuration's
// index. Numbers are written so that they read back exactly.
std::string ShardHeaderLine(const ShardHeader& header);
std::string ShardSessionLine(std::size_t configuration, const SessionResult& result);

// Each session's result is kept until the report: about a gigabyte at most.
inline constexpr std::uint64_t kMostSessionsHeld = 20'000'000;
// As many as a sweep may list, each named by one of its lines.
inline constexpr std::size_t kMostShardConfigurations = 1000;
inline constexpr std::size_t kLongestConfigurationName = 8192;

// The sessions of a run that shard I of M plays: I, I+M, I+2M...
std::uint64_t SessionsOfShard(std::uint64_t runs, std::uint64_t shard, std::uint64_t shards);

// A shard file read whole and checked line by line.
struct ShardFile {
    ShardHeader header;
    std::vector<std::pair<std::size_t, SessionResult>> sessions;
};

// False with "line N: ..." in error at the first line that is not one of ours.
// Shards come from other machines: every field is bounded and checked against
// the header before anything is sized by it, and a value that no run can give
// (a lowest score above the final one, a stop past the last spin, a ruin
// without a bankroll...) is refused.
bool ReadShard(std::istream& in, ShardFile& shard, std::string& error);

// The sessions of every configuration, each in session order.
using ShardResults = std::vector<std::vector<SessionResult>>;

// The shards of one run put together; false with why in error when they are
// not the whole of one run. names are the shards' names for the messages.
bool MergeShards(const std::vector<ShardFile>& shards, const std::vector<std::string>& names, ShardResults& results,
                 std::string& error);

}  // namespace vellantorium
