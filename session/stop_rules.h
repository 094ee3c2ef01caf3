#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "spin_report.h"
#include "stop_rule.h"

namespace vellantorium {

// "stop-loss", "take-profit", "max-stake", "max-spins", "minutes"; "" for None.
std::string_view StopRuleName(StopRule rule);
// The rule of a name, None for anything else.
StopRule StopRuleFromName(std::string_view name);

// Limits a player sets; an empty one is off. Money is in the score's units.
struct StopLimits {
    std::optional<double> stopLoss;    // score at or below -stopLoss, from where the limits started
    std::optional<double> takeProfit;  // score at or above +takeProfit, from where the limits started
    std::optional<double> maxStake;    // chips of one spin times the chip value above maxStake
    std::optional<std::int64_t> maxSpins;
    std::optional<double> minutes;  // from the first spin of a session

    bool Any() const { return stopLoss || takeProfit || maxStake || maxSpins || minutes; }
    bool operator==(const StopLimits&) const = default;
};

// Watches the spins of a session against the limits, for the window, the
// replay tool and the risk runs alike. A limit is reached once; after it the
// spins are still counted until Reset.
class StopRules {
public:
    StopRules() = default;
    explicit StopRules(const StopLimits& limits) : limits_(limits), any_(limits.Any()) {}

    const StopLimits& Limits() const { return limits_; }
    // New limits keep the count and the reached state.
    void SetLimits(const StopLimits& limits) {
        limits_ = limits;
        any_ = limits.Any();
    }

    // After a spin that counted: the rule this spin reached, None when it
    // reached none or one was already reached. nowMs is any steady clock in
    // milliseconds; the minutes run from the first spin after Reset.
    StopRule AfterSpin(float score, const SpinReport& spin, double chipValue, std::int64_t nowMs) {
        ++spins_;
        if (!firstSpinMs_) firstSpinMs_ = nowMs;
        if (!any_ || reached_ != StopRule::None) return StopRule::None;
        return Check(score, spin, chipValue, nowMs);
    }

    StopRule Reached() const { return reached_; }
    std::int64_t ReachedSpin() const { return reachedSpin_; }
    std::int64_t Spins() const { return spins_; }

    // "Сброс": a new session.
    void Reset() { Restart(0.0); }
    // Play goes on after a limit: the limits count from this score and spin.
    void Restart(double score);
    double StartScore() const { return startScore_; }

private:
    StopRule Check(float score, const SpinReport& spin, double chipValue, std::int64_t nowMs);

    StopLimits limits_;
    bool any_ = false;
    StopRule reached_ = StopRule::None;
    std::int64_t reachedSpin_ = 0;
    std::int64_t spins_ = 0;
    double startScore_ = 0.0;
    std::optional<std::int64_t> firstSpinMs_;
};

// The chips one spin staked over every category.
std::int64_t SpinStakeChips(const SpinReport& spin);

}  // namespace vellantorium
