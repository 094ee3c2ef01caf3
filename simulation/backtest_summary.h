#pragma once

#include <array>
#include <cstdint>

#include "stop_rules.h"
#include "tracker.h"

namespace vellantorium {

// Figures of one category, or of all together. Chips are counted as the
// progressions write them: a group's stake once per number it holds.
struct StakeFigures {
    std::int64_t stakes = 0;         // bets staked, one per bet and spin
    std::int64_t stakeChips = 0;     // chips those stakes cost
    std::int64_t wins = 0;           // bets that won
    std::int64_t wonChips = 0;       // chips paid back by the wins
    std::int64_t longestSeries = 0;  // most spins one bet stayed staked in a row
    std::int64_t largestStake = 0;   // most chips staked for one spin
};

// The score as the score field shows it after each spin, and the money: the
// score before the first spin plus what each spin won less what it staked,
// added up in double. The field keeps six digits, so over a long run its
// score may drift from the money.
struct SummaryMoney {
    double finalScore = 0.0;
    double lowestScore = 0.0;
    std::int64_t lowestSpin = 0;
    double highestScore = 0.0;
    std::int64_t highestSpin = 0;
};

// The money of SummaryMoney spin by spin, without the rest of the figures:
// what a risk session keeps of a spin.
class MoneyCounter {
public:
    explicit MoneyCounter(float startScore);

    // Spin `spin`, with the field's score before and after it, the chips it
    // staked and won, and the even-chance chips a zero gave half back of.
    void Spin(std::int64_t spin, float scoreBefore, float scoreAfter, std::int64_t stakeChips, std::int64_t wonChips,
              float chipValue, std::int64_t halfBackChips = 0) {
        // What changed the score since the last spin counts as the field shows it.
        double money = money_.finalScore;
        if (scoreBefore != fieldScore_) money += static_cast<double>(scoreBefore) - static_cast<double>(fieldScore_);
        if (chipValue != chipFloat_) SetChipValue(chipValue);
        MoneyAt(spin, money + chipMoney_ * (static_cast<double>(wonChips - stakeChips) +
                                            0.5 * static_cast<double>(halfBackChips)));
        fieldScore_ = scoreAfter;
    }
    // The score changed outside a spin, as the field shows it; `spin` spins so far.
    void ScoreChanged(std::int64_t spin, float score);

    const SummaryMoney& Money() const { return money_; }

private:
    void SetChipValue(float chipValue);
    void MoneyAt(std::int64_t spin, double money) {
        money_.finalScore = money;
        if (money < money_.lowestScore) {
            money_.lowestScore = money;
            money_.lowestSpin = spin;
        }
        if (money > money_.highestScore) {
            money_.highestScore = money;
            money_.highestSpin = spin;
        }
    }

    SummaryMoney money_;
    float fieldScore_;  // the field's score after the last spin or change
    float chipFloat_ = 0.0f;
    double chipMoney_ = 0.0;
};

struct SummaryFigures {
    std::int64_t spins = 0;
    float finalScore = 0.0f;
    float lowestScore = 0.0f;
    std::int64_t lowestSpin = 0;  // 0: the score before the first spin
    float highestScore = 0.0f;
    std::int64_t highestSpin = 0;
    SummaryMoney money;
    // Whether the field's score is off the money by more than its last digit.
    bool FieldDrifted() const;
    StakeFigures total;
    std::array<StakeFigures, kCategoryCount> categories{};
    StopRule stopRule = StopRule::None;  // the limit that ended the run
    std::int64_t stopSpin = 0;
};

// Adds up what the tracker reports of each spin and keeps counters only, so a
// run of any length takes the same memory.
class BacktestSummary {
public:
    explicit BacktestSummary(const Tracker& tracker);

    // A spin the tracker reported, with the field's score before and after
    // it. Returns the chips staked for the next spin. What changed the score
    // between spins (an undo, settings, monitor mode) counts as the field shows it.
    std::int64_t Add(const SpinReport& spin, float scoreBefore, float scoreAfter, float chipValue);
    // The score changed outside a spin, as the field shows it.
    void ScoreChanged(float score);
    // The money after the last spin added.
    double Money() const { return figures_.money.finalScore; }

    void Stopped(StopRule rule, std::int64_t spin) {
        figures_.stopRule = rule;
        figures_.stopSpin = spin;
    }

    const SummaryFigures& Figures() const { return figures_; }

private:
    SummaryFigures figures_;
    MoneyCounter money_;
};

}  // namespace vellantorium
