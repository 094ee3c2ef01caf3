#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "tracker_edit.h"

namespace vellantorium {
namespace {

using testing::Configure;
using testing::MakeTracker;

struct PartageCase {
    const char* name;
    bool laPartage;
    int resetOnZero;  // of red/black
    float chipValue;  // for the last spin
    int number;       // the last spin
    float score;
    int redStep;
    std::int64_t halfBackChips;
};

class LaPartage : public ::testing::TestWithParam<PartageCase> {};

// Red stakes 1 chip and the second dozen 3 chips (its tie with the third
// goes to the lower item); then the last spin.
TEST_P(LaPartage, GivesBackHalfOfTheEvenChancesOnZero) {
    const PartageCase& c = GetParam();
    auto t = MakeTracker();
    Edit(*t).categories[1].enabled = 0;
    Edit(*t).categories[2].enabled = 0;
    Edit(*t).categories[0].resetOnZero = c.resetOnZero;
    Configure(*t, 3, 1, 2, {3});
    t->SetLaPartage(c.laPartage);
    t->EnterNumber(2);
    t->EnterNumber(4);
    ASSERT_EQ(t->score, -4.0f);
    ASSERT_EQ(t->ItemsInUse(0)[1].step, 0);
    t->SetChipValue(c.chipValue);
    t->EnterNumber(c.number);
    EXPECT_EQ(t->score, c.score);
    EXPECT_EQ(t->ItemsInUse(0)[1].step, c.redStep);
    EXPECT_EQ(t->LastSpin().categories[0].halfBackChips, c.halfBackChips);
    EXPECT_EQ(t->LastSpin().categories[3].halfBackChips, 0) << "a dozen is no even chance";
    t->Undo();
    EXPECT_EQ(t->score, -4.0f) << "undo takes the half back too";
}

INSTANTIATE_TEST_SUITE_P(
    Spins, LaPartage,
    // The zero takes the second dozen's bet off, and the third dozen starts at 3 chips.
    ::testing::Values(PartageCase{"Off", false, 1, 1.0f, 0, -7.0f, -1, 0},
                      PartageCase{"TakenOffByZero", true, 1, 1.0f, 0, -6.5f, -1, 1},
                      // The bet still lost: the progression goes on to its next stake.
                      PartageCase{"StaysWithoutTheZeroRule", true, 0, 1.0f, 0, -8.5f, 1, 1},
                      PartageCase{"InChipValue", true, 1, 0.5f, 0, -5.25f, -1, 1},
                      // 20 is black: red goes on at 2 chips, the second dozen wins 9, the third starts at 3.
                      PartageCase{"NotOnOtherNumbers", true, 1, 1.0f, 20, 0.0f, 1, 0}),
    [](const ::testing::TestParamInfo<PartageCase>& info) { return std::string(info.param.name); });

// Monitor mode stakes nothing, so a zero gives nothing back.
TEST(LaPartage, NothingInMonitorMode) {
    auto t = MakeTracker();
    t->SetLaPartage(true);
    t->EnterNumber(2);
    t->EnterNumber(4);
    const float before = t->score;
    t->SetMonitorMode(true);
    t->EnterMonitorMode();
    const float given = t->score;
    ASSERT_NE(given, before);
    t->EnterNumber(0);
    EXPECT_EQ(t->score, given);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(t->LastSpin().categories[k].halfBackChips, 0) << k;
}

}  // namespace
}  // namespace vellantorium
