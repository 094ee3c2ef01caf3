/*
 * Drives a tracker through EnterNumber and checks what settling a spin leaves behind: recent
 * numbers, absence counts, steps, locks and score. Each test starts from a fresh MakeTracker. The
 * tests on money disable every category and then configure just those they need, so that a score
 * can be traced to single bets. Steps written through Edit stand for bets already running, and
 * step -1 means no bet.
 */
#include <gtest/gtest.h>

#include "test_support.h"
#include "tracker_edit.h"

namespace vellantorium {
namespace {

using testing::Configure;
using testing::DisableAll;
using testing::MakeTracker;

TEST(Spin, RecentNumbersKeepTheLastSix) {
    auto t = MakeTracker();
    t->EnterNumber(17);
    EXPECT_EQ(t->RecentText(), "17");
    t->EnterNumber(0);
    t->EnterNumber(5);
    EXPECT_EQ(t->RecentText(), "17,0,5");
    // Seven spins against a window of six: 17 drops out of the text and recentFirst is now 1,
    // while recentCount goes on to 7. The window is what lies between the two.
    for (int n : {36, 1, 2, 3}) t->EnterNumber(n);
    EXPECT_EQ(t->RecentText(), "0,5,36,1,2,3");
    EXPECT_EQ(Edit(*t).recentFirst, 1);
    EXPECT_EQ(Edit(*t).recentCount, 7);
    EXPECT_EQ(Edit(*t).spinCount, 7);
}

TEST(Spin, NumbersOutsideTheWheelAreIgnored) {
    auto t = MakeTracker();
    t->EnterNumber(37);
    t->EnterNumber(-1);
    EXPECT_EQ(Edit(*t).spinCount, 0);
    EXPECT_EQ(t->RecentText(), "");
    EXPECT_EQ(Edit(*t).undoUnavailable, 1);
}

TEST(Spin, CountersRunInEveryCategoryEnabledOrNot) {
    auto t = MakeTracker();
    DisableAll(*t);
    Edit(*t).showBets = 0;
    for (int n : {7, 8, 7}) t->EnterNumber(n);
    // After 7, 8, 7 the last spin hit number 7, so its count is 0; number 8 has missed once since
    // its hit, and number 0 has missed all three spins.
    EXPECT_EQ(Edit(*t).Items(9)[7].absenceCount, 0);
    EXPECT_EQ(Edit(*t).Items(9)[8].absenceCount, 1);
    EXPECT_EQ(Edit(*t).Items(9)[0].absenceCount, 3);
    EXPECT_EQ(Edit(*t).Items(7)[2].absenceCount, 0);  // street 7-9
    EXPECT_EQ(Edit(*t).Items(3)[1].absenceCount, 3);  // dozen 13-24
    EXPECT_EQ(Edit(*t).Items(0)[1].absenceCount, 0);  // 7 is red
    EXPECT_EQ(Edit(*t).Items(0)[0].absenceCount, 1);  // 8 is black
    for (int k = 0; k < 10; ++k) {
        for (const BetItem& item : Edit(*t).Items(k)) EXPECT_EQ(item.step, -1);
    }
    EXPECT_EQ(Edit(*t).score, 0.0f);
    EXPECT_EQ(Edit(*t).showBets, 1);
    EXPECT_EQ(Edit(*t).undoUnavailable, 0);
}

// A bet on zero as single number, already running at its first stake.
struct ZeroCase {
    int resetOnZero;
    float score;
    int stepAfter;
};

class ZeroRule : public ::testing::TestWithParam<ZeroCase> {};

// The threshold of 1000 keeps other items from starting, so the two steps set below decide the
// result. Without the reset, zero pays 36 and red moves on to step 1, which charges its stake of
// 2: the score is 34. With it, both bets are dropped at no cost, red stays locked and the score is
// 0.
TEST_P(ZeroRule, DecidesWhetherABetOnZeroCanWin) {
    auto t = MakeTracker();
    DisableAll(*t);
    Configure(*t, 9, 1, 1000, {1, 2});
    Configure(*t, 0, 1, 1000, {1, 2});
    Edit(*t).categories[9].resetOnZero = GetParam().resetOnZero;
    Edit(*t).categories[0].resetOnZero = GetParam().resetOnZero;
    Edit(*t).Items(9)[0].step = 0;
    Edit(*t).Items(0)[1].step = 0;  // red loses to zero either way
    t->EnterNumber(0);
    EXPECT_FLOAT_EQ(Edit(*t).score, GetParam().score);
    EXPECT_EQ(Edit(*t).Items(9)[0].step, -1);
    EXPECT_EQ(Edit(*t).Items(9)[0].lockedUntilHit, 0);  // zero covers it: unlocked again
    EXPECT_EQ(Edit(*t).Items(9)[0].absenceCount, 0);
    EXPECT_EQ(Edit(*t).Items(0)[1].step, GetParam().stepAfter);
    EXPECT_EQ(Edit(*t).Items(0)[1].lockedUntilHit, GetParam().resetOnZero);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutReset, ZeroRule,
                         ::testing::Values(ZeroCase{1, 0.0f, -1},
                                           // 36 for zero, then red's second stake of 2
                                           ZeroCase{0, 36.0f - 2.0f, 1}),
                         [](const auto& info) { return info.param.resetOnZero ? "reset" : "noReset"; });

TEST(Spin, MonitorModeOnlyMarksAndNeverMovesMoney) {
    auto t = MakeTracker();
    DisableAll(*t);
    Configure(*t, 3, 1, 2, {5});
    // The threshold is 2. After the 1, dozens 1 and 2 have missed once; after the 0 they stand at
    // 2 and are marked, while dozen 0 has missed once. The 13 then clears dozen 1 and brings dozen
    // 0 to 2.
    Edit(*t).monitorMode = 1;
    Edit(*t).Items(3)[2].step = 0;  // a mark from an earlier spin
    t->EnterNumber(1);              // dozen 0 hit
    EXPECT_EQ(Edit(*t).Items(3)[1].step, -1);
    EXPECT_EQ(Edit(*t).Items(3)[2].step, -1);  // unmarked: count 1 is below 2
    t->EnterNumber(0);                         // no zero rule in monitor mode
    EXPECT_EQ(Edit(*t).Items(3)[0].step, -1);
    EXPECT_EQ(Edit(*t).Items(3)[1].step, 0);
    EXPECT_EQ(Edit(*t).Items(3)[2].step, 0);
    EXPECT_EQ(Edit(*t).Items(3)[1].lockedUntilHit, 0);
    t->EnterNumber(13);
    EXPECT_EQ(Edit(*t).Items(3)[1].step, -1);
    EXPECT_EQ(Edit(*t).Items(3)[0].step, 0);
    EXPECT_EQ(Edit(*t).score, 0.0f);
}

TEST(Spin, ScoreKeepsFloatPrecisionStepByStep) {
    auto t = MakeTracker();
    DisableAll(*t);
    Configure(*t, 0, 1, 1, {3});
    Edit(*t).chipValue = 0.1f;
    t->EnterNumber(2);  // black: red is a candidate and starts at 3 chips
    // The float chip value is widened to double, multiplied there and narrowed once at the end.
    // The comparison is exact, so a product rounded in float could differ in the last bit.
    const float expected = static_cast<float>(0.0 - static_cast<double>(0.1f) * 3.0);
    EXPECT_EQ(Edit(*t).score, expected);
}

}  // namespace
}  // namespace vellantorium
