#pragma once

#include <array>
#include <cstdint>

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

struct SummaryFigures {
    std::int64_t spins = 0;
    float finalScore = 0.0f;
    float lowestScore = 0.0f;
    std::int64_t lowestSpin = 0;  // 0: the score before the first spin
    float highestScore = 0.0f;
    std::int64_t highestSpin = 0;
    StakeFigures total;
    std::array<StakeFigures, kCategoryCount> categories{};
};

// Watches the tracker around each spin and keeps counters only, so a run of
// any length takes the same memory. It reads what the spin did from the
// tracker's items: a stake is a bet that stands after the spin (its chips
// were charged by the spin), a win is a bet that stood before the spin on a
// number that came up, unless the zero rule took it off first.
class BacktestSummary {
public:
    explicit BacktestSummary(const Tracker& tracker);

    // The items' steps are remembered from one spin to the next; anything else
    // that may move them (a command) calls Resync so the next spin reads them.
    void Resync() { synced_ = false; }
    void BeforeSpin(const Tracker& tracker);
    // Returns the chips staked for the next spin.
    std::int64_t AfterSpin(const Tracker& tracker, int number);

    const SummaryFigures& Figures() const { return figures_; }

private:
    SummaryFigures figures_;
    bool monitorBefore_ = false;
    bool synced_ = false;
    std::array<std::int32_t, kTotalItemCapacity> stepBefore_{};
    std::array<std::int64_t, kTotalItemCapacity> series_{};
    // An item was counted as a win in this spin when its mark is the spin's.
    std::array<std::int64_t, kMaxGroups> winMark_{};
};

}  // namespace vellantorium
