#include "backtest_worker.h"

namespace vellantorium {

namespace {

class Follower final : public ReplayObserver {
public:
    Follower(BacktestWorker& worker, ScoreThinner& curve, std::size_t task, std::size_t tasks)
        : worker_(worker), curve_(curve), task_(task), tasks_(tasks) {}

    void Spin(std::int64_t spin, int, double money, std::int64_t) override { curve_.Add(spin, money); }
    bool Progress(std::uint64_t spins, double fraction) override {
        return worker_.Follow(task_, tasks_, spins, fraction);
    }

private:
    BacktestWorker& worker_;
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

BacktestWorker::~BacktestWorker() {
    Cancel();
    Join();
}

void BacktestWorker::Join() {
    if (thread_.joinable()) thread_.join();
}

bool BacktestWorker::Start(std::vector<BacktestTask> tasks, BacktestSpins spins, Done done) {
    if (busy_) return false;
    Join();
    cancel_ = false;
    fraction_ = 0.0;
    spins_ = 0;
    busy_ = true;
    thread_ = std::thread(&BacktestWorker::RunAll, this, std::move(tasks), std::move(spins), std::move(done));
    return true;
}

bool BacktestWorker::Follow(std::size_t task, std::size_t tasks, std::uint64_t spins, double fraction) {
    spins_ = spins;
    if (fraction >= 0.0) fraction_ = (static_cast<double>(task) + fraction) / static_cast<double>(tasks);
    return !cancel_;
}

void BacktestWorker::RunAll(std::vector<BacktestTask> tasks, BacktestSpins spins, Done done) {
    std::vector<BacktestTaskResult> results(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        Follower follower(*this, results[i].curve, i, tasks.size());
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
    done(std::move(results));
    busy_ = false;
}

}  // namespace vellantorium
