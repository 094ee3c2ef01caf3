#pragma once

#include <cstdint>

#include "internal/settle_state.h"
#include "tracker.h"

namespace vellantorium {

// Every route books a category's money here when it fits the exact budget;
// AddStepByStep is the other way, one amount at a time.
inline void Tracker::BookWholeChips(std::int64_t wonChips, std::int64_t stakeChips) {
    const std::int64_t amountChips = wonChips + stakeChips;
    r_->exactChips_ -= amountChips;
    if (amountChips == 0) return;
    const double total = static_cast<double>(s_.score) + static_cast<double>(wonChips - stakeChips) * s_.chipValue;
    // After an amount that is not zero, a sum of exactly nothing is +0.
    s_.score = total == 0.0 ? 0.0f : static_cast<float>(total);
}

}  // namespace vellantorium
