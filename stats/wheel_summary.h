#pragma once

#include <cstdint>

#include "wheel_test.h"

namespace vellantorium {

// The spins played as a test of the wheel, and what a fair wheel takes from
// the stakes placed on average: 1/37 of every chip staked, in money.
class WheelSummary {
public:
    // halfBackChips: the part of stakeChips on even chances under la partage,
    // which loses 1/74 on average instead of 1/37.
    void Add(int number, std::int64_t stakeChips, double chipValue, std::int64_t halfBackChips = 0);

    const WheelCounts& Counts() const { return counts_; }
    // Pockets clockwise from each number played to the next.
    const WheelCounts& Distances() const { return distances_; }
    WheelTest Test() const { return TestWheel(counts_); }
    double ExpectedLoss() const { return expectedLoss_; }
    // Whether any stake was counted under la partage.
    bool HalfBack() const { return halfBack_; }

private:
    WheelCounts counts_{};
    WheelCounts distances_{};
    int last_ = -1;
    double expectedLoss_ = 0.0;
    bool halfBack_ = false;
};

}  // namespace vellantorium
