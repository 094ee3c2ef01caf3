#include "backtest_worker.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace vellantorium {

namespace {

std::filesystem::path Utf8Path(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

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

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The rows go to a file beside the chosen one, which replaces it only when
// every row was written: a full disk or a cancel leaves the former file.
BacktestResult RunWithCsv(BacktestTask& task, const BacktestSpins& spins, ReplayObserver& follower, bool& failed) {
    const std::filesystem::path target = Utf8Path(task.csvFile);
    std::filesystem::path part = target;
    part += ".part";
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(part.string().c_str(), "wb"));
    if (!file) {
        failed = true;
        return task.job->Run(spins, &follower);
    }
    CsvWriter csv(file.get());
    BacktestResult result = task.job->Run(spins, &follower, &csv);
    const bool written = csv.Finish() && std::fclose(file.release()) == 0;
    std::error_code ec;
    if (written && result.status == BacktestResult::Status::Done) {
        std::filesystem::rename(part, target, ec);
        failed = static_cast<bool>(ec);
    } else {
        failed = result.status == BacktestResult::Status::Done;
    }
    if (failed || result.status != BacktestResult::Status::Done) std::filesystem::remove(part, ec);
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
