#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "test_support.h"
#include "tracker_edit.h"

namespace vellantorium {
namespace {

using testing::Configure;
using testing::MakeTracker;
using testing::SetGroups;

// Every hot word of every item in use, category after category.
std::vector<std::int32_t> HotWords(Tracker& t) {
    std::vector<std::int32_t> out;
    for (int k = 0; k < kCategoryCount; ++k) {
        for (const BetItem& item : Edit(t).ItemsInUse(k)) {
            out.insert(out.end(), {item.absenceCount, item.step, item.lockedUntilHit});
        }
    }
    return out;
}

// Undo takes back six spins one by one, every item of every category as it
// stood, whatever the number of custom groups: the last group in use may sit
// anywhere in its block of the hot arrays.
class UndoEveryItem : public ::testing::TestWithParam<int> {};

TEST_P(UndoEveryItem, TakesBackEachSpinWhole) {
    std::unique_ptr<Tracker> t = MakeTracker();
    // Bets on nearly everything from the first spin, so steps and locks move too.
    for (int k = 0; k < kCategoryCount; ++k) Configure(*t, k, 1, 1, {1, 2, 3, 5, 8}, kCatalogue[k].itemCapacity);
    std::vector<std::vector<int>> groups;
    for (int g = 0; g < GetParam(); ++g) groups.push_back({g % 37, (g * 7 + 3) % 37, (g * 11 + 5) % 37});
    SetGroups(*t, groups);

    std::vector<std::vector<std::int32_t>> states{HotWords(*t)};
    std::vector<float> scores{Edit(*t).score};
    for (int n : {0, 17, 3, 3, 36, 12, 25, 9}) {
        t->EnterNumber(n);
        states.push_back(HotWords(*t));
        scores.push_back(Edit(*t).score);
    }
    ASSERT_NE(states[7], states[8]);
    for (std::size_t back = 1; back <= 6; ++back) {
        t->Undo();
        const std::size_t expected = states.size() - 1 - back;
        EXPECT_EQ(HotWords(*t), states[expected]) << back;
        EXPECT_EQ(Edit(*t).score, scores[expected]) << back;
    }
    t->Undo();  // the ring holds six
    EXPECT_EQ(HotWords(*t), states[2]);
    EXPECT_EQ(Edit(*t).spinCount, 2);
}

INSTANTIATE_TEST_SUITE_P(GroupCounts, UndoEveryItem, ::testing::Values(0, 1, 7, 8, 9, 63, 100));

}  // namespace
}  // namespace vellantorium
