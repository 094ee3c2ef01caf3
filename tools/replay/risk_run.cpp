/*
 * Plays many independent sessions of random spins, or merges shards of such a run, and reports on
 * the results. RunRisk checks the options, reads the folder and the optional sweep into
 * configurations, opens the CSV output and settles seed and limits, all before PlaySessions starts
 * its threads. The results, one vector per configuration in session order, then go to Report or
 * are printed as shard lines. Merge rebuilds the same shape from shard files and ends in the same
 * Report. Session numbers count over the whole run, which ties shards and unsplit runs together.
 */
#include "risk_run.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "config_file.h"
#include "limits_file.h"
#include "replay_run.h"
#include "risk_session.h"
#include "run_files.h"
#include "runs_report.h"
#include "shard_io.h"
#include "spin_generator.h"
#include "sweep_file.h"
#include "table_rules.h"

namespace vellantorium {

namespace {

// A shard that did not reach its file (a full disk) must fail its task.
int Flushed(std::ostream& out, std::ostream& err) {
    out.flush();
    // A failed stream stays failed, so this covers the earlier writes as well as the flush.
    if (out) return kReplayOk;
    err << "cannot write the standard output\n";
    return kReplayFileError;
}

// Results of every configuration, each in session order.
using AllResults = ShardResults;

// Options that only a plain replay understands.
std::string ReplayOnlyOption(const ReplayOptions& o) {
    // Gives the first such option as text for the refusal message, or an empty string when there
    // is none.
    if (!o.scripts.empty()) return "a script";
    if (o.spinsFile) return "--spins";
    if (o.csvFile) return "--csv (use --runs-csv)";
    // Refused only with --merge: a run that plays sessions uses the choice when it reads the
    // folder.
    if (o.preferOld && o.risk.merge) return "--prefer-old";
    return "";
}

// Plays this shard's sessions for each configuration, on several threads. The work is numbered
// through: with 3 configurations, 20 runs and shard 1/4 there are 5 sessions each (1, 5, 9, 13,
// 17), and work item 12 is configuration 2, slot 2, session 1 + 2 * 4 = 9.
AllResults PlaySessions(const std::vector<RiskConfiguration>& configurations, const RiskRunInfo& info,
                        const RiskOptions& risk) {
    // Each configuration's table is set up once, for all its sessions.
    std::vector<TableSetup> tables;
    tables.reserve(configurations.size());
    for (const RiskConfiguration& c : configurations) tables.push_back(RiskTableSetup(c, info.limits));
    const std::uint64_t count = SessionsOfShard(info.runs, risk.shardIndex, risk.shardCount);
    // Sized in place: a prototype vector would be a second copy of them all.
    AllResults results(configurations.size());
    // The slots exist before the threads start and the vectors do not grow afterwards, so workers
    // can write to different slots without a lock.
    for (std::vector<SessionResult>& r : results) r.resize(count);
    const std::uint64_t work = count * configurations.size();
    // hardware_concurrency may return 0 when the number of cores is unknown; max turns that into
    // 1.
    std::uint64_t threads = risk.threads.value_or(std::max(1u, std::thread::hardware_concurrency()));
    // More threads than sessions would be idle. The floor of 1 stands for the calling thread, even
    // when the shard has no session to play.
    threads = std::max<std::uint64_t>(1, std::min(threads, work));
    std::atomic<std::uint64_t> next{0};
    // Each worker plays whole sessions, each on its table dealt anew, and
    // writes only its session's slot: the results do not depend on who played
    // what. The sessions of a configuration come one after another, so a
    // worker keeps one table and makes another when the configuration changes.
    const auto worker = [&] {
        std::optional<RiskTable> table;
        // No configuration has this index, so the first session a worker takes makes its table.
        std::size_t tableOf = configurations.size();
        // The atomic increment hands each item to one worker. With count 0 the work is 0 too, so
        // the loop ends before the divisions by count.
        for (std::uint64_t w = next++; w < work; w = next++) {
            const std::size_t c = w / count;
            const std::uint64_t j = w % count;
            const std::uint64_t session = risk.shardIndex + j * risk.shardCount;
            if (c != tableOf) {
                table.emplace(tables[c]);
                tableOf = c;
            }
            // The seed follows the session's number in the whole run, not its slot: with seed 100,
            // session 9 uses 109 whether the run is split or not. Configurations of a sweep
            // therefore meet the same seeds.
            results[c][j] = table->Play(session, info.seed + session, info.spins, info.bankroll);
        }
    };
    std::vector<std::jthread> pool;
    try {
        // Starts at 1 because the calling thread is a worker as well.
        for (std::uint64_t t = 1; t < threads; ++t) pool.emplace_back(worker);
    } catch (const std::system_error&) {
        // Fewer threads than asked for play the same sessions.
    }
    worker();
    // Clearing the pool joins the threads, since a jthread joins when destroyed.
    pool.clear();  // every session finished before the results leave
    return results;
}

// The rows reach the file's name only when all are written.
int Report(const ReplayOptions& options, const RiskRunInfo& info, const std::vector<std::string>& names,
           const AllResults& results, OutputFile* runsCsv, std::ostream& out, std::ostream& err) {
    // A null pointer means that no CSV was asked for. The file is committed before the report is
    // printed, so a CSV that fails leaves no report on the output.
    if (runsCsv != nullptr) {
        std::string text = RunsCsvHeader(info.sweep);
        for (std::size_t c = 0; c < results.size(); ++c) {
            for (const SessionResult& r : results[c]) {
                AppendRunsCsvRow(text, r, info.sweep ? std::optional<std::size_t>(c) : std::nullopt);
                // Written out in pieces of a little over 64 KiB, so the text of a large run is not
                // held in memory as a whole.
                if (text.size() > (1u << 16)) {
                    runsCsv->Write(text);
                    text.clear();
                }
            }
        }
        runsCsv->Write(text);
        if (const FileProblem problem = runsCsv->Commit(); problem != FileProblem::None) {
            err << "cannot write " << *options.risk.runsCsv << OutputProblemText(problem) << '\n';
            return kReplayFileError;
        }
    }
    std::vector<ConfigurationFigures> figures;
    for (std::size_t c = 0; c < results.size(); ++c) {
        // names and results share one index, so this pairing must come before the ranking changes
        // the order.
        figures.push_back({names[c], ComputeRiskFigures(results[c], info.bankroll.has_value(), info.limits.Any())});
    }
    figures = info.sweep ? RankConfigurations(std::move(figures), options.risk.rank) : std::move(figures);
    out << (options.json ? RiskReportJson(info, figures, options.risk.rank)
                         : RiskReportText(info, figures, options.risk.rank));
    return Flushed(out, err);
}

// Opens the CSV output, reads each shard, joins them and reports with the run data of the first
// header. Results stay empty-handed until all shards are read, so one bad file ends the merge
// without a report.
int Merge(const ReplayOptions& options, std::ostream& out, std::ostream& err) {
    const RiskOptions& risk = options.risk;
    std::unique_ptr<OutputFile> runsCsv;
    if (risk.runsCsv) {
        std::string error;
        // The shard files are passed as inputs so that the output cannot be one of them.
        runsCsv = RunFiles(options.directory, risk.mergeFiles).CreateOutput(*risk.runsCsv, error);
        if (!runsCsv) {
            err << error << '\n';
            return kReplayFileError;
        }
    }
    std::vector<ShardFile> shards;
    for (const std::string& name : risk.mergeFiles) {
        const std::unique_ptr<InputFile> file = InputFile::Open(name);
        if (!file) {
            err << "cannot read " << name << '\n';
            return kReplayFileError;
        }
        ShardFile shard;
        std::string error;
        if (!ReadShard(file->Stream(), shard, error)) {
            err << name << ": " << error << '\n';
            // A failing disk and a malformed shard both end up here; the exit status tells them
            // apart.
            return file->ReadFailed() ? kReplayFileError : kReplayBadInput;
        }
        shards.push_back(std::move(shard));
    }
    // There is a first shard, because the parser refuses --merge without files and a file that
    // cannot be read has returned above.
    const ShardHeader& first = shards.front().header;
    // The shards were played with their own bankroll, so the option can only repeat it. Giving one
    // when the shards have none counts as a difference too.
    if (risk.bankroll && risk.bankroll != first.bankroll) {
        err << "--bankroll differs from the shards' own\n";
        return kReplayBadInput;
    }
    AllResults results;
    std::string error;
    if (!MergeShards(shards, risk.mergeFiles, results, error)) {
        err << error << '\n';
        return kReplayBadInput;
    }
    // The limits stay empty: RunRisk refuses to split a run that has stop rules.
    const RiskRunInfo info{first.runs, first.spins, first.seed, first.bankroll, first.sweep, {}};
    const std::vector<std::string> names = first.names;
    // first refers into shards and is dead from here on, which is why the names were copied. The
    // shards are released before the report is built.
    shards.clear();
    return Report(options, info, names, results, runsCsv.get(), out, err);
}

}  // namespace

// Needs --runs or --merge to be set, as main ensures through Wanted; past the merge branch,
// risk.runs is read without another test.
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
        // These describe how sessions are played, which the shards have already settled.
        if (risk.runs || options.randomCount || options.seed || risk.sweepFile || risk.sharded ||
            options.stopLimits.Any()) {
            return refuse("--merge takes the shard files and the report options only");
        }
        return Merge(options, out, err);
    }
    // The option parser lets "--random 0" through, so zero is caught here.
    if (!options.randomCount || *options.randomCount == 0) return refuse("--runs needs --random N with N positive");
    // Without it each shard would pick a seed of its own, and their sessions would not belong to
    // one run.
    if (risk.sharded && !options.seed) return refuse("--shard needs --seed, the same for every shard");
    if (risk.sharded && risk.runsCsv) return refuse("--shard prints its sessions; --merge writes --runs-csv");
    if (risk.sharded && risk.shardCount > kMostSessionsHeld) {
        return refuse("--shard I/M: M must be at most " + std::to_string(kMostSessionsHeld));
    }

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
    if (options.laPartage) {
        const std::string rules = FormatTableRules(TableRules{true});
        // Replaces the folder's table rules as a whole, and does so before the sweep is read, so
        // the sweep starts from the changed base.
        base.files[std::string(kTableRulesFileName)].assign(rules.begin(), rules.end());
    }
    std::vector<RiskConfiguration> configurations;
    std::vector<std::string> inputs;
    if (risk.sweepFile) {
        const std::unique_ptr<InputFile> file = InputFile::Open(*risk.sweepFile);
        if (!file) {
            err << "cannot read " << *risk.sweepFile << '\n';
            return kReplayFileError;
        }
        const std::filesystem::path sweep(std::u8string(risk.sweepFile->begin(), risk.sweepFile->end()));
        // The sweep's folder is passed along with its contents: "sets/a.txt" gives "sets", and a
        // bare "a.txt" has no parent and gives ".".
        const std::u8string folder = sweep.parent_path().u8string();
        if (!ReadSweepFile(file->Stream(), folder.empty() ? "." : std::string(folder.begin(), folder.end()), base,
                           configurations, error, &inputs)) {
            if (file->ReadFailed()) {
                err << "cannot read " << *risk.sweepFile << '\n';
                return kReplayFileError;
            }
            return refuse(*risk.sweepFile + ": " + error);
        }
        // Listed with the files the sweep named, so that the CSV below cannot replace any of them.
        inputs.push_back(*risk.sweepFile);
    } else {
        configurations.push_back(std::move(base));
    }
    // Opened before the sessions are played: a refusal comes at once.
    std::unique_ptr<OutputFile> runsCsv;
    if (risk.runsCsv) {
        runsCsv = RunFiles(options.directory, inputs).CreateOutput(*risk.runsCsv, error);
        if (!runsCsv) {
            err << error << '\n';
            return kReplayFileError;
        }
    }

    // Divides instead of multiplying because the product could wrap: 2^63 runs of 2 configurations
    // would come out as 0 and pass. For whole numbers the two tests agree otherwise.
    if (*risk.runs > kMostSessionsHeld / configurations.size()) {
        return refuse("at most " + std::to_string(kMostSessionsHeld) +
                      " sessions in all (sessions times configurations) in one report");
    }

    RiskRunInfo info;
    info.runs = *risk.runs;
    info.spins = *options.randomCount;
    // Picked once and kept in info, so the sessions and the report work from the same number.
    info.seed = options.seed ? *options.seed : PickSeed();
    info.bankroll = risk.bankroll;
    info.sweep = risk.sweepFile.has_value();
    ConfigFileDirectory folder(options.directory);
    // Limits from the command line go over those of the folder, and the result holds for all
    // configurations of a sweep.
    info.limits = WithOverrides(LoadLimits(folder), options.stopLimits);
    // Random sessions have no time of play.
    info.limits.minutes.reset();
    // A shard's file has no place for the limits yet: a merge could not tell them apart.
    if (risk.sharded && info.limits.Any()) return refuse("the stop rules cannot be split into shards");
    std::vector<std::string> names;
    for (const RiskConfiguration& c : configurations) names.push_back(c.name);

    const AllResults results = PlaySessions(configurations, info, risk);
    if (!risk.sharded) return Report(options, info, names, results, runsCsv.get(), out, err);

    ShardHeader header;
    header.shard = risk.shardIndex;
    header.shards = risk.shardCount;
    header.runs = info.runs;
    header.spins = info.spins;
    header.seed = info.seed;
    header.bankroll = info.bankroll;
    header.sweep = info.sweep;
    header.names = names;
    // In the order of names, so a digest and a name with the same index belong together.
    for (const RiskConfiguration& c : configurations) header.digests.push_back(ConfigurationDigest(c));
    std::string text = ShardHeaderLine(header);
    for (std::size_t c = 0; c < results.size(); ++c) {
        // Each line carries the configuration's index, which points into the names and digests of
        // the header line.
        for (const SessionResult& r : results[c]) text += ShardSessionLine(c, r);
    }
    out << text;
    return Flushed(out, err);
}

}  // namespace vellantorium
