#include "backtest_worker.h"

namespace vellantorium {

namespace {

class Follower final : public ReplayObserver {
public:
    Follower(JobProgress& progress, ScoreThinner& curve, std::size_t task, std::size_t tasks)
        : progress_(progress), curve_(curve), task_(task), tasks_(tasks) {}

    void Spin(std::int64_t spin, int, double money, std::int64_t) override { curve_.Add(spin, money); }
    bool Progress(std::uint64_t /*spins*/, double fraction) override {
        if (fraction >= 0.0) {
            progress_.SetFraction((static_cast<double>(task_) + fraction) / static_cast<double>(tasks_));
        }
        return !progress_.Cancelled();
    }

private:
    JobProgress& progress_;
    ScoreThinner& curve_;
    std::size_t task_;
    std::size_t tasks_;
};

// The rows go to a new file beside the chosen one, which replaces it only when
// every row was written: a full disk or a cancel leaves the former file.
BacktestResult RunWithCsv(BacktestTask& task, const BacktestSpins& spins, ReplayObserver& follower, bool& failed) {
    const std::unique_ptr<OutputFile> file = OutputFile::Create(task.csvFile, task.csvGuard);
    if (!file) {
        failed = true;
        return task.job->Run(spins, &follower);
    }
    CsvWriter csv(*file);
    BacktestResult result = task.job->Run(spins, &follower, &csv);
    // Without a commit the new file is dropped.
    failed = result.status == BacktestResult::Status::Done && !csv.Finish();
    return result;
}

}  // namespace

std::vector<BacktestTaskResult> RunBacktestTasks(std::vector<BacktestTask>& tasks, const BacktestSpins& spins,
                                                 JobProgress& progress) {
    std::vector<BacktestTaskResult> results(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        Follower follower(progress, results[i].curve, i, tasks.size());
        results[i].curve.Add(0, tasks[i].job->StartScore());
        if (tasks[i].csvFile.empty()) {
            results[i].result = tasks[i].job->Run(spins, &follower);
        } else {
            results[i].result = RunWithCsv(tasks[i], spins, follower, results[i].csvFailed);
        }
        // A wrong file or a cancel ends the whole run.
        if (results[i].result.status != BacktestResult::Status::Done) {
            results.resize(i + 1);
            break;
        }
    }
    tasks.clear();
    return results;
}

}  // namespace vellantorium
