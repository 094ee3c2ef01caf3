/*
 * Runs a worker that turns spins into one repaint and then a run of tones. The mutex guards the
 * flags and tones that the threads hand over through wake_, and the worker lets go of it while it
 * waits, asks for the repaint or sounds tones. A pass goes from spinEvent_ to awaitingRepaint_ to
 * painted_, and stop_ ends it at a wait or between tones.
 */
#include "signal_thread.h"

#include <utility>

namespace vellantorium {

SignalThread::SignalThread(TonePort& tone, std::function<void()> requestRepaint)
    : tone_(tone), requestRepaint_(std::move(requestRepaint)), worker_(&SignalThread::SignalLoop, this) {}

SignalThread::~SignalThread() {
    Stop();
}

void SignalThread::SetSpinEvent() {
    {
        std::lock_guard lock(mutex_);
        spinEvent_ = true;
    }
    wake_.notify_all();
}

bool SignalThread::AwaitingRepaint() const {
    std::lock_guard lock(mutex_);
    return awaitingRepaint_;
}

void SignalThread::TablePainted(const SpinTones& tones) {
    {
        std::lock_guard lock(mutex_);
        if (!awaitingRepaint_) return;
        awaitingRepaint_ = false;
        painted_ = true;
        tones_ = tones;
    }
    wake_.notify_all();
}

void SignalThread::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // Stop may run twice, once for a caller and again from the destructor; after the first join
    // the thread is no longer joinable.
    if (worker_.joinable()) worker_.join();
}

void SignalThread::SignalLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return spinEvent_ || stop_; });
        if (stop_) return;
        spinEvent_ = false;
        // Spins in these 50 ms set the event again and are merged into the next pass.
        if (wake_.wait_for(lock, kSettleTime, [this] { return stop_.load(); })) return;

        // Raised before the request, so that TablePainted does not ignore a paint that follows at
        // once. The lock is released for the call because TablePainted takes the same mutex.
        awaitingRepaint_ = true;
        painted_ = false;
        lock.unlock();
        requestRepaint_();
        lock.lock();
        // Stop satisfies this wait too, so joining never waits for a repaint.
        wake_.wait(lock, [this] { return painted_ || stop_; });
        if (stop_) return;
        const SpinTones tones = tones_;

        // Unlocked so that SetSpinEvent need not wait while tones sound; stop_ is atomic because
        // the loop reads it without the lock.
        lock.unlock();
        for (int i = 0; i < tones.count && !stop_; ++i) tone_.Tone(tones.frequencies[i], kToneMs);
        lock.lock();
    }
}

}  // namespace vellantorium
