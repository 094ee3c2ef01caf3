/*
 * Keeps running totals of a replay, spin by spin, and follows the score twice: as the tracker's
 * float and as money reckoned in doubles from the chips. Add takes one spin's report, first
 * carrying over any score change made since the last spin, and ScoreChanged takes such a change on
 * its own. Both pass the new amount to MoneyAt, which moves the extremes. FieldDrifted then tells
 * whether the two scores have parted by more than the field's rounding.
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
    // to_chars writes no terminating zero, so the end of the text is passed on through
    // written.ptr.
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
    // A score of 123456.7 has a unit of 1, so a gap up to 1 passes; at 50 the unit is 0.0001 and
    // the cent takes over. The negated test makes a NaN count as drift.
    return !(off <= std::max(unit, 0.01));
}

BacktestSummary::BacktestSummary(const Tracker& tracker) {
    figures_.finalScore = figures_.lowestScore = figures_.highestScore = tracker.score;
    SummaryMoney& money = figures_.money;
    money.finalScore = money.lowestScore = money.highestScore = tracker.score;
}

// Records the current spin number, so Add raises the count first. The strict comparisons keep the
// earliest spin that reached an extreme.
void BacktestSummary::MoneyAt(double money) {
    SummaryMoney& m = figures_.money;
    m.finalScore = money;
    if (money < m.lowestScore) {
        m.lowestScore = money;
        m.lowestSpin = figures_.spins;
    }
    if (money > m.highestScore) {
        m.highestScore = money;
        m.highestSpin = figures_.spins;
    }
}

void BacktestSummary::ScoreChanged(float score) {
    // Adds the difference, not the score itself: from 100 to 150, money of 100.25 becomes 150.25.
    // The old float is needed here, so it is replaced afterwards.
    MoneyAt(figures_.money.finalScore + (static_cast<double>(score) - static_cast<double>(figures_.finalScore)));
    figures_.finalScore = score;
}

std::int64_t BacktestSummary::Add(const SpinReport& spin, float scoreBefore, float scoreAfter, float chipValue) {
    figures_.spins += 1;
    // What changed the score since the last spin counts as the field shows it.
    double money = figures_.money.finalScore;
    // A change already given to ScoreChanged leaves both scores equal, so it is not counted twice.
    if (scoreBefore != figures_.finalScore) {
        money += static_cast<double>(scoreBefore) - static_cast<double>(figures_.finalScore);
    }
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
    // Compares the whole spin across categories: stakes of 30 and 50 chips count as 80.
    total.largestStake = std::max(total.largestStake, spinChips);

    if (chipValue != chipFloat_) {
        chipFloat_ = chipValue;
        chipMoney_ = TypedChipValue(chipValue);
    }
    // Half-back chips return half their stake: 10 staked, none won and 4 half back give -10 + 2 =
    // -8 chips, or -20 at a chip value of 2.5.
    MoneyAt(money +
            chipMoney_ * (static_cast<double>(wonChips - spinChips) + 0.5 * static_cast<double>(halfBackChips)));

    const float score = scoreAfter;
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
