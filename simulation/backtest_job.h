#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "backtest_summary.h"
#include "config_file_port.h"
#include "csv_writer.h"
#include "question_port.h"
#include "ready_session.h"
#include "replay_observer.h"
#include "settings_model.h"
#include "spins_reader.h"
#include "tracker.h"
#include "wheel_summary.h"

namespace vellantorium {

// The tracker of a run: with a seed, one of the 256 clock seeds that the
// window's own generator could have drawn.
std::unique_ptr<Tracker> MakeReplayTracker(std::optional<std::uint64_t> seed);

// Where the spins of a backtest come from: a log or a file of numbers, else
// count random spins of the seed.
struct BacktestSpins {
    std::optional<std::string> file;  // UTF-8
    std::uint64_t randomCount = 0;
    // The file is read no further: a run again (for its CSV rows) takes the
    // spins the first run took, though the log has grown since.
    std::uint64_t fileBytes = UINT64_MAX;
};

struct BacktestResult {
    enum class Status { Done, Cancelled, BadInput, ReadError };

    Status status = Status::Done;
    std::string error;  // the tool's own message, without a line end
    // BadInput: where and what, for a message in the window's language.
    std::uint64_t errorLine = 0;
    SpinsReader::Problem problem = SpinsReader::Problem::None;
    SummaryFigures figures;
    WheelSummary wheel;
    std::uint64_t seed = 0;
    float startScore = 0.0f;
    std::uint64_t fileBytes = UINT64_MAX;  // how much of the file the run read at most

    // What "--summary" prints of the same run.
    std::string Summary() const;
};

// One backtest as the replay tool runs "--spins FILE --seed S --summary
// --no-log" (or "--random N"), for the backtest window: the settings and the
// limits are read when the job is made, on the caller's thread and through
// the caller's files, as the program reads them; Run may then go on a worker
// thread. Nothing is written but the CSV file asked for.
class BacktestJob {
public:
    // settings is read now and kept by the session: it must outlive the job.
    BacktestJob(ConfigFilePort& settings, bool stopRules, std::uint64_t seed);
    // The settings of one chosen file (see SettingsFilePort), kept by the job.
    BacktestJob(const std::string& settingsFile, bool stopRules, std::uint64_t seed);
    BacktestJob(const BacktestJob&) = delete;
    BacktestJob& operator=(const BacktestJob&) = delete;

    // Complete when the whole file was read; the run still goes on what could be.
    LoadStatus SettingsStatus() const { return settingsStatus_; }
    // The score before the first spin, as the settings leave it.
    float StartScore() const { return ready_->session().tracker().score; }

    // Once per job. observer may end the run; csv gets the rows of "--csv".
    BacktestResult Run(const BacktestSpins& spins, ReplayObserver* observer, CsvWriter* csv = nullptr);

private:
    void Load(ConfigFilePort& settings, bool stopRules);

    std::unique_ptr<ConfigFilePort> ownedSettings_;
    // Both configuration files in one folder: the current one, as the tool
    // reads them unless told otherwise.
    FixedAnswer question_{false};
    std::ostringstream out_;
    std::uint64_t seed_;
    std::unique_ptr<ReadySession> ready_;
    LoadStatus settingsStatus_ = LoadStatus::Complete;
};

}  // namespace vellantorium
