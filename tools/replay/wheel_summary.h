#pragma once

#include <cstdint>
#include <string>

#include "wheel_test.h"

namespace vellantorium {

// The spins played as a test of the wheel, and what a fair wheel takes from
// the stakes placed on average: 1/37 of every chip staked, in money.
class WheelSummary {
public:
    void Add(int number, std::int64_t stakeChips, double chipValue);

    const WheelCounts& Counts() const { return counts_; }
    // Pockets clockwise from each number played to the next.
    const WheelCounts& Distances() const { return distances_; }
    WheelTest Test() const { return TestWheel(counts_); }
    double ExpectedLoss() const { return expectedLoss_; }

private:
    WheelCounts counts_{};
    WheelCounts distances_{};
    int last_ = -1;
    double expectedLoss_ = 0.0;
};

// ,"wheel":{"spins":N,"counts":[...],"chiSquare":X,"pValue":P},"expectedLoss":L
void AppendWheelJson(std::string& out, const WheelSummary& wheel);
// The summary's lines of the same.
void AppendWheelText(std::string& out, const WheelSummary& wheel);

}  // namespace vellantorium
