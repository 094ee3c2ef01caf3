#include "backtest_summary.h"

#include <algorithm>

namespace vellantorium {

BacktestSummary::BacktestSummary(const Tracker& tracker) {
    figures_.finalScore = figures_.lowestScore = figures_.highestScore = tracker.score;
}

std::int64_t BacktestSummary::Add(const SpinReport& spin, float score) {
    figures_.spins += 1;
    StakeFigures& total = figures_.total;
    std::int64_t spinChips = 0;
    for (int k = 0; k < kCategoryCount; ++k) {
        const CategorySpinReport& did = spin.categories[k];
        StakeFigures& category = figures_.categories[k];
        category.stakes += did.stakes;
        category.stakeChips += did.stakeChips;
        category.wins += did.wins;
        category.wonChips += did.wonChips;
        category.longestSeries = std::max(category.longestSeries, did.longestSeries);
        category.largestStake = std::max(category.largestStake, did.stakeChips);
        total.stakes += did.stakes;
        total.stakeChips += did.stakeChips;
        total.wins += did.wins;
        total.wonChips += did.wonChips;
        total.longestSeries = std::max(total.longestSeries, did.longestSeries);
        spinChips += did.stakeChips;
    }
    total.largestStake = std::max(total.largestStake, spinChips);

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
