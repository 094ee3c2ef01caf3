#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "ports.h"

namespace vellantorium::testing {

// Tones from any thread, kept in order. A delay makes each tone take time, as
// a real one does.
class RecordingTone final : public TonePort {
public:
    explicit RecordingTone(int delayMs = 0) : delayMs_(delayMs) {}

    void Tone(int frequencyHz, int durationMs) override {
        {
            std::lock_guard lock(mutex_);
            tones_.emplace_back(frequencyHz, durationMs);
        }
        changed_.notify_all();
        if (delayMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
    }

    std::vector<std::pair<int, int>> Tones() const {
        std::lock_guard lock(mutex_);
        return tones_;
    }
    int Count() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(tones_.size());
    }
    // Waits until there are at least count tones; false when the bound passes first.
    bool WaitFor(int count, std::chrono::milliseconds bound = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, bound, [&] { return static_cast<int>(tones_.size()) >= count; });
    }

private:
    int delayMs_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<int, int>> tones_;
};

}  // namespace vellantorium::testing
