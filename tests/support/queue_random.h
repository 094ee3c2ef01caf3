#pragma once

#include <deque>
#include <memory>
#include <utility>

#include "ports.h"
#include "tracker.h"

namespace vellantorium::testing {

// Hands out the given draws in order, then 0, and counts the draws.
class QueueRandom final : public RandomSource {
public:
    explicit QueueRandom(std::deque<int> values = {}) : values_(std::move(values)) {}
    int Next() override {
        ++draws;
        if (values_.empty()) return 0;
        const int v = values_.front();
        values_.pop_front();
        return v;
    }
    int draws = 0;

private:
    std::deque<int> values_;
};

inline std::unique_ptr<Tracker> MakeTracker(std::deque<int> draws = {}) {
    return std::make_unique<Tracker>(std::make_unique<QueueRandom>(std::move(draws)));
}

}  // namespace vellantorium::testing
