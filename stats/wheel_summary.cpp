#include "wheel_summary.h"

namespace vellantorium {

void WheelSummary::Add(int number, std::int64_t stakeChips, double chipValue) {
    if (number >= 0 && number < kWheelNumbers) counts_[number] += 1;
    expectedLoss_ += static_cast<double>(stakeChips) * chipValue / kWheelNumbers;
}

}  // namespace vellantorium
