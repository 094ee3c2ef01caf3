#include "replay_run.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
#include "question_port.h"
#include "random.h"
#include "ready_session.h"
#include "replay.h"
#include "session_ids.h"
#include "summary_report.h"
#include "system_clock.h"
#include "terminal.h"
#include "text_fields.h"

namespace vellantorium {

namespace {

// Names come as UTF-8 (on Windows the program's code page is UTF-8), but a
// path made from a plain string there takes the C library's code page.
std::filesystem::path Utf8Path(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The same file: by identity when both exist (links and other names of it
// included), else by where the path leads.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) return false;
    const auto canonicalA = std::filesystem::weakly_canonical(a, ec);
    if (ec) return false;
    const auto canonicalB = std::filesystem::weakly_canonical(b, ec);
    return !ec && canonicalA == canonicalB;
}

// "reads" or "writes" when the CSV file is one that the run reads or writes.
std::optional<std::string> FileOfTheRun(const ReplayOptions& options) {
    const std::filesystem::path csv = *options.csvFile;
    const std::filesystem::path directory = options.directory;
    std::vector<std::pair<std::filesystem::path, std::string>> files;
    for (const std::string& script : options.scripts) {
        if (script != "-") files.emplace_back(script, "reads");
    }
    if (options.spinsFile) files.emplace_back(*options.spinsFile, "reads");
    files.emplace_back(LogFile(options.directory).Path(), "writes");
    files.emplace_back(directory / kCurrentConfigurationName, "reads");
    files.emplace_back(directory / kOldConfigurationName, "reads");
    for (const auto& [path, role] : files) {
        if (SameFile(path, csv)) return role;
    }
    return std::nullopt;
}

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
    std::vector<std::unique_ptr<std::ifstream>> scripts;
    for (const std::string& name : options.scripts) {
        if (name == "-") {
            scripts.push_back(nullptr);
            continue;
        }
        auto file = std::make_unique<std::ifstream>(Utf8Path(name), std::ios::binary);
        if (!*file) return fileError("cannot read " + name);
        scripts.push_back(std::move(file));
    }
    std::ifstream spinsFile;
    // The file as it is now: a log that the run itself appends to is not read
    // past its present end. A pipe has no size and is read to its end.
    std::uint64_t spinsLimit = UINT64_MAX;
    if (options.spinsFile) {
        spinsFile.open(Utf8Path(*options.spinsFile), std::ios::binary);
        if (!spinsFile) return fileError("cannot read " + *options.spinsFile);
        std::error_code ec;
        const std::uint64_t size = std::filesystem::file_size(Utf8Path(*options.spinsFile), ec);
        if (!ec) spinsLimit = size;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(Utf8Path(options.directory), ec))
        return fileError("no directory " + options.directory);
    std::unique_ptr<std::FILE, CloseFile> csvFile;
    if (options.csvFile) {
        // Opening the CSV file empties it: never one that the run reads or writes.
        if (const auto taken = FileOfTheRun(options)) {
            return fileError("cannot write " + *options.csvFile + ": the run " + *taken + " it");
        }
        csvFile.reset(std::fopen(options.csvFile->c_str(), "wb"));
        if (!csvFile) return fileError("cannot write " + *options.csvFile);
    }

    std::optional<std::uint64_t> seed = options.seed;
    if (!seed && options.randomCount) seed = PickSeed();

    ConfigFileDirectory configFiles(options.directory);
    FixedAnswer question(options.preferOld);
    TextFields fields(out, BuiltinStrings().Text(kNotANumberTextId));
    LogFile logFile(Utf8Path(options.directory));
    SystemClock clock;
    ReadySession ready(
        MakeReplayTracker(seed),
        SessionServices{fields, question, configFiles, logFile, BuiltinStrings(), clock, nullptr, !options.noLog, {}});
    TableSession& session = ready.session();
    // As the window starts; a replay has no time of play, the minutes are
    // the window's alone.
    ready.Start();
    StopLimits limits = WithOverrides(session.stops().Limits(), options.stopLimits);
    limits.minutes.reset();
    session.stops().SetLimits(limits);

    Replay replay(session, fields, out, err);
    std::optional<CsvWriter> csv;
    if (csvFile) csv.emplace(csvFile.get());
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
        ok = replay.RunScript(standardInput ? in : *scripts[i], standardInput ? "" : options.scripts[i]);
    }
    if (ok && options.spinsFile) {
        SpinsReader reader(spinsFile, spinsLimit);
        ok = replay.RunSpins(reader, *options.spinsFile, spinsLimit == UINT64_MAX ? 0 : spinsLimit);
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
