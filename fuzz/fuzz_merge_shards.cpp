/*
 * Cuts the input into shards, reads each with ReadShard and joins them with MergeShards; input
 * that either one refuses ends the run quietly. A merge that passes is checked session by session
 * against the first shard's header. Its figures are then ranked and printed, and the report text
 * is searched for control bytes.
 */
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "risk_figures.h"
#include "runs_report.h"
#include "shard_io.h"

namespace {

// A newline passes, but tab and carriage return count as control bytes. The unsigned cast keeps
// bytes from 0x80 up, as in UTF-8 text, from comparing as negative.
bool HasControlByte(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n') || byte == 0x7f) return true;
    }
    return false;
}

}  // namespace

// Up to four shard files, separated by an empty line (which no shard holds),
// read and merged as --merge does, then reported. A merge that passes holds
// every session of the run once; the text report never carries a control byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellantorium;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<ShardFile> shards;
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at <= input.size() && shards.size() < 4) {
        const std::size_t end = std::min(input.find("\n\n", at), input.size());
        // Keeps the first newline of the separator, so the shard's last line stays terminated:
        // "a\n\nb" gives "a\n" and then "b". Without a separator, end is the input's size and the
        // next at lies past it, which ends the loop.
        std::istringstream in(std::string(input.substr(at, end - at + (end < input.size() ? 1 : 0))));
        ShardFile shard;
        std::string error;
        if (!ReadShard(in, shard, error)) return 0;
        if (error.size() > 400 || HasControlByte(error)) __builtin_trap();
        shards.push_back(std::move(shard));
        names.push_back("shard" + std::to_string(names.size()));
        at = end + 2;
    }
    ShardResults results;
    std::string error;
    if (!MergeShards(shards, names, results, error)) return 0;
    const ShardHeader& first = shards.front().header;
    if (results.size() != first.names.size()) __builtin_trap();
    std::vector<ConfigurationFigures> figures;
    for (std::size_t c = 0; c < results.size(); ++c) {
        if (results[c].size() != first.runs) __builtin_trap();
        // Sessions must come out in order without gaps: 3 runs from seed 10 give sessions 0, 1, 2
        // with seeds 10, 11, 12.
        for (std::uint64_t k = 0; k < first.runs; ++k) {
            if (results[c][k].session != k || results[c][k].seed != first.seed + k) __builtin_trap();
        }
        figures.push_back({first.names[c], ComputeRiskFigures(results[c], first.bankroll.has_value())});
    }
    const RiskRunInfo info{first.runs, first.spins, first.seed, first.bankroll, first.sweep, {}};
    if (HasControlByte(RiskReportText(info, RankConfigurations(figures, RankFigure::Mean), RankFigure::Mean))) {
        __builtin_trap();
    }
    return 0;
}
