/*
 * Plays short rows of spins and checks when bets start, which stake they stand at and what the
 * score becomes. Edit reaches into a tracker to set rules, counters and steps by hand, and
 * EnterNumber then settles one spin. A stake leaves the score when its bet is placed and a win
 * pays the gross amount, so a bet put up by writing its step has cost nothing in the expected
 * sums. A step of -1 means no bet; from 0 on it indexes the progression.
 */
#include <gtest/gtest.h>

#include "test_support.h"
#include "tracker_edit.h"

namespace vellantorium {
namespace {

using testing::Configure;
using testing::DisableAll;
using testing::MakeTracker;
using testing::SetGroups;

TEST(Bets, RedSeriesFromStartSettings) {
    auto t = MakeTracker();
    Edit(*t).categories[1].enabled = 0;
    Edit(*t).categories[2].enabled = 0;
    t->EnterNumber(2);
    EXPECT_EQ(Edit(*t).score, 0.0f);
    t->EnterNumber(4);  // red missed twice: starts at 1 chip
    EXPECT_EQ(Edit(*t).score, -1.0f);
    EXPECT_EQ(Edit(*t).Items(0)[1].step, 0);
    t->EnterNumber(6);  // lost: second stake of 2
    EXPECT_EQ(Edit(*t).score, -3.0f);
    EXPECT_EQ(Edit(*t).Items(0)[1].step, 1);
    t->EnterNumber(1);  // red wins 2 x 2
    // The 4 chips paid are gross: the stakes of 1 and 2 are booked already, so -3 + 4 leaves 1.
    EXPECT_EQ(Edit(*t).score, 1.0f);
    EXPECT_EQ(Edit(*t).Items(0)[1].step, -1);
    // Black has now been absent for one spin and its threshold is 2, so the red win does not bring
    // a bet on it.
    EXPECT_EQ(Edit(*t).Items(0)[0].step, -1);
}

// Dozens with room for three bets; a spin of 1 makes dozens 2 and 3 candidates.
struct VersionCase {
    // With 0 the candidates start even when they are fewer than the free places; with 1 they are
    // held back until they fill them.
    int alwaysMaxBets;
    int started;
};

class Versions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(Versions, DecideWhetherTooFewCandidatesStart) {
    auto t = MakeTracker();
    DisableAll(*t);
    Configure(*t, 3, 1, 1, {1}, 3);
    Edit(*t).alwaysMaxBets = GetParam().alwaysMaxBets;
    t->EnterNumber(1);
    int running = 0;
    for (const BetItem& item : Edit(*t).Items(3)) running += item.step == 0 ? 1 : 0;
    EXPECT_EQ(running, GetParam().started);
    // Each bet that started has staked its first 1 chip, so the score counts them as well.
    EXPECT_EQ(Edit(*t).score, -static_cast<float>(GetParam().started));
}

INSTANTIATE_TEST_SUITE_P(OneAndTwo, Versions, ::testing::Values(VersionCase{0, 2}, VersionCase{1, 0}),
                         [](const auto& info) { return info.param.alwaysMaxBets ? "v2" : "v1"; });

TEST(Bets, FiveCandidatesForThreePlacesStartTheLongestAbsent) {
    // Five candidates are more than three places, so both values of alwaysMaxBets must choose the
    // same bets.
    for (int version : {0, 1}) {
        auto t = MakeTracker();
        DisableAll(*t);
        // The threshold of 1000 keeps the streets not set up below out of the choice.
        Configure(*t, 7, 1, 1000, {1}, 3);
        Edit(*t).alwaysMaxBets = version;
        const int counts[] = {5, 9, 7, 3, 8};
        for (int i = 0; i < 5; ++i) {
            // After the zero these stand at 6, 10, 8, 4 and 9, so items 1, 4 and 2 take the three
            // places.
            Edit(*t).Items(7)[i].absenceCount = counts[i];
            Edit(*t).Items(7)[i].threshold = 1;
        }
        t->EnterNumber(0);  // in no street: every counter grows by one, their order stays
        for (int i = 0; i < 12; ++i) EXPECT_EQ(Edit(*t).Items(7)[i].step, (i == 1 || i == 2 || i == 4) ? 0 : -1) << i;
        EXPECT_EQ(Edit(*t).score, -3.0f);
    }
}

TEST(Bets, AWinTakesOffTheOtherBetsOfItsCategory) {
    auto t = MakeTracker();
    DisableAll(*t);
    Configure(*t, 3, 1, 1000, {1, 2, 4}, 2);
    Edit(*t).Items(3)[0].step = 0;
    Edit(*t).Items(3)[1].step = 0;
    Edit(*t).Items(3)[2].absenceCount = 5;
    Edit(*t).Items(3)[2].threshold = 1;
    // The win frees two places but dozen 3 is the one candidate; with 1 here it would be too few
    // to start.
    Edit(*t).alwaysMaxBets = 0;
    t->EnterNumber(5);  // dozen 1 wins, dozen 2 loses
    EXPECT_EQ(Edit(*t).Items(3)[0].step, -1);
    EXPECT_EQ(Edit(*t).Items(3)[0].lockedUntilHit, 0);
    EXPECT_EQ(Edit(*t).Items(3)[1].step, -1);
    // Dozen 2 came off without being hit, so it is locked until it is, while the winner above is
    // not.
    EXPECT_EQ(Edit(*t).Items(3)[1].lockedUntilHit, 1);
    EXPECT_EQ(Edit(*t).Items(3)[2].step, 0);  // both places free again: a new bet starts
    EXPECT_EQ(Edit(*t).score, 3.0f - 1.0f);
}

TEST(Bets, WithoutTakeOffAllTheLoserGoesOn) {
    auto t = MakeTracker();
    DisableAll(*t);
    Configure(*t, 3, 1, 1000, {1, 2, 4}, 2);
    Edit(*t).categories[3].takeOffAll = 0;
    Edit(*t).Items(3)[0].step = 0;
    Edit(*t).Items(3)[1].step = 0;
    t->EnterNumber(5);
    EXPECT_EQ(Edit(*t).Items(3)[1].step, 1);
    // Dozen 1 pays 3 x 1 and dozen 2 places its second stake of 2.
    EXPECT_EQ(Edit(*t).score, 3.0f - 2.0f);
}

TEST(Bets, LastStakeLostEndsTheSeriesOrRepeats) {
    for (int repeat : {0, 1}) {
        auto t = MakeTracker();
        DisableAll(*t);
        Configure(*t, 0, 1, 1, {1, 2});
        Edit(*t).repeatLast = repeat;
        t->EnterNumber(2);  // red starts: -1
        t->EnterNumber(4);  // second stake: -3
        t->EnterNumber(6);  // last stake lost
        if (repeat) {
            EXPECT_EQ(Edit(*t).Items(0)[1].step, 1);
            // The last stake of 2 is placed again: -1 - 2 - 2.
            EXPECT_EQ(Edit(*t).score, -5.0f);
        } else {
            EXPECT_EQ(Edit(*t).Items(0)[1].step, -1);
            EXPECT_EQ(Edit(*t).Items(0)[1].lockedUntilHit, 1);
            EXPECT_EQ(Edit(*t).score, -3.0f);
            t->EnterNumber(8);  // locked: no new series until red comes
            EXPECT_EQ(Edit(*t).Items(0)[1].step, -1);
            EXPECT_EQ(Edit(*t).score, -3.0f);
        }
    }
}

TEST(Bets, AsynchronousResetClearsTheCategoryAfterAWinOrALostSeries) {
    for (int async : {0, 1}) {
        auto t = MakeTracker();
        DisableAll(*t);
        Configure(*t, 0, 1, 1, {1});
        Edit(*t).asyncReset = async;
        t->EnterNumber(2);  // red starts
        t->EnterNumber(4);  // red's only stake lost: series over
        EXPECT_EQ(Edit(*t).Items(0)[0].absenceCount, 0);
        // Red missed both spins. Without the reset its counter stays at 2 and the lock alone holds
        // it back; with it both are cleared.
        EXPECT_EQ(Edit(*t).Items(0)[1].absenceCount, async ? 0 : 2);
        EXPECT_EQ(Edit(*t).Items(0)[1].lockedUntilHit, async ? 0 : 1);
    }
}

TEST(Bets, TwoBetsWinningOneSpinEachPay) {
    auto t = MakeTracker();
    DisableAll(*t);
    Configure(*t, 8, 1, 1000, {1, 3}, 2);
    Edit(*t).Items(8)[0].step = 1;  // 1-2 at 3 chips
    Edit(*t).Items(8)[1].step = 0;  // 2-3 at 1 chip
    t->EnterNumber(2);
    // Split bets pay 18 for 1: 54 for the stake of 3 and 18 for the stake of 1.
    EXPECT_EQ(Edit(*t).score, 18.0f * 3 + 18.0f * 1);
    EXPECT_EQ(Edit(*t).Items(8)[0].step, -1);
    EXPECT_EQ(Edit(*t).Items(8)[1].step, -1);
}

TEST(Bets, CustomGroupStakesOncePerNumber) {
    auto t = MakeTracker();
    DisableAll(*t);
    SetGroups(*t, {{1, 2, 3, 4}, {}});
    Configure(*t, 10, 1, 1, {1, 2});
    EXPECT_EQ(t->GroupSize(10, 0), 4);
    EXPECT_EQ(t->GroupSize(10, 1), 0);
    t->EnterNumber(10);  // group 0 starts: 4 numbers at 1 chip; the empty group never bets
    EXPECT_EQ(Edit(*t).score, -4.0f);
    EXPECT_EQ(Edit(*t).Items(10)[1].step, -1);
    t->EnterNumber(20);  // lost: 4 numbers at 2 chips
    EXPECT_EQ(Edit(*t).score, -12.0f);
    t->EnterNumber(3);  // one number wins 36 x 2
    // The win is paid on the one number that came, not on the four staked: -12 + 72.
    EXPECT_EQ(Edit(*t).score, 60.0f);
}

TEST(Bets, CustomGroupsSharingANumberBothWin) {
    auto t = MakeTracker();
    DisableAll(*t);
    SetGroups(*t, {{5, 6}, {5}});
    Configure(*t, 10, 1, 1000, {1}, 2);
    Edit(*t).Items(10)[0].step = 0;
    Edit(*t).Items(10)[1].step = 0;
    t->EnterNumber(5);
    // Each group pays 36 x 1 for the shared number, although one place would do for neither alone.
    EXPECT_EQ(Edit(*t).score, 72.0f);
}

TEST(Bets, ARandomThresholdIsDrawnAfterAWin) {
    auto t = MakeTracker({32767});
    DisableAll(*t);
    Configure(*t, 0, 1, 1, {1});
    // A reference to the tracker's own item, so the threshold drawn during EnterNumber can be read
    // through it.
    BetItem& red = Edit(*t).Items(0)[1];
    red.randomThreshold = 1;
    red.threshold1 = 3;
    red.threshold2 = 7;
    red.step = 0;
    t->EnterNumber(1);
    EXPECT_EQ(red.threshold, 7);
}

}  // namespace
}  // namespace vellantorium
