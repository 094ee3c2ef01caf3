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

// A shard file read whole and checked line by line.
struct ShardFile {
    ShardHeader header;
    std::vector<std::pair<std::size_t, SessionResult>> sessions;
};

// False with "line N: ..." in error at the first line that is not one of ours.
bool ReadShard(std::istream& in, ShardFile& shard, std::string& error);

}  // namespace vellantorium
