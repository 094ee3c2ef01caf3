#include "backtest_summary.h"

#include <algorithm>

namespace vellantorium {

namespace {

// A bet is staked and settled only in an enabled category outside monitor mode.
bool Betting(const Tracker& tracker, int k) {
    return tracker.monitorMode == 0 && tracker.categories[k].enabled != 0;
}

}  // namespace

BacktestSummary::BacktestSummary(const Tracker& tracker) {
    figures_.finalScore = figures_.lowestScore = figures_.highestScore = tracker.score;
}

void BacktestSummary::BeforeSpin(const Tracker& tracker) {
    monitorBefore_ = tracker.monitorMode != 0;
    if (synced_) return;
    synced_ = true;
    for (int k = 0; k < kCategoryCount; ++k) {
        const int offset = ItemOffset(k);
        std::span<const BetItem> items = tracker.ItemsInUse(k);
        std::int32_t* steps = stepBefore_.data() + offset;
        for (const BetItem& item : items) *steps++ = item.step;
    }
}

std::int64_t BacktestSummary::AfterSpin(const Tracker& tracker, int number) {
    figures_.spins += 1;
    StakeFigures& total = figures_.total;
    std::int64_t spinChips = 0;
    for (int k = 0; k < kCategoryCount; ++k) {
        if (monitorBefore_ || !Betting(tracker, k)) continue;
        StakeFigures& category = figures_.categories[k];
        const BetCategory& c = tracker.categories[k];
        const int offset = ItemOffset(k);
        std::span<const BetItem> items = tracker.ItemsInUse(k);
        const int inUse = static_cast<int>(items.size());

        // Zero takes the bets of such a category off before they are settled.
        const bool zeroRule = number == 0 && c.resetOnZero != 0;
        if (!zeroRule) {
            // A damaged group table may list an item twice in a row; it wins once.
            const std::int64_t mark = figures_.spins * kCategoryCount + k + 1;
            std::span<const std::int32_t> row = tracker.MembershipRow(k, number);
            const int entries = std::clamp(row[0], 0, static_cast<int>(row.size()) - 1);
            for (int e = 1; e <= entries; ++e) {
                const int j = row[e];
                if (j < 0 || j >= inUse || winMark_[j] == mark || stepBefore_[offset + j] == -1) continue;
                winMark_[j] = mark;
                // The spin changed the step, not the progression: the stake that stood.
                BetItem stood = items[j];
                stood.step = stepBefore_[offset + j];
                const std::int64_t won = c.payout * static_cast<std::int64_t>(Tracker::StakeOf(stood));
                category.wins += 1;
                category.wonChips += won;
                total.wins += 1;
                total.wonChips += won;
            }
        }

        std::int64_t categoryChips = 0;
        for (int j = 0; j < inUse; ++j) {
            const std::int32_t step = items[j].step;
            std::int32_t& before = stepBefore_[offset + j];  // kept for the next spin
            std::int64_t& series = series_[offset + j];
            if (step == -1) {
                if (before != -1) {
                    before = -1;
                    series = 0;
                }
                continue;
            }
            series = before != -1 && !zeroRule ? series + 1 : 1;
            before = step;
            const std::int64_t factor = k == kCustomGroupCategory ? tracker.GroupSize(k, j) : 1;
            category.stakes += 1;
            total.stakes += 1;
            categoryChips += factor * static_cast<std::int64_t>(Tracker::StakeOf(items[j]));
            category.longestSeries = std::max(category.longestSeries, series);
            total.longestSeries = std::max(total.longestSeries, series);
        }
        category.stakeChips += categoryChips;
        total.stakeChips += categoryChips;
        category.largestStake = std::max(category.largestStake, categoryChips);
        spinChips += categoryChips;
    }

    total.largestStake = std::max(total.largestStake, spinChips);

    const float score = tracker.score;
    figures_.finalScore = score;
    if (score < figures_.lowestScore) {
        figures_.lowestScore = score;
        figures_.lowestSpin = figures_.spins;
    }
    if (score > figures_.highestScore) {
        figures_.highestScore = score;
        figures_.highestSpin = figures_.spins;
    }
    return spinChips;
}

}  // namespace vellantorium
