#include "score_curve.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace vellantorium {
namespace {

TEST(ScoreCurve, LargestDrawdownIsTheDeepestFallAfterAHigh) {
    // Highs 5 (spin 2) and 7 (spin 5); falls 5 -> 1 (4) and 7 -> 2 (5).
    const std::vector<double> scores{3, 5, 1, 4, 7, 6, 2, 6};
    const Drawdown fall = LargestDrawdown(0.0, scores);
    EXPECT_EQ(fall.peakSpin, 5);
    EXPECT_EQ(fall.troughSpin, 7);
    EXPECT_DOUBLE_EQ(fall.depth, 5.0);
    // A fall from the start counts from spin 0.
    const Drawdown early = LargestDrawdown(10.0, std::vector<double>{8, 9, 4});
    EXPECT_EQ(early.peakSpin, 0);
    EXPECT_EQ(early.troughSpin, 3);
    EXPECT_DOUBLE_EQ(early.depth, 6.0);
    EXPECT_EQ(LargestDrawdown(0.0, std::vector<double>{1, 2, 3}).depth, 0.0);
}

TEST(ScoreCurve, SpinVarianceOfOneChipOnANumber) {
    // Pays 36 on one number of 37: variance 36^2/37 - (36/37)^2.
    std::array<double, kWheelNumbers> paid{};
    paid[17] = 36.0;
    EXPECT_NEAR(SpinVariance(paid), 36.0 * 36.0 / 37 - (36.0 / 37) * (36.0 / 37), 1e-12);
    paid.fill(2.0);  // the same on every number: no spread
    EXPECT_NEAR(SpinVariance(paid), 0.0, 1e-12);
}

TEST(ScoreCurve, HistoryFollowsSpinsAndUndo) {
    SpinHistory history(0.0);
    history.Push({5, 3.0, 37.0, 4.0});
    history.Push({5, 8.0, 74.0, 1.0});
    history.Push({0, 1.0, 0.0, 0.0});
    EXPECT_EQ(history.Size(), 3);
    EXPECT_EQ(history.Counts()[5], 2);
    EXPECT_EQ(history.Counts()[0], 1);
    EXPECT_DOUBLE_EQ(history.ExpectedLoss().back(), 3.0);  // (37 + 74) / 37
    EXPECT_DOUBLE_EQ(history.LossVariance().back(), 5.0);
    EXPECT_EQ(history.LargestFall().peakSpin, 2);
    EXPECT_EQ(history.LargestFall().troughSpin, 3);
    EXPECT_DOUBLE_EQ(history.LargestFall().depth, 7.0);

    history.Pop();  // the fall goes with the spin that made it
    EXPECT_EQ(history.Size(), 2);
    EXPECT_EQ(history.Counts()[0], 0);
    EXPECT_DOUBLE_EQ(history.LargestFall().depth, 0.0);
    history.Push({9, 6.0, 0.0, 0.0});  // and the high before it still counts
    EXPECT_EQ(history.LargestFall().peakSpin, 2);
    EXPECT_DOUBLE_EQ(history.LargestFall().depth, 2.0);

    history.Clear(-4.0);
    EXPECT_EQ(history.Size(), 0);
    EXPECT_EQ(history.StartScore(), -4.0);
    history.Pop();  // nothing to take back
    EXPECT_EQ(history.Size(), 0);
}

// Under la partage an even chance's stake loses 1/74 on average; the rest 1/37.
TEST(ScoreCurve, ExpectedLossOfHalfBackStakesIsHalved) {
    SpinHistory history(0.0);
    history.Push({5, 0.0, 74.0, 0.0, 74.0});   // all on even chances: 74/74
    history.Push({5, 0.0, 111.0, 0.0, 74.0});  // plus 37 elsewhere: 1 + 1
    EXPECT_DOUBLE_EQ(history.ExpectedLoss()[0], 1.0);
    EXPECT_DOUBLE_EQ(history.ExpectedLoss()[1], 3.0);
}

}  // namespace
}  // namespace vellantorium
