#include "replay_run.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "backtest_job.h"
#include "builtin_strings.h"
#include "config_file.h"
#include "configuration.h"
#include "limits_file.h"
#include "log_file.h"
#include "outside_file.h"
#include "progress_bar.h"
#include "question_port.h"
#include "random.h"
#include "ready_session.h"
#include "replay.h"
#include "run_files.h"
#include "session_ids.h"
#include "summary_report.h"
#include "system_clock.h"
#include "terminal.h"
#include "text_fields.h"

namespace vellantorium {

namespace {

int RunChecked(const ReplayOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace

// A run whose output could not be written has failed, whatever it did.
int RunReplay(const ReplayOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
    int status = RunChecked(options, in, out, err);
    out.flush();
    if (!out) {
        err << "cannot write standard output\n";
        if (status == kReplayOk) status = kReplayFileError;
    }
    err.flush();
    if (!err && status == kReplayOk) status = kReplayFileError;
    return status;
}

namespace {

int RunChecked(const ReplayOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
    const auto fileError = [&](const std::string& what) {
        out.flush();
        err << what << '\n';
        return kReplayFileError;
    };

    // Every input is opened before anything runs.
    std::vector<std::unique_ptr<InputFile>> scripts;
    std::vector<std::string> inputs;
    for (const std::string& name : options.scripts) {
        if (name == "-") {
            scripts.push_back(nullptr);
            continue;
        }
        scripts.push_back(InputFile::Open(name));
        if (!scripts.back()) return fileError("cannot read " + name);
        inputs.push_back(name);
    }
    // The file as it is now: a log that the run itself appends to is not read
    // past its present end.
    std::unique_ptr<InputFile> spinsFile;
    if (options.spinsFile) {
        spinsFile = InputFile::Open(*options.spinsFile);
        if (!spinsFile) return fileError("cannot read " + *options.spinsFile);
        inputs.push_back(*options.spinsFile);
    }
    std::error_code ec;
    const std::filesystem::path directory(std::u8string(options.directory.begin(), options.directory.end()));
    if (!std::filesystem::is_directory(directory, ec)) return fileError("no directory " + options.directory);
    // Never one that the run reads or writes; the rows reach the CSV's name
    // only once the run is through.
    std::unique_ptr<OutputFile> csvFile;
    if (options.csvFile) {
        std::string error;
        csvFile = RunFiles(options.directory, inputs).CreateOutput(*options.csvFile, error);
        if (!csvFile) return fileError(error);
    }

    std::optional<std::uint64_t> seed = options.seed;
    if (!seed && options.randomCount) seed = PickSeed();

    ConfigFileDirectory configFiles(options.directory);
    FixedAnswer question(options.preferOld);
    TextFields fields(out, BuiltinStrings().Text(kNotANumberTextId));
    LogFile logFile(directory);
    SystemClock clock;
    ReadySession ready(
        MakeReplayTracker(seed),
        SessionServices{fields, question, configFiles, logFile, BuiltinStrings(), clock, nullptr, !options.noLog, {}});
    TableSession& session = ready.session();
    // As the window starts; a replay has no time of play, the minutes are
    // the window's alone.
    ready.Start();
    if (options.laPartage) session.tracker().SetLaPartage(true);
    StopLimits limits = WithOverrides(session.stops().Limits(), options.stopLimits);
    limits.minutes.reset();
    session.stops().SetLimits(limits);

    Replay replay(session, fields, out, err);
    std::optional<CsvWriter> csv;
    if (csvFile) csv.emplace(*csvFile);
    if (options.summary) replay.KeepSummary();
    replay.WriteCsv(csv ? &*csv : nullptr);
    ProgressBar progress(err, StandardErrorIsTerminal());
    replay.ShowProgress(&progress);

    bool ok = true;
    if (options.ReadsStandardInput()) {
        ok = replay.RunScript(in, "");
    }
    for (std::size_t i = 0; ok && i < scripts.size(); ++i) {
        const bool standardInput = scripts[i] == nullptr;
        ok = replay.RunScript(standardInput ? in : scripts[i]->Stream(), standardInput ? "" : options.scripts[i]);
    }
    if (ok && options.spinsFile) {
        SpinsReader reader(spinsFile->Stream(), spinsFile->SizeAtOpen());
        ok = replay.RunSpins(reader, *options.spinsFile, spinsFile->SizeAtOpen());
    }
    if (ok && options.randomCount) {
        SpinGenerator generator(*seed);
        replay.RunRandom(*options.randomCount, generator);
    }
    progress.Finish();
    // As when the window closes.
    ready.End();
    if (!ok) return replay.StoppedByReadError() ? kReplayFileError : kReplayBadInput;

    if (csv && !csv->Finish()) return fileError("cannot write " + *options.csvFile);
    if (options.summary) {
        const SummaryFigures& figures = replay.Figures();
        out << (options.json ? SummaryJson(figures, seed, &replay.Wheel()) + "\n"
                             : SummaryText(figures, seed, &replay.Wheel()));
    } else if (options.randomCount && !options.seed) {
        // The seed is the only way to play the same spins again.
        out.flush();
        err << "seed " << *seed << '\n';
    }
    return kReplayOk;
}

}  // namespace

}  // namespace vellantorium
