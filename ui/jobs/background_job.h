#pragma once

#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace vellantorium {

// What a job's work sees of its job: whether to stop, and where to say how far it got.
class JobProgress {
public:
    bool Cancelled() const { return cancel_.load(std::memory_order_relaxed); }
    // Of the whole, 0 to 1.
    void SetFraction(double fraction) { fraction_.store(fraction, std::memory_order_relaxed); }
    double Fraction() const { return fraction_.load(std::memory_order_relaxed); }
    void Cancel() { cancel_.store(true, std::memory_order_relaxed); }

private:
    std::atomic<bool> cancel_{false};
    std::atomic<double> fraction_{0.0};
};

// A window's work off the user-interface thread, one job at a time, as the
// mandelbrot example's render thread: an atomic cancel flag, progress read by
// polling (a fast job never floods the user-interface thread with events),
// and the result handed to the user-interface thread by a queued call. The
// owner's destructor joins the thread, so the work may use what the owner
// holds as long as the job is declared after it.
template <typename Result>
class BackgroundJob {
public:
    using Work = std::function<Result(JobProgress&)>;
    // On the thread that made the job, from its event loop.
    using Done = std::function<void(Result)>;

    BackgroundJob() = default;
    ~BackgroundJob() { Drop(); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // False while a job runs or its result waits to be handed over.
    bool Start(Work work, Done done) {
        if (busy_) return false;
        Join();
        progress_ = std::make_shared<JobProgress>();
        busy_ = true;
        const std::uint64_t generation = ++generation_;
        thread_ = std::thread([this, work = std::move(work), done = std::move(done), progress = progress_, generation] {
            auto result = std::make_shared<Result>(work(*progress));
            QMetaObject::invokeMethod(
                &receiver_,
                [this, done, result, generation] {
                    if (generation != generation_) return;  // dropped meanwhile
                    Join();
                    busy_ = false;
                    done(std::move(*result));
                },
                Qt::QueuedConnection);
        });
        return true;
    }
    // The work is told to stop; its result still comes, with what it did by then.
    void Cancel() {
        if (progress_) progress_->Cancel();
    }
    // Stopped and waited for, and its result never comes: for a job that a newer one replaces.
    void Drop() {
        Cancel();
        Join();
        ++generation_;
        busy_ = false;
    }
    // From Start until the result is handed over.
    bool Busy() const { return busy_; }
    double Fraction() const { return progress_ ? progress_->Fraction() : 0.0; }

private:
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

    QObject receiver_;  // of the thread that made the job; its queued calls go with it
    std::thread thread_;
    std::shared_ptr<JobProgress> progress_;
    std::uint64_t generation_ = 0;
    bool busy_ = false;
};

}  // namespace vellantorium
