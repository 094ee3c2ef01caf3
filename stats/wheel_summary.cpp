/*
 * Keeps running counts of numbers and of the distances between them, along with the stakes'
 * expected loss.
 */
#include "wheel_summary.h"

#include "wheel_layout.h"

namespace vellantorium {

void WheelSummary::Add(int number, std::int64_t stakeChips, double chipValue, std::int64_t halfBackChips) {
    if (number >= 0 && number < kWheelNumbers) {
        counts_[number] += 1;
        // Nothing comes before the first number, so n numbers give n - 1 distances.
        if (last_ >= 0) distances_[ClockwiseDistance(last_, number)] += 1;
        last_ = number;
    }
    halfBack_ = halfBack_ || halfBackChips != 0;
    const double chips = static_cast<double>(stakeChips) - 0.5 * static_cast<double>(halfBackChips);
    expectedLoss_ += chips * chipValue / kWheelNumbers;
}

}  // namespace vellantorium
