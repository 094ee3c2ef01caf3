#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "backtest_summary.h"
#include "random.h"
#include "spin_generator.h"
#include "tracker_edit.h"

namespace vellantorium {
namespace {

constexpr int kGroups = kCustomGroupCategory;

void SetGroups(Tracker& t, int count, const std::vector<std::vector<int>>& numbers) {
    std::vector<std::int32_t> table(kNumberCount * kGroupRowWidth, 0);
    for (int g = 0; g < count; ++g) {
        for (int n : numbers[static_cast<std::size_t>(g)]) {
            std::int32_t* row = &table[static_cast<std::size_t>(n * kGroupRowWidth)];
            row[1 + row[0]] = g;
            row[0] += 1;
        }
    }
    Edit(t).categories[kGroups].itemCount = count;
    Edit(t).SetGroupMembership(table);
}

std::int64_t Spin(BacktestSummary& summary, Tracker& t, int number) {
    const SpinReport& spin = t.EnterNumber(number);
    return summary.Add(spin, Edit(t).score);
}

// Worked out by hand: red/black, even/odd and low/high as at a first start,
// one custom group of 0 and 5 with a stake of 2 at threshold 1, chip value 1.
TEST(BacktestSummary, CountsAShortRunAsWorkedOutByHand) {
    Tracker t(std::make_unique<CrtRandom>(1));
    SetGroups(t, 1, {{0, 5}});
    BetCategory& groups = Edit(t).categories[kGroups];
    groups.enabled = 1;
    groups.maxBets = 1;
    BetItem& group = Edit(t).Items(kGroups)[0];
    group.progression.steps[0] = 2;  // "2,Q"

    BacktestSummary summary(t);
    // 7: the group starts, 2 chips on each of its 2 numbers.
    EXPECT_EQ(Spin(summary, t, 7), 4);
    EXPECT_EQ(Edit(t).score, -4.0f);
    // 0: zero takes the group off before it could win; black, even and high start.
    EXPECT_EQ(Spin(summary, t, 0), 3);
    EXPECT_EQ(Edit(t).score, -7.0f);
    groups.resetOnZero = 0;
    // 5: the three lose and go to their second stake.
    EXPECT_EQ(Spin(summary, t, 5), 6);
    // 8: black and even win 4 each, high goes to 4 chips, the group starts again.
    EXPECT_EQ(Spin(summary, t, 8), 8);
    EXPECT_EQ(Edit(t).score, -13.0f);
    // 0: high is taken off; the group, not reset on zero, wins 36 x 2; red and
    // odd reach their thresholds and start.
    EXPECT_EQ(Spin(summary, t, 0), 2);
    EXPECT_EQ(Edit(t).score, 57.0f);

    const SummaryFigures& f = summary.Figures();
    EXPECT_EQ(f.spins, 5);
    EXPECT_EQ(f.finalScore, 57.0f);
    EXPECT_EQ(f.lowestScore, -13.0f);
    EXPECT_EQ(f.lowestSpin, 3);  // the first time it was reached
    EXPECT_EQ(f.highestScore, 57.0f);
    EXPECT_EQ(f.highestSpin, 5);
    const auto expect = [](const StakeFigures& got, StakeFigures want, const char* what) {
        EXPECT_EQ(got.stakes, want.stakes) << what;
        EXPECT_EQ(got.stakeChips, want.stakeChips) << what;
        EXPECT_EQ(got.wins, want.wins) << what;
        EXPECT_EQ(got.wonChips, want.wonChips) << what;
        EXPECT_EQ(got.longestSeries, want.longestSeries) << what;
        EXPECT_EQ(got.largestStake, want.largestStake) << what;
    };
    expect(f.total, {11, 23, 3, 80, 3, 8}, "total");
    expect(f.categories[0], {3, 4, 1, 4, 2, 2}, "red/black");
    expect(f.categories[1], {3, 4, 1, 4, 2, 2}, "even/odd");
    expect(f.categories[2], {3, 7, 0, 0, 3, 4}, "low/high");
    expect(f.categories[kGroups], {2, 8, 1, 72, 1, 4}, "groups");
    for (int k = 3; k < kGroups; ++k) expect(f.categories[k], {}, "idle");
}

TEST(BacktestSummary, WinsLessStakesIsTheScoreUnderFullLoad) {
    Tracker t(std::make_unique<CrtRandom>(7));
    std::vector<std::vector<int>> numbers(kMaxGroups);
    for (int g = 0; g < kMaxGroups; ++g) {
        for (int j = 0; j < 6; ++j) numbers[static_cast<std::size_t>(g)].push_back((g * 7 + j * 5) % kNumberCount);
    }
    SetGroups(t, kMaxGroups, numbers);
    Progression p{8, 9, {}};
    for (int i = 0; i < 8; ++i) p.steps[i] = static_cast<std::int16_t>(1 << i);
    p.steps[8] = -1;
    for (int k = 0; k < kCategoryCount; ++k) {
        Edit(t).categories[k].enabled = 1;
        Edit(t).categories[k].maxBets = Edit(t).categories[k].itemCount;
        Edit(t).categories[k].resetOnZero = k % 2;
        Edit(t).categories[k].takeOffAll = k % 2;
        for (BetItem& item : Edit(t).ItemsInUse(k)) {
            item.threshold = item.threshold1 = item.threshold2 = 1 + k % 3;
            item.progression = p;
        }
    }
    Edit(t).repeatLast = 1;
    Edit(t).alwaysMaxBets = 0;  // "Версия 1": bets start as soon as they qualify

    BacktestSummary summary(t);
    SpinGenerator spins(3);
    std::int64_t staked = 0;
    for (int i = 0; i < 300; ++i) {
        staked += Spin(summary, t, spins.Next());
        // Every amount stays a whole number a float holds exactly.
        ASSERT_LT(std::fabs(Edit(t).score), 16777216.0f);
    }
    const SummaryFigures& f = summary.Figures();
    EXPECT_EQ(f.total.stakeChips, staked);
    EXPECT_EQ(static_cast<double>(f.total.wonChips - f.total.stakeChips), static_cast<double>(Edit(t).score));
    StakeFigures sum;
    for (const StakeFigures& c : f.categories) {
        sum.stakes += c.stakes;
        sum.wins += c.wins;
        sum.wonChips += c.wonChips;
        EXPECT_LE(c.largestStake, f.total.largestStake);
        EXPECT_LE(c.longestSeries, f.total.longestSeries);
    }
    EXPECT_EQ(sum.stakes, f.total.stakes);
    EXPECT_EQ(sum.wins, f.total.wins);
    EXPECT_EQ(sum.wonChips, f.total.wonChips);
    EXPECT_GT(f.total.wins, 0);
    EXPECT_GT(f.categories[kGroups].stakes, 0);
    EXPECT_GT(f.total.longestSeries, 8);  // repeated last stakes keep a series going
}

TEST(BacktestSummary, MonitorModeStakesNothing) {
    Tracker t(std::make_unique<CrtRandom>(1));
    Edit(t).monitorMode = 1;
    BacktestSummary summary(t);
    for (int n : {2, 4, 6, 8}) EXPECT_EQ(Spin(summary, t, n), 0);
    EXPECT_EQ(Edit(t).Items(0)[1].step, 0);  // red flagged
    EXPECT_EQ(summary.Figures().total.stakes, 0);
    EXPECT_EQ(summary.Figures().spins, 4);
}

}  // namespace
}  // namespace vellantorium
