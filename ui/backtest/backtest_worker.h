#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

// Runs the tasks one after another on the same spins on a thread of its own,
// as the mandelbrot example's render thread: an atomic cancel flag, and the
// owner joins it in its destructor. Progress is read by polling, so a fast run
// never floods the user-interface thread with events.
class BacktestWorker {
public:
    // Called on the worker thread, once, when every task has ended.
    using Done = std::function<void(std::vector<BacktestTaskResult>)>;

    BacktestWorker() = default;
    ~BacktestWorker();
    BacktestWorker(const BacktestWorker&) = delete;
    BacktestWorker& operator=(const BacktestWorker&) = delete;

    // False while a run goes on.
    bool Start(std::vector<BacktestTask> tasks, BacktestSpins spins, Done done);
    void Cancel() { cancel_ = true; }
    bool Busy() const { return busy_; }
    // Of all the tasks together, 0 to 1.
    double Fraction() const { return fraction_; }
    std::uint64_t Spins() const { return spins_; }
    // Waits for the thread of the last run.
    void Join();

    // Used by the tasks' observers.
    bool Follow(std::size_t task, std::size_t tasks, std::uint64_t spins, double fraction);

private:
    void RunAll(std::vector<BacktestTask> tasks, BacktestSpins spins, Done done);

    std::thread thread_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> busy_{false};
    std::atomic<double> fraction_{0.0};
    std::atomic<std::uint64_t> spins_{0};
};

}  // namespace vellantorium
