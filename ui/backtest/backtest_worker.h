#pragma once

#include <memory>
#include <string>
#include <vector>

#include "background_job.h"
#include "backtest_job.h"
#include "outside_file.h"
#include "score_thinner.h"

namespace vellantorium {

// One set of settings to run on the spins, and where its CSV rows go (none
// when empty), never over a file that the guard keeps.
struct BacktestTask {
    std::unique_ptr<BacktestJob> job;
    std::string csvFile;  // UTF-8
    OutputGuard csvGuard;
};

struct BacktestTaskResult {
    BacktestResult result;
    ScoreThinner curve;
    bool csvFailed = false;
};

// Runs the tasks one after another on the same spins, as a background job's
// work: its progress is of all the tasks together, and a cancel or a wrong
// file ends the whole run with the results so far.
std::vector<BacktestTaskResult> RunBacktestTasks(std::vector<BacktestTask>& tasks, const BacktestSpins& spins,
                                                 JobProgress& progress);

}  // namespace vellantorium
