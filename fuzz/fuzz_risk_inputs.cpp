#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "shard_io.h"
#include "sweep_file.h"

// The first byte picks the reader: a shard of a risk run, or a sweep file.
// Sweep lines that name files look in a folder that does not exist.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    std::string error;
    if ((data[0] & 1) == 0) {
        vellantorium::ShardFile shard;
        if (vellantorium::ReadShard(in, shard, error)) {
            // What was read writes back to lines that read the same.
            std::string text = vellantorium::ShardHeaderLine(shard.header);
            for (const auto& [c, r] : shard.sessions) text += vellantorium::ShardSessionLine(c, r);
            std::istringstream again(text);
            vellantorium::ShardFile reread;
            if (!vellantorium::ReadShard(again, reread, error) || !reread.header.SameRun(shard.header) ||
                reread.header.shard != shard.header.shard || reread.sessions.size() != shard.sessions.size()) {
                __builtin_trap();
            }
        }
    } else {
        vellantorium::RiskConfiguration base;
        std::vector<vellantorium::RiskConfiguration> configurations;
        vellantorium::ReadSweepFile(in, "/nonexistent-vellantorium-fuzz", base, configurations, error);
    }
    return 0;
}
