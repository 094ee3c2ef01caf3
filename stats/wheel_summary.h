#pragma once

#include <cstdint>

#include "wheel_test.h"

namespace vellantorium {

// The spins played as a test of the wheel, and what a fair wheel takes from
// the stakes placed on average: 1/37 of every chip staked, in money.
class WheelSummary {
public:
    void Add(int number, std::int64_t stakeChips, double chipValue);

    const WheelCounts& Counts() const { return counts_; }
    WheelTest Test() const { return TestWheel(counts_); }
    double ExpectedLoss() const { return expectedLoss_; }

private:
    WheelCounts counts_{};
    double expectedLoss_ = 0.0;
};

}  // namespace vellantorium
