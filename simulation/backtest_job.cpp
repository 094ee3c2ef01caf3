/*
 * Replays spins from a file or a generator against a player's settings and returns the figures or
 * an error. Both constructors go through Load, which builds the tracker, settings, limits and
 * table rules into one ready session, so Run always has a session to work on. Run attaches the
 * observer and CSV writer to a replay over that session and then feeds it from one of the two
 * sources.
 */
#include "backtest_job.h"

#include <algorithm>

#include "apply_settings.h"
#include "configuration.h"
#include "limits_file.h"
#include "outside_file.h"
#include "random.h"
#include "replay.h"
#include "settings_file_port.h"
#include "summary_report.h"
#include "table_rules.h"

namespace vellantorium {

std::unique_ptr<Tracker> MakeReplayTracker(std::optional<std::uint64_t> seed) {
    if (!seed) return std::make_unique<Tracker>();
    // Only the low 8 bits of the seed are used, so 300 starts the tracker's random numbers as 44
    // does. Without a seed the tracker is default-made.
    return std::make_unique<Tracker>(std::make_unique<CrtRandom>(static_cast<std::uint32_t>(*seed & 0xffu)));
}

std::string BacktestResult::Summary() const {
    return SummaryText(figures, seed, &wheel);
}

BacktestJob::BacktestJob(ConfigFilePort& settings, bool stopRules, std::uint64_t seed) : seed_(seed) {
    Load(settings, stopRules);
}

BacktestJob::BacktestJob(const std::string& settingsFile, bool stopRules, std::uint64_t seed)
    : ownedSettings_(std::make_unique<SettingsFilePort>(settingsFile)), seed_(seed) {
    Load(*ownedSettings_, stopRules);
}

void BacktestJob::Load(ConfigFilePort& settings, bool stopRules) {
    // The settings as the table loads them: what the file leaves unsaid keeps the tracker's values.
    std::unique_ptr<Tracker> tracker = MakeReplayTracker(seed_);
    const auto model = std::make_unique<SettingsModel>();
    // Has to come before the load, which then overwrites only what it reads.
    CaptureSettings(*tracker, *model);
    // The result is not checked here: loadStatus carries the outcome, and the session is built
    // even when no file was found.
    LoadConfiguration(*model, settings, question_);
    settingsStatus_ = model->loadStatus;
    StopLimits limits;
    // With the stop rules off, the limits file is not read and the limits keep their default
    // state.
    if (stopRules) {
        // A replay has no time of play: the minutes are the window's alone.
        limits = LoadLimits(settings);
        limits.minutes.reset();
    }
    ready_ = std::make_unique<ReadySession>(std::move(tracker),
                                            MakeTableSetup(*model, limits, LoadTableRules(settings).laPartage));
}

BacktestResult BacktestJob::Run(const BacktestSpins& spins, ReplayObserver* observer, CsvWriter* csv) {
    BacktestResult result;
    result.seed = seed_;
    // Taken before the replay starts, as the session's score may change with the spins.
    result.startScore = ready_->session().tracker().score;
    // Collects the replay's messages, which become the result's error text if the run fails.
    std::ostringstream err;
    Replay replay(ready_->session(), out_, err);
    replay.KeepSummary();
    replay.WriteCsv(csv);
    replay.Observe(observer);

    bool ok = true;
    if (spins.file) {
        // The file as it is now, as the tool reads it. Only a regular file: a
        // pipe under the log's name would hang the run beyond a cancel.
        const std::unique_ptr<InputFile> file = InputFile::Open(*spins.file);
        if (!file) {
            result.status = BacktestResult::Status::ReadError;
            result.error = "cannot read " + *spins.file;
            return result;
        }
        // The smaller of the two sizes wins, so lines added to the log after opening are not read:
        // a file of 5000 bytes with fileBytes at 3000 is read up to 3000.
        const std::uint64_t limit = std::min(file->SizeAtOpen(), spins.fileBytes);
        result.fileBytes = limit;
        SpinsReader reader(file->Stream(), limit);
        // The limit is UINT64_MAX only when neither size sets a bound, and is then passed on as 0.
        ok = replay.RunSpins(reader, *spins.file, limit == UINT64_MAX ? 0 : limit);
        result.errorLine = reader.ErrorLine();
        result.problem = reader.ErrorProblem();
    } else {
        // The generator gets the whole seed, unlike the tracker. This branch leaves ok true, so
        // only a file run can end in ReadError or BadInput.
        SpinGenerator generator(seed_);
        replay.RunRandom(spins.randomCount, generator);
    }
    if (!ok) {
        result.status =
            replay.StoppedByReadError() ? BacktestResult::Status::ReadError : BacktestResult::Status::BadInput;
        result.error = err.str();
        while (!result.error.empty() && result.error.back() == '\n') result.error.pop_back();
        return result;
    }
    // A cancelled run does not return early: its figures and wheel are still filled in below.
    if (replay.Cancelled()) result.status = BacktestResult::Status::Cancelled;
    result.figures = replay.Figures();
    result.wheel = replay.Wheel();
    return result;
}

}  // namespace vellantorium
