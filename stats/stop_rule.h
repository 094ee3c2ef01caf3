#pragma once

namespace vellantorium {

// The player's limit that ended play. Several reached by the same spin are
// told in this order.
enum class StopRule { None, StopLoss, TakeProfit, MaxStake, MaxSpins, Minutes };

inline constexpr int kStopRuleCount = 5;  // without None

// Index 0 to kStopRuleCount - 1 of a rule other than None.
inline int StopRuleIndex(StopRule rule) {
    return static_cast<int>(rule) - 1;
}

}  // namespace vellantorium
