/*
 * Checks the fixed tables of the game: which items of a category cover a number, how many numbers
 * each item covers, and the values a new tracker starts with. Two further groups of tests cover
 * reading a stake from a progression and rounding a random draw to a threshold. Most of the
 * expected values are written out by hand, so that a slip in the tables is not repeated here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue.h"
#include "rounding.h"
#include "test_support.h"
#include "tracker_edit.h"

namespace vellantorium {
namespace {

using testing::MakeTracker;
using testing::RowItems;

struct RowCase {
    int number;
    // The order within a row counts, as whole vectors are compared: 5 lies in the six-number items
    // 1 and 0, listed in that order.
    std::vector<std::vector<int>> rows;  // categories 0 to 9
};

class MembershipRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(MembershipRows, ListTheItemsThatCoverTheNumber) {
    auto t = MakeTracker();
    const RowCase& c = GetParam();
    // Category 10 is left out because its rows depend on the groups that were set.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(RowItems(*t, k, c.number), c.rows[k]) << "category " << k;
}

INSTANTIATE_TEST_SUITE_P(
    EdgeNumbers, MembershipRows,
    ::testing::Values(RowCase{0, {{}, {}, {}, {}, {}, {}, {}, {}, {}, {0}}},
                      RowCase{36, {{1}, {0}, {1}, {2}, {2}, {10}, {21}, {11}, {23, 56}, {36}}},
                      RowCase{1, {{1}, {1}, {0}, {0}, {0}, {0}, {0}, {0}, {0, 24}, {1}}},
                      RowCase{5, {{1}, {1}, {0}, {0}, {1}, {1, 0}, {0, 1, 2, 3}, {1}, {2, 3, 25, 28}, {5}}},
                      RowCase{20, {{0}, {0}, {1}, {1}, {1}, {6, 5}, {10, 11, 12, 13}, {6}, {12, 13, 40, 43}, {20}}}),
    [](const auto& info) { return "n" + std::to_string(info.param.number); });

TEST(Catalogue, OutsideBetsCoverEachNumberOnceAndItemsCoverTheirNumbers) {
    auto t = MakeTracker();
    // Zero is left out: in these categories it has a row in category 9 alone.
    for (int n = 1; n <= 36; ++n) {
        // Categories 5, 6 and 8 are missing since their items overlap: 5 lies in two, four and
        // four of them.
        for (int k : {0, 1, 2, 3, 4, 7, 9}) EXPECT_EQ(RowItems(*t, k, n).size(), 1u) << "category " << k << " n " << n;
    }
    // How many numbers each bet of a category covers.
    const int sizes[] = {18, 18, 18, 12, 12, 6, 4, 3, 2, 1};
    for (int k = 0; k < 10; ++k) {
        for (int i = 0; i < kCatalogue[k].itemCapacity; ++i) EXPECT_EQ(t->GroupSize(k, i), sizes[k]) << k << "/" << i;
    }
    EXPECT_TRUE(IsRed(1));
    EXPECT_FALSE(IsRed(2));
    EXPECT_FALSE(IsRed(0));
}

TEST(Catalogue, StartValues) {
    auto t = MakeTracker();
    for (int k = 0; k < kCategoryCount; ++k) {
        const BetCategory& c = Edit(*t).categories[k];
        EXPECT_EQ(c.index, k);
        EXPECT_EQ(c.enabled, k <= 2 ? 1 : 0);
        EXPECT_EQ(c.takeOffAll, 1);
        EXPECT_EQ(c.resetOnZero, 1);
        EXPECT_EQ(c.soundSignal, 1);
        EXPECT_EQ(c.maxBets, 1);
        // The custom groups of category 10 have no items in use until groups are set.
        EXPECT_EQ(c.itemCount, k == 10 ? 0 : kCatalogue[k].itemCapacity);
        EXPECT_EQ(c.payout, kCatalogue[k].payout);
        for (const BetItem& item : Edit(*t).Items(k)) {
            EXPECT_EQ(item.step, -1);
            EXPECT_EQ(item.threshold, k <= 2 ? 2 : 1);
            EXPECT_EQ(item.progression.length, k <= 2 ? 3 : 1);
            // A progression ends with -1 just after its last stake: with a length of 3 that is
            // steps[3].
            EXPECT_EQ(item.progression.steps[item.progression.length], -1);
        }
    }
    EXPECT_EQ(Edit(*t).score, 0.0f);
    EXPECT_EQ(Edit(*t).chipValue, 1.0f);
    EXPECT_EQ(Edit(*t).alwaysMaxBets, 1);
    EXPECT_EQ(Edit(*t).showBets, 1);
    EXPECT_EQ(Edit(*t).undoUnavailable, 1);
    for (int n = 0; n < kNumberCount; ++n) {
        // A row holds its count first, then the items, then -1, so an empty row reads 0, -1.
        EXPECT_EQ(t->MembershipRow(10, n)[0], 0);
        EXPECT_EQ(t->MembershipRow(10, n)[1], -1);
    }
}

TEST(Catalogue, StakeOfFollowsTheStep) {
    BetItem item{};
    item.progression = testing::MakeProgression({1, 2, 4});
    const struct {
        int step;
        float stake;
    } cases[] = {{-1, -1.0f}, {0, 1.0f}, {2, 4.0f}, {3, -1.0f}, {300, -1.0f}};
    for (const auto& c : cases) {
        item.step = c.step;
        EXPECT_EQ(Tracker::StakeOf(item), c.stake) << "step " << c.step;
    }
}

TEST(Rounding, HalvesGoAwayFromZero) {
    const struct {
        double x;
        int rounded;
    } cases[] = {{0.0, 0}, {2.5, 3}, {-2.5, -3}, {2.49, 2}, {-2.49, -2}, {-0.5, -1}, {4.5, 5}, {7.0, 7}, {-7.0, -7}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfAway(c.x), c.rounded) << c.x;
}

TEST(Rounding, DrawnThresholdsStayBetweenTheBounds) {
    // The pairs lie on both sides of a rounding edge: 12287 gives 4 and 12288 gives 5, 20479 gives
    // 5 and 20480 gives 6. The lowest and highest draws must land on the bounds themselves.
    const struct {
        int r;
        int threshold;
    } cases[] = {{0, 3}, {32767, 7}, {12287, 4}, {12288, 5}, {20479, 5}, {20480, 6}};
    for (const auto& c : cases) {
        auto t = MakeTracker({c.r});
        BetItem item{};
        item.threshold1 = 3;
        item.threshold2 = 7;
        Edit(*t).DrawThreshold(item);
        EXPECT_EQ(item.threshold, c.threshold) << "r " << c.r;
    }
}

}  // namespace
}  // namespace vellantorium
