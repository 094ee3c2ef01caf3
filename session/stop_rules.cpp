/*
 * Names the stop rules and decides which limit a spin has reached. AfterSpin counts the spin and
 * notes the first spin's time before it calls Check; the rule Check stores keeps later spins from
 * being checked until Restart clears it.
 */
#include "stop_rules.h"

namespace vellantorium {

namespace {

// In the order of StopRule's values, which start at 1 here: "max-stake" at index 2 becomes the
// rule with value 3.
constexpr std::array<std::string_view, kStopRuleCount> kNames{"stop-loss", "take-profit", "max-stake", "max-spins",
                                                              "minutes"};

}  // namespace

std::string_view StopRuleName(StopRule rule) {
    return rule == StopRule::None ? std::string_view() : kNames[StopRuleIndex(rule)];
}

StopRule StopRuleFromName(std::string_view name) {
    for (int i = 0; i < kStopRuleCount; ++i) {
        if (kNames[i] == name) return static_cast<StopRule>(i + 1);
    }
    return StopRule::None;
}

std::int64_t SpinStakeChips(const SpinReport& spin) {
    std::int64_t chips = 0;
    for (const CategorySpinReport& category : spin.categories) chips += category.stakeChips;
    return chips;
}

// The first match wins when one spin reaches several limits. firstSpinMs_ must already be set.
StopRule StopRules::Check(float score, const SpinReport& spin, double chipValue, std::int64_t nowMs) {
    // After Restart(120), a stop-loss of 50 is reached at a score of 70.
    const double money = static_cast<double>(score) - startScore_;
    StopRule rule = StopRule::None;
    if (limits_.stopLoss && money <= -*limits_.stopLoss) {
        rule = StopRule::StopLoss;
    } else if (limits_.takeProfit && money >= *limits_.takeProfit) {
        rule = StopRule::TakeProfit;
    } else if (limits_.maxStake && static_cast<double>(SpinStakeChips(spin)) * chipValue > *limits_.maxStake) {
        rule = StopRule::MaxStake;
    } else if (limits_.maxSpins && spins_ >= *limits_.maxSpins) {
        rule = StopRule::MaxSpins;
    } else if (limits_.minutes && static_cast<double>(nowMs - *firstSpinMs_) >= *limits_.minutes * 60000.0) {
        rule = StopRule::Minutes;
    }
    if (rule != StopRule::None) {
        reached_ = rule;
        reachedSpin_ = spins_;
    }
    return rule;
}

// The limits themselves stay; the minutes run again from the next spin.
void StopRules::Restart(double score) {
    startScore_ = score;
    reached_ = StopRule::None;
    reachedSpin_ = 0;
    spins_ = 0;
    firstSpinMs_.reset();
}

}  // namespace vellantorium
