/*
 * Checks which tone frequencies a tracker's state yields. Steps and switches are written straight
 * into the tracker through Edit, with no spin entered, and Frequencies then cuts the tone array
 * down to its count so that unused slots can't affect the comparison. A last test pins the
 * frequency for every category index.
 */
#include <gtest/gtest.h>

#include <vector>

#include "signal_tones.h"
#include "test_support.h"
#include "tracker_edit.h"

namespace vellantorium {
namespace {

std::vector<int> Frequencies(const Tracker& t) {
    const SpinTones tones = TonesFor(t);
    return {tones.frequencies.begin(), tones.frequencies.begin() + tones.count};
}

TEST(SignalTones, OneToneForEachSoundingCategoryInOrder) {
    auto t = testing::MakeTracker();
    for (int k = 0; k < kCategoryCount; ++k) Edit(*t).categories[k].enabled = 1;
    testing::SetGroups(*t, {{1}});
    EXPECT_TRUE(Frequencies(*t).empty());
    Edit(*t).Items(8)[3].step = 0;
    Edit(*t).Items(0)[1].step = 2;
    Edit(*t).Items(0)[0].step = 0;  // a second bet of the category adds no tone
    EXPECT_EQ(Frequencies(*t), (std::vector<int>{500, 3000}));
    Edit(*t).Items(10)[0].step = 0;
    Edit(*t).Items(4)[0].step = 0;
    Edit(*t).Items(5)[0].step = 0;
    EXPECT_EQ(Frequencies(*t), (std::vector<int>{500, 1000, 1500, 3000, 4000}));
    // Category 0 loses its sound flag and category 8 is disabled, so 500 and 3000 drop out
    // although their bets still run.
    Edit(*t).categories[0].soundSignal = 0;
    Edit(*t).categories[8].enabled = 0;
    EXPECT_EQ(Frequencies(*t), (std::vector<int>{1000, 1500, 4000}));
}

TEST(SignalTones, FrequencyPerCategory) {
    const int expected[] = {500, 500, 500, 1000, 1000, 1500, 2000, 2500, 3000, 3500, 4000};
    for (int k = 0; k < kCategoryCount; ++k) EXPECT_EQ(ToneFrequency(k), expected[k]);
}

}  // namespace
}  // namespace vellantorium
