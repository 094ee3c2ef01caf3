#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "backtest_summary.h"
#include "summary_report.h"
#include "json_text.h"
#include "random.h"
#include "replay_test_support.h"
#include "spin_generator.h"
#include "temp_directory.h"
#include "tracker_edit.h"
#include "wheel_summary.h"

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
    const float before = Edit(t).score;
    const SpinReport& spin = t.EnterNumber(number);
    const std::int64_t chips = summary.Add(spin, before, Edit(t).score, Edit(t).chipValue);
    // The money the reports add up is the tracker's score.
    EXPECT_EQ(summary.Money(), static_cast<double>(Edit(t).score));
    return chips;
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

// With la partage a zero gives back half of the even chances' stakes: the
// money the reports add up still follows the score, half chips included.
TEST(BacktestSummary, TheMoneyCountsWhatAZeroGivesBack) {
    Tracker t(std::make_unique<CrtRandom>(5));
    for (int k = 0; k < 3; ++k) Edit(t).categories[k].resetOnZero = k % 2;
    t.SetLaPartage(true);
    BacktestSummary summary(t);
    SpinGenerator spins(11);
    std::int64_t halfBack = 0;
    for (int i = 0; i < 600; ++i) {
        Spin(summary, t, spins.Next());
        for (int k = 0; k < 3; ++k) halfBack += t.LastSpin().categories[k].halfBackChips;
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(halfBack, 0) << "no zero found a stake on an even chance";
}

// The summary's expected loss: 1/37 of a stake, 1/74 of one on an even
// chance under la partage, and its text says which.
TEST(WheelSummary, ExpectedLossHalvesOnHalfBackStakes) {
    WheelSummary wheel;
    wheel.Add(5, 74, 0.5);
    EXPECT_DOUBLE_EQ(wheel.ExpectedLoss(), 1.0);
    std::string text;
    AppendWheelText(text, wheel);
    EXPECT_NE(text.find("expected loss   1 (1/37 of the stakes placed)\n"), std::string::npos) << text;
    wheel.Add(0, 111, 1.0, 74);  // 37 elsewhere, 74 on even chances
    EXPECT_DOUBLE_EQ(wheel.ExpectedLoss(), 3.0);
    text.clear();
    AppendWheelText(text, wheel);
    EXPECT_NE(text.find("3 (1/37 of the stakes placed, 1/74 of those on even chances)"), std::string::npos) << text;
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

double JsonNumber(const std::string& json, const std::string& key) {
    const std::size_t at = json.find("\"" + key + "\":");
    return at == std::string::npos ? NAN : std::stod(json.substr(at + key.size() + 3));
}

// Betting does not depend on the chip value, so the money of a run at a large
// chip value is that value times the run's score at chip 1, which stays exact.
// The score field keeps six digits and drifts from it; the summary reports
// the money and says so.
TEST(BacktestSummary, TheMoneyStaysExactWhereTheFieldDrifts) {
    testing::TempDirectory dir;
    testing::WriteBytes(dir.File("one.txt"), "chip 1\n");
    testing::WriteBytes(dir.File("large.txt"), "chip 12345.6\n");
    const auto run = [&](const std::string& script, const char* format) {
        const testing::Result r = testing::RunTool(
            {"--dir", dir.PathText(), "--no-log", "--random", "3000", "--seed", "3", format, dir.File(script)});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    };
    const std::string one = run("one.txt", "--json");
    const std::string large = run("large.txt", "--json");
    EXPECT_EQ(one.find("fieldScore"), std::string::npos) << one;
    for (const char* key : {"finalScore", "lowestScore", "highestScore"}) {
        const double exact = 12345.6 * JsonNumber(one, key);
        EXPECT_NEAR(JsonNumber(large, key), exact, 1e-6) << key << "\n" << large;
    }
    const double field = JsonNumber(large, "fieldScore");
    ASSERT_FALSE(std::isnan(field)) << large;
    EXPECT_GT(std::abs(field - 12345.6 * JsonNumber(one, "finalScore")), 1.0);

    const std::string text = run("large.txt", "--summary");
    EXPECT_NE(text.find("  final score     " + FormatMoney(JsonNumber(large, "finalScore")) + "\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("  score field     " + FormatFloat9(static_cast<float>(field)) + " (drifted from the money)\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(run("one.txt", "--summary").find("score field"), std::string::npos);
}

}  // namespace
}  // namespace vellantorium
