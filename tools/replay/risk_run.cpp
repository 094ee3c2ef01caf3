#include "risk_run.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "config_file.h"
#include "limits_file.h"
#include "replay_run.h"
#include "risk_session.h"
#include "runs_report.h"
#include "shard_io.h"
#include "spin_generator.h"
#include "sweep_file.h"

namespace vellantorium {

namespace {

// Each session's result is kept until the report: about a gigabyte at most.
constexpr std::uint64_t kMostSessionsHeld = 20'000'000;

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A shard that did not reach its file (a full disk) must fail its task.
int Flushed(std::ostream& out, std::ostream& err) {
    out.flush();
    if (out) return kReplayOk;
    err << "cannot write the standard output\n";
    return kReplayFileError;
}

// Results of every configuration, each in session order.
using AllResults = std::vector<std::vector<SessionResult>>;

// Options that only a plain replay understands.
std::string ReplayOnlyOption(const ReplayOptions& o) {
    if (!o.scripts.empty()) return "a script";
    if (o.spinsFile) return "--spins";
    if (o.csvFile) return "--csv (use --runs-csv)";
    if (o.preferOld && o.risk.merge) return "--prefer-old";
    return "";
}

std::uint64_t SessionsOfShard(std::uint64_t runs, std::uint64_t shard, std::uint64_t shards) {
    return shard < runs ? (runs - shard + shards - 1) / shards : 0;
}

AllResults PlaySessions(const std::vector<RiskConfiguration>& configurations, const RiskRunInfo& info,
                        const RiskOptions& risk) {
    const std::uint64_t count = SessionsOfShard(info.runs, risk.shardIndex, risk.shardCount);
    AllResults results(configurations.size(), std::vector<SessionResult>(count));
    const std::uint64_t work = count * configurations.size();
    std::uint64_t threads = risk.threads.value_or(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::max<std::uint64_t>(1, std::min(threads, work));
    std::atomic<std::uint64_t> next{0};
    // Each worker plays whole sessions, each with its own tracker, and writes
    // only its session's slot: the results do not depend on who played what.
    const auto worker = [&] {
        for (std::uint64_t w = next++; w < work; w = next++) {
            const std::size_t c = w / count;
            const std::uint64_t j = w % count;
            const std::uint64_t session = risk.shardIndex + j * risk.shardCount;
            results[c][j] =
                RunRiskSession(configurations[c], session, info.seed + session, info.spins, info.bankroll, info.limits);
        }
    };
    std::vector<std::jthread> pool;
    try {
        for (std::uint64_t t = 1; t < threads; ++t) pool.emplace_back(worker);
    } catch (const std::system_error&) {
        // Fewer threads than asked for play the same sessions.
    }
    worker();
    pool.clear();  // every session finished before the results leave
    return results;
}

int Report(const ReplayOptions& options, const RiskRunInfo& info, const std::vector<std::string>& names,
           const AllResults& results, std::ostream& out, std::ostream& err) {
    if (options.risk.runsCsv) {
        std::unique_ptr<std::FILE, CloseFile> file(std::fopen(options.risk.runsCsv->c_str(), "wb"));
        bool ok = file != nullptr;
        if (ok) {
            std::string text = RunsCsvHeader(info.sweep);
            for (std::size_t c = 0; c < results.size(); ++c) {
                for (const SessionResult& r : results[c]) {
                    AppendRunsCsvRow(text, r, info.sweep ? std::optional<std::size_t>(c) : std::nullopt);
                    if (text.size() > (1u << 16)) {
                        ok = ok && std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
                        text.clear();
                    }
                }
            }
            ok = ok && std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
            ok = ok && std::fflush(file.get()) == 0;
        }
        if (!ok) {
            err << "cannot write " << *options.risk.runsCsv << '\n';
            return kReplayFileError;
        }
    }
    std::vector<ConfigurationFigures> figures;
    for (std::size_t c = 0; c < results.size(); ++c) {
        figures.push_back({names[c], ComputeRiskFigures(results[c], info.bankroll.has_value(), info.limits.Any())});
    }
    figures = info.sweep ? RankConfigurations(std::move(figures), options.risk.rank) : std::move(figures);
    out << (options.json ? RiskReportJson(info, figures, options.risk.rank)
                         : RiskReportText(info, figures, options.risk.rank));
    return Flushed(out, err);
}

int Merge(const ReplayOptions& options, std::ostream& out, std::ostream& err) {
    const RiskOptions& risk = options.risk;
    std::vector<ShardFile> shards;
    for (const std::string& name : risk.mergeFiles) {
        std::ifstream in(name, std::ios::binary);
        if (!in) {
            err << "cannot read " << name << '\n';
            return kReplayFileError;
        }
        ShardFile shard;
        std::string error;
        if (!ReadShard(in, shard, error)) {
            err << name << ": " << error << '\n';
            return kReplayBadInput;
        }
        shards.push_back(std::move(shard));
    }
    const ShardHeader& first = shards.front().header;
    const auto refuse = [&](const std::string& why) {
        err << why << '\n';
        return kReplayBadInput;
    };
    std::vector<bool> seen(first.shards, false);
    for (std::size_t i = 0; i < shards.size(); ++i) {
        const ShardHeader& h = shards[i].header;
        if (!h.SameRun(first)) {
            return refuse(risk.mergeFiles[i] + " is a shard of another run than " + risk.mergeFiles[0] +
                          " (seed, spins, sessions, bankroll or configuration differ)");
        }
        if (seen[h.shard]) return refuse(risk.mergeFiles[i] + " repeats shard " + std::to_string(h.shard));
        seen[h.shard] = true;
    }
    if (shards.size() != first.shards) {
        for (std::uint64_t s = 0; s < first.shards; ++s) {
            if (!seen[s]) {
                return refuse("shard " + std::to_string(s) + " of " + std::to_string(first.shards) + " is missing");
            }
        }
    }
    if (risk.bankroll && risk.bankroll != first.bankroll) return refuse("--bankroll differs from the shards' own");
    if (first.runs > kMostSessionsHeld / first.names.size()) {
        return refuse("at most " + std::to_string(kMostSessionsHeld) +
                      " sessions in all (sessions times configurations) in one report");
    }

    AllResults results(first.names.size(), std::vector<SessionResult>(first.runs));
    std::vector<std::vector<bool>> filled(first.names.size(), std::vector<bool>(first.runs, false));
    for (std::size_t i = 0; i < shards.size(); ++i) {
        const ShardHeader& h = shards[i].header;
        for (const auto& [c, r] : shards[i].sessions) {
            if (c >= first.names.size() || r.session >= first.runs || r.session % h.shards != h.shard ||
                r.seed != first.seed + r.session || filled[c][r.session]) {
                return refuse(risk.mergeFiles[i] + ": session " + std::to_string(r.session) +
                              " does not belong to this shard or is there twice");
            }
            filled[c][r.session] = true;
            results[c][r.session] = r;
        }
    }
    for (const std::vector<bool>& f : filled) {
        for (std::uint64_t k = 0; k < first.runs; ++k) {
            if (!f[k]) return refuse("session " + std::to_string(k) + " is missing from the shards");
        }
    }
    const RiskRunInfo info{first.runs, first.spins, first.seed, first.bankroll, first.sweep};
    return Report(options, info, first.names, results, out, err);
}

}  // namespace

int RunRisk(const ReplayOptions& options, std::ostream& out, std::ostream& err) {
    const RiskOptions& risk = options.risk;
    const auto refuse = [&](const std::string& why) {
        err << why << '\n';
        return kReplayBadInput;
    };
    if (const std::string other = ReplayOnlyOption(options); !other.empty()) {
        return refuse(std::string(risk.merge ? "--merge" : "--runs") + " does not take " + other);
    }
    if (risk.merge) {
        if (risk.runs || options.randomCount || options.seed || risk.sweepFile || risk.sharded ||
            options.stopLimits.Any()) {
            return refuse("--merge takes the shard files and the report options only");
        }
        return Merge(options, out, err);
    }
    if (!options.randomCount || *options.randomCount == 0) return refuse("--runs needs --random N with N positive");
    if (risk.sharded && !options.seed) return refuse("--shard needs --seed, the same for every shard");
    if (risk.sharded && risk.runsCsv) return refuse("--shard prints its sessions; --merge writes --runs-csv");

    std::error_code ec;
    if (!std::filesystem::is_directory(options.directory, ec)) {
        err << "no directory " << options.directory << '\n';
        return kReplayFileError;
    }
    RiskConfiguration base;
    base.preferOld = options.preferOld;
    std::string error;
    if (!ReadConfigurationFolder(options.directory, base, error)) {
        err << error << '\n';
        return kReplayFileError;
    }
    std::vector<RiskConfiguration> configurations;
    if (risk.sweepFile) {
        std::ifstream in(*risk.sweepFile, std::ios::binary);
        if (!in) {
            err << "cannot read " << *risk.sweepFile << '\n';
            return kReplayFileError;
        }
        const std::string folder = std::filesystem::path(*risk.sweepFile).parent_path().string();
        if (!ReadSweepFile(in, folder.empty() ? "." : folder, base, configurations, error)) {
            return refuse(*risk.sweepFile + ": " + error);
        }
    } else {
        configurations.push_back(std::move(base));
    }

    if (*risk.runs > kMostSessionsHeld / configurations.size()) {
        return refuse("at most " + std::to_string(kMostSessionsHeld) +
                      " sessions in all (sessions times configurations) in one report");
    }

    RiskRunInfo info;
    info.runs = *risk.runs;
    info.spins = *options.randomCount;
    info.seed = options.seed ? *options.seed : PickSeed();
    info.bankroll = risk.bankroll;
    info.sweep = risk.sweepFile.has_value();
    ConfigFileDirectory folder(options.directory);
    info.limits = WithOverrides(LoadLimits(folder), options.stopLimits);
    // Random sessions have no time of play.
    info.limits.minutes.reset();
    // A shard's file has no place for the limits yet: a merge could not tell them apart.
    if (risk.sharded && info.limits.Any()) return refuse("the stop rules cannot be split into shards");
    std::vector<std::string> names;
    for (const RiskConfiguration& c : configurations) names.push_back(c.name);

    const AllResults results = PlaySessions(configurations, info, risk);
    if (!risk.sharded) return Report(options, info, names, results, out, err);

    ShardHeader header;
    header.shard = risk.shardIndex;
    header.shards = risk.shardCount;
    header.runs = info.runs;
    header.spins = info.spins;
    header.seed = info.seed;
    header.bankroll = info.bankroll;
    header.sweep = info.sweep;
    header.names = names;
    for (const RiskConfiguration& c : configurations) header.digests.push_back(ConfigurationDigest(c));
    std::string text = ShardHeaderLine(header);
    for (std::size_t c = 0; c < results.size(); ++c) {
        for (const SessionResult& r : results[c]) text += ShardSessionLine(c, r);
    }
    out << text;
    return Flushed(out, err);
}

}  // namespace vellantorium
