/*
 * Keeps two accounts of a backtest side by side: the float score as the field shows it, and the
 * money added up in double. BacktestSummary::Add sums one spin's categories into counters, hands
 * the chip totals to MoneyCounter and copies the money back into the figures. Changes between
 * spins come in through ScoreChanged, which moves the money by the field's difference.
 * FieldDrifted compares the two final values.
 */
#include "backtest_summary.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vellantorium {

namespace {

// The chip value as the player wrote it: the tracker keeps a float, whose
// shortest decimal is what the field showed (12345.6, not 12345.599609375).
double TypedChipValue(float chip) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, chip);
    double value = chip;
    std::from_chars(text, written.ptr, value);
    return value;
}

}  // namespace

bool SummaryFigures::FieldDrifted() const {
    const double off = std::abs(static_cast<double>(finalScore) - money.finalScore);
    // The field's last digit, at six significant digits, and never below a cent.
    const double unit = std::pow(10.0, std::floor(std::log10(std::max(std::abs(money.finalScore), 1.0))) - 5.0);
    // For money of 1234567 the unit is 10^(6-5) = 10, so a field off by 8 has not drifted; for 50
    // it is 0.0001 and the cent decides. The negated comparison makes a NaN difference count as
    // drift.
    return !(off <= std::max(unit, 0.01));
}

MoneyCounter::MoneyCounter(float startScore) : fieldScore_(startScore) {
    money_.finalScore = money_.lowestScore = money_.highestScore = startScore;
}

void MoneyCounter::ScoreChanged(std::int64_t spin, float score) {
    // The money moves by the field's difference, not to its value: at 100.3, a field going from
    // 100 to 150 gives 150.3. The old fieldScore_ is needed here, so it is replaced afterwards.
    MoneyAt(spin, money_.finalScore + (static_cast<double>(score) - static_cast<double>(fieldScore_)));
    fieldScore_ = score;
}

void MoneyCounter::SetChipValue(float chipValue) {
    // The raw float is kept for Spin to compare with, so the way through text is taken only when
    // the chip value changes.
    chipFloat_ = chipValue;
    chipMoney_ = TypedChipValue(chipValue);
}

BacktestSummary::BacktestSummary(const Tracker& tracker) : money_(tracker.score) {
    figures_.finalScore = figures_.lowestScore = figures_.highestScore = tracker.score;
    figures_.money = money_.Money();
}

void BacktestSummary::ScoreChanged(float score) {
    money_.ScoreChanged(figures_.spins, score);
    figures_.money = money_.Money();
    figures_.finalScore = score;
}

std::int64_t BacktestSummary::Add(const SpinReport& spin, float scoreBefore, float scoreAfter, float chipValue) {
    // Counted first, so spins are numbered from 1 and 0 stays free for the starting score.
    figures_.spins += 1;
    StakeFigures& total = figures_.total;
    std::int64_t spinChips = 0;
    std::int64_t wonChips = 0;
    std::int64_t halfBackChips = 0;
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
        wonChips += did.wonChips;
        halfBackChips += did.halfBackChips;
    }
    // The sum over all categories of one spin: stakes of 5 and 3 chips give 8, though no category
    // staked more than 5.
    total.largestStake = std::max(total.largestStake, spinChips);
    // At a chip of 0.5, with 10 chips staked, none won and 4 half back, the money changes by 0.5 *
    // (-10 + 2) = -4.
    money_.Spin(figures_.spins, scoreBefore, scoreAfter, spinChips, wonChips, chipValue, halfBackChips);
    figures_.money = money_.Money();

    const float score = scoreAfter;
    figures_.finalScore = score;
    // Strictly lower, so a score reached again keeps the spin that reached it first.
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
