/*
 * Checks the risk statistics against small lists whose results can be worked out by hand. Quantile
 * is tested alone first, then ComputeRiskFigures on five sessions that exercise its figures
 * together, and last the half-back stakes and the rounding of the worst five percent. Expected
 * values are written as literals or simple sums, so a change in a convention, such as the n - 1
 * divisor, fails here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "risk_figures.h"

namespace vellantorium {
namespace {

TEST(RiskFigures, QuantilesInterpolateBetweenOrderStatistics) {
    // h = (n - 1) p; the value lies h - floor(h) of the way to the next one.
    const std::vector<double> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // With four values, p = 0.05 gives h = 0.15, so the result is -8 + 0.15 * 6 = -7.1.
    const std::vector<double> four{-8, -2, 0, 10};
    const struct {
        const std::vector<double>* values;
        double p;
        double expected;
    } cases[] = {
        {&ten, 0.0, 1.0},   {&ten, 0.05, 1.45}, {&ten, 0.25, 3.25},  {&ten, 0.5, 5.5},   {&ten, 0.75, 7.75},
        {&ten, 0.95, 9.55}, {&ten, 1.0, 10.0},  {&four, 0.05, -7.1}, {&four, 0.5, -1.0}, {&four, 0.95, 8.5},
    };
    for (const auto& c : cases) EXPECT_NEAR(Quantile(*c.values, c.p), c.expected, 1e-12) << c.p;
    const std::vector<double> one{4.5};
    // A single value is returned for whatever p is asked here, and an empty list gives 0 rather
    // than failing.
    EXPECT_EQ(Quantile(one, 0.95), 4.5);
    EXPECT_EQ(Quantile({}, 0.5), 0.0);
}

TEST(RiskFigures, FiguresOfAFixedListOfSessions) {
    // Final scores 12, -10, 2, 0, -4 (session order differs from sorted order).
    std::vector<SessionResult> results(5);
    // Sorted, these are -10, -4, 0, 2, 12, and the quantiles below count along that order.
    const float finals[] = {12, -10, 2, 0, -4};
    const float drops[] = {3, 20, 5, 1, 10};
    for (int i = 0; i < 5; ++i) {
        results[i].session = static_cast<std::uint64_t>(i);
        results[i].finalScore = finals[i];
        results[i].maxDrawdown = drops[i];
        // Multiples of 37 make the expected loss of each session a whole number, 1 to 5.
        results[i].staked = 37.0 * (i + 1);  // 37, 74, ... 185: 555 in all
    }
    results[1].ruined = true;
    results[1].stopSpin = 30;
    results[4].ruined = true;
    results[4].stopSpin = 11;

    const RiskFigures f = ComputeRiskFigures(results, true);
    EXPECT_EQ(f.sessions, 5u);
    EXPECT_DOUBLE_EQ(f.mean, 0.0);
    EXPECT_DOUBLE_EQ(f.houseEdgeResult, -3.0);               // 555 / 37 / 5
    EXPECT_DOUBLE_EQ(f.standardDeviation, std::sqrt(66.0));  // (144 + 100 + 4 + 0 + 16) / 4
    EXPECT_DOUBLE_EQ(f.minimum, -10.0);
    EXPECT_DOUBLE_EQ(f.maximum, 12.0);
    EXPECT_DOUBLE_EQ(f.q5, -8.8);  // h = 0.2 between -10 and -4
    EXPECT_DOUBLE_EQ(f.q25, -4.0);
    EXPECT_DOUBLE_EQ(f.median, 0.0);
    EXPECT_DOUBLE_EQ(f.q75, 2.0);
    EXPECT_DOUBLE_EQ(f.q95, 10.0);         // h = 3.8 between 2 and 12
    EXPECT_DOUBLE_EQ(f.shortfall5, 10.0);  // the one worst session loses 10
    EXPECT_EQ(f.shortfallSessions, 1u);
    // The session that ends on exactly 0 counts on neither side, so the two shares add up to 0.8.
    EXPECT_DOUBLE_EQ(f.shareBelowZero, 0.4);
    EXPECT_DOUBLE_EQ(f.shareAboveZero, 0.4);
    EXPECT_DOUBLE_EQ(f.drawdownMean, 7.8);
    EXPECT_DOUBLE_EQ(f.drawdown95, 18.0);  // h = 3.8 between 10 and 20
    // Stops the test here if either optional is empty, since the lines below dereference them.
    ASSERT_TRUE(f.shareRuined && f.meanRuinSpin);
    EXPECT_DOUBLE_EQ(*f.shareRuined, 0.4);
    // Averaged over the ruined sessions alone: (30 + 11) / 2.
    EXPECT_DOUBLE_EQ(*f.meanRuinSpin, 20.5);

    // The same results still carry their ruined flags; the second argument alone decides whether
    // the ruin figures are present.
    const RiskFigures noBankroll = ComputeRiskFigures(results, false);
    EXPECT_FALSE(noBankroll.shareRuined);
    EXPECT_FALSE(noBankroll.meanRuinSpin);
}

// Under la partage an even chance's stake loses half the house edge.
TEST(RiskFigures, TheHouseEdgeOfHalfBackStakesIsHalved) {
    std::vector<SessionResult> results(2);
    results[0].staked = 74.0;
    results[1].staked = 74.0;
    // Half-back stakes are a part of staked, not an addition to it: this session loses 74 / 74 =
    // 1, the other 74 / 37 = 2.
    results[1].halfBackStaked = 74.0;
    EXPECT_DOUBLE_EQ(ComputeRiskFigures(results, false).houseEdgeResult, -1.5);  // (74 + 37) / 37 / 2
}

TEST(RiskFigures, TheWorstFivePercentIsAtLeastOneSessionAndRoundsUp) {
    std::vector<SessionResult> results(41);
    for (std::size_t i = 0; i < results.size(); ++i) results[i].finalScore = static_cast<float>(i) - 2.0f;
    // 5 % of 41 is 2.05: the three worst, -2, -1 and 0, lose 1 on average.
    const RiskFigures f = ComputeRiskFigures(results, false);
    // Rounding down to two sessions would give a shortfall of 1.5 instead of 1.
    EXPECT_EQ(f.shortfallSessions, 3u);
    EXPECT_DOUBLE_EQ(f.shortfall5, 1.0);
}

}  // namespace
}  // namespace vellantorium
