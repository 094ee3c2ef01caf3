/*
 * Checks the exchange between the settings model and the tracker. Capturing copies tracker values
 * into the model, applying writes an edited model into the tracker, and discarding renews the
 * model while the tracker stays as it is. The main concern is what applying does to running bets:
 * a changed progression or group count refunds and stops them, while new thresholds leave them
 * running. Values from a damaged file are followed as far as the stakes they lead to.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "apply_settings.h"
#include "configuration.h"
#include "progression_text.h"
#include "settings_test_support.h"
#include "tracker_edit.h"

namespace vellantorium {
namespace {

using testing::MemoryConfigFiles;

constexpr int kGroups = kCustomGroupCategory;
constexpr int kRed = 0;

// A tracker with its settings captured, as at start-up without a file.
class Apply : public ::testing::Test {
protected:
    // After the capture the model agrees with the tracker, so a test that edits one setting and
    // applies sees only the effect of that edit.
    Apply() : tracker_(testing::MakeTracker()) { CaptureSettings(*tracker_, model_); }

    // Custom groups with the given numbers, applied, so the tracker holds them.
    void SetGroups(const std::vector<std::vector<int>>& groups) {
        model_.categories[kGroups].itemCount = static_cast<int>(groups.size());
        model_.categories[kGroups].enabled = 1;
        for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
            // Numbers are added to what the table already holds; a second call on the same model
            // would not replace the first groups.
            for (int n : groups[g]) AddNumberToGroup(model_.groupTable, n, g);
        }
        ApplySettings(*tracker_, model_);
    }

    // Gives a reference into the tracker, so a test can put a bet on the table by hand and look at
    // the same item after applying.
    BetItem& Item(int category, int j) { return Edit(*tracker_).Items(category)[j]; }

    std::unique_ptr<Tracker> tracker_;
    SettingsModel model_;
};

// The capture is partial. Progression and thresholds come from the items for the even chances,
// here categories 0 and 1, while category 4 keeps the model's own "7,Q" and 8. The reference 77
// stays as well, but number 3, added only to the model's table, is gone again.
TEST_F(Apply, CaptureTakesTheTrackerWordsAndTheEvenChanceItems) {
    Edit(*tracker_).categories[5].maxBets = 4;
    Edit(*tracker_).categories[5].enabled = 1;
    Item(1, 0).threshold1 = 6;
    Item(1, 0).progression = ParseProgression("3,Q,7");
    model_.categories[4].progressionText = "7,Q";
    model_.categories[4].threshold1 = 8;
    model_.categories[kGroups].membershipRef = 77;
    AddNumberToGroup(model_.groupTable, 3, 0);

    CaptureSettings(*tracker_, model_);
    EXPECT_EQ(model_.categories[5].maxBets, 4);
    EXPECT_EQ(model_.categories[5].enabled, 1);
    EXPECT_EQ(model_.categories[9].itemCount, 37);
    EXPECT_EQ(model_.categories[0].progressionText, "1,2,4,Q");
    EXPECT_EQ(model_.categories[0].threshold2, 2);
    EXPECT_EQ(model_.categories[1].threshold1, 6);
    EXPECT_EQ(model_.categories[1].progressionText, "3,Q,7");
    EXPECT_EQ(model_.categories[4].progressionText, "7,Q");
    EXPECT_EQ(model_.categories[4].threshold1, 8);
    EXPECT_EQ(model_.categories[kGroups].membershipRef, 77);
    EXPECT_EQ(model_.groupTable.Row(3)[0], 0);
}

// When the load finds nothing, the model still holds what the capture took, so applying it must
// change none of the start values.
TEST_F(Apply, WithoutAFileTheTrackerKeepsItsStartValues) {
    MemoryConfigFiles none;
    testing::AnsweringQuestion question(false);
    EXPECT_FALSE(LoadConfiguration(model_, none, question));
    ApplySettings(*tracker_, model_);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Edit(*tracker_).categories[k].enabled, 1);
        for (const BetItem& item : Edit(*tracker_).Items(k)) {
            EXPECT_EQ(item.threshold, 2);
            EXPECT_EQ(FormatProgression(item.progression), "1,2,4,Q");
        }
    }
    EXPECT_EQ(Edit(*tracker_).categories[3].enabled, 0);
    EXPECT_EQ(Edit(*tracker_).categories[kGroups].itemCount, 0);
    EXPECT_EQ(Edit(*tracker_).score, 0.0f);
}

// The refund follows the old progression at the present chip value: 2 chips at 2.5 add 5 to the
// score. It has to be worked out before the new stakes are written, because step 1 of "1,3,Q"
// would give 3 chips.
TEST_F(Apply, AChangedProgressionRefundsStopsAndLocksTheBet) {
    for (float chip : {1.0f, 2.5f}) {
        Item(kRed, 1).step = 1;  // 2 chips of 1, 2, 4 on the table
        Edit(*tracker_).score = 10.0f;
        Edit(*tracker_).chipValue = chip;
        model_.categories[kRed].progressionText = "1,3,Q";
        ApplySettings(*tracker_, model_);
        EXPECT_EQ(Edit(*tracker_).score, 10.0f + 2 * chip);
        EXPECT_EQ(Item(kRed, 1).step, -1);
        EXPECT_EQ(Item(kRed, 1).lockedUntilHit, 1);
        EXPECT_EQ(FormatProgression(Item(kRed, 0).progression), "1,3,Q");
        // Restores the first progression for the next round. No bet is running now, so only the
        // lock has to be cleared by hand.
        model_.categories[kRed].progressionText = "1,2,4,Q";
        ApplySettings(*tracker_, model_);
        Item(kRed, 1).lockedUntilHit = 0;
    }
}

// Progressions are compared as parsed stakes and not as text, so a space or a tab in place of a
// comma is no change. The bet keeps its step, and the new thresholds and maximum still arrive.
TEST_F(Apply, OnlyThresholdsOrMaxKeepTheRunningBet) {
    Item(kRed, 1).step = 1;
    Edit(*tracker_).score = 10.0f;
    model_.categories[kRed].threshold1 = 5;
    model_.categories[kRed].threshold2 = 9;
    model_.categories[kRed].maxBets = 2;
    model_.categories[kRed].progressionText = " 1 2\t4,Q";  // same stakes, other spelling
    ApplySettings(*tracker_, model_);
    EXPECT_EQ(Edit(*tracker_).score, 10.0f);
    EXPECT_EQ(Item(kRed, 1).step, 1);
    EXPECT_EQ(Item(kRed, 1).lockedUntilHit, 0);
    EXPECT_EQ(Item(kRed, 0).threshold, 5);
    EXPECT_EQ(Item(kRed, 1).threshold2, 9);
    EXPECT_EQ(Edit(*tracker_).categories[kRed].maxBets, 2);
}

struct SameCase {
    const char* name;
    Progression running;
    const char* text;
    bool kept;
};

class Compare : public ::testing::TestWithParam<SameCase> {};

// The bet at step 0 survives only if both progressions compare equal over the greater of the two
// counts. "1,2,Q,4" has four tokens, so the 4 after the Q makes a difference. The 99 at index 5
// lies beyond the two tokens of "1,Q" and makes none.
TEST_P(Compare, CountsTheGreaterOfLengthAndTokenCount) {
    auto tracker = testing::MakeTracker();
    SettingsModel model;
    CaptureSettings(*tracker, model);
    BetItem& item = Edit(*tracker).Items(3)[0];
    item.progression = GetParam().running;
    item.step = 0;
    model.categories[3].progressionText = GetParam().text;
    ApplySettings(*tracker, model);
    EXPECT_EQ(item.step == 0, GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Progressions, Compare,
    ::testing::Values(SameCase{"Same", testing::MakeProgression({1, 2, -1}, 2), "1,2,Q", true},
                      SameCase{"TokensAfterTheEndCount", testing::MakeProgression({1, 2, -1}, 2), "1,2,Q,4", false},
                      SameCase{"NoQ", testing::MakeProgression({1, 2}, 2), "1,2,Q", false},
                      SameCase{"EntriesPastTheCountDoNot",
                               [] {
                                   Progression p = testing::MakeProgression({1, -1}, 1);
                                   p.steps[5] = 99;
                                   return p;
                               }(),
                               "1,Q", true},
                      SameCase{"LengthBeyondTheTokens", testing::MakeProgression({1, -1}, 3), "1,Q", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The group count stays at two, so this is the path of a changed progression, which sets the lock,
// and not the restart that clears it.
TEST_F(Apply, AChangedGroupProgressionRefundsEveryNumberOfTheGroup) {
    SetGroups({{1, 2, 3, 4}, {5}});
    BetItem& group = Item(kGroups, 0);
    group.progression = ParseProgression("1,3,Q");
    group.step = 1;  // 3 chips on each of 4 numbers
    Edit(*tracker_).chipValue = 0.5f;
    Edit(*tracker_).score = 0.0f;
    // The new table gives the group two numbers; the refund is for the four staked.
    RemoveNumberFromGroup(model_.groupTable, 3, 0);
    RemoveNumberFromGroup(model_.groupTable, 4, 0);
    // The flag selects the group's own progression instead of the category's.
    model_.groups[0].useGroupProgression = 1;
    model_.groups[0].item.progression = ParseProgression("2,Q");
    // The refund has to use the old membership, before the new table replaces it: 3 chips on 4
    // numbers at 0.5 return 6, while the two numbers left would return only 3.
    ApplySettings(*tracker_, model_);
    EXPECT_EQ(Edit(*tracker_).score, 12 * 0.5f);
    EXPECT_EQ(group.step, -1);
    EXPECT_EQ(group.lockedUntilHit, 1);
    EXPECT_EQ(FormatProgression(group.progression), "2,Q");
    EXPECT_EQ(tracker_->GroupSize(kGroups, 0), 2);
}

// A new group count clears the step, the absence count and the lock of each group, even where the
// progression is unchanged. One chip on each of the two numbers of group 0 makes the refund of 2.
TEST_F(Apply, AnotherGroupCountRestartsEveryGroup) {
    SetGroups({{1, 2}, {3}});
    model_.categories[kGroups].progressionText = "1,Q";
    Item(kGroups, 0).step = 0;
    Item(kGroups, 0).absenceCount = 9;
    Item(kGroups, 1).lockedUntilHit = 1;
    Item(kGroups, 1).absenceCount = 4;
    Edit(*tracker_).score = 0.0f;

    model_.categories[kGroups].itemCount = 3;
    AddNumberToGroup(model_.groupTable, 8, 2);
    ApplySettings(*tracker_, model_);
    EXPECT_EQ(Edit(*tracker_).score, 2.0f);  // same progression, refunded for the new count
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(Item(kGroups, j).step, -1) << j;
        EXPECT_EQ(Item(kGroups, j).absenceCount, 0) << j;
        EXPECT_EQ(Item(kGroups, j).lockedUntilHit, 0) << j;
        EXPECT_EQ(Item(kGroups, j).index, j);
        EXPECT_EQ(Item(kGroups, j).category, kGroups);
    }
    EXPECT_EQ(tracker_->GroupSize(kGroups, 2), 1);
}

// Categories 1 and 2 are disabled too, so their bets cannot move the score checked here. Neither
// the losing 2 nor the winning 3 touches the frozen bet, but a zero still ends it.
TEST_F(Apply, ADisabledCategoryFreezesItsRunningBet) {
    for (int k = 1; k < 3; ++k) model_.categories[k].enabled = 0;
    model_.categories[kRed].enabled = 0;
    ApplySettings(*tracker_, model_);
    BetItem& red = Item(kRed, 1);
    red.step = 1;
    Edit(*tracker_).score = 0.0f;
    tracker_->EnterNumber(2);  // black: red would lose
    EXPECT_EQ(red.step, 1);
    tracker_->EnterNumber(3);  // red: would win
    EXPECT_EQ(red.step, 1);
    EXPECT_EQ(Edit(*tracker_).score, 0.0f);
    tracker_->EnterNumber(0);
    EXPECT_EQ(red.step, -1);
}

// The queue makes the draws predictable in the range 10 to 20: 0 gives 10, 32767 gives 20 and
// 16384 gives 15. Three go to the items of category 3 and the fourth to the group. Monitor mode
// draws nothing and uses threshold1 of the category, even for a group with its own 99.
TEST_F(Apply, RandomThresholdsAreDrawnInItemOrderExceptInMonitorMode) {
    for (int monitor : {0, 1}) {
        auto random = std::make_unique<testing::QueueRandom>(std::deque<int>{0, 32767, 16384, 32767});
        // The reference is taken before the move, which leaves random null. The object lives on
        // inside the tracker, so its count of draws can still be read.
        testing::QueueRandom& draws = *random;
        Tracker tracker(std::move(random));
        Edit(tracker).monitorMode = monitor;
        SettingsModel model;
        CaptureSettings(tracker, model);
        for (int k : {3, kGroups}) {
            model.categories[k].randomThreshold = 1;
            model.categories[k].threshold1 = 10;
            model.categories[k].threshold2 = 20;
        }
        model.categories[kGroups].itemCount = 1;
        model.groups[0].useGroupThreshold = 1;
        model.groups[0].item.threshold1 = 99;

        ApplySettings(tracker, model);
        if (monitor != 0) {
            EXPECT_EQ(draws.draws, 0);
            for (const BetItem& item : Edit(tracker).ItemsInUse(3)) EXPECT_EQ(item.threshold, 10);
            EXPECT_EQ(Edit(tracker).Items(kGroups)[0].threshold, 10);
            continue;
        }
        EXPECT_EQ(draws.draws, 4);
        EXPECT_EQ(Edit(tracker).Items(3)[0].threshold, 10);
        EXPECT_EQ(Edit(tracker).Items(3)[1].threshold, 20);
        EXPECT_EQ(Edit(tracker).Items(3)[2].threshold, 15);
        // A group on a random threshold draws it instead of using its own.
        EXPECT_EQ(Edit(tracker).Items(kGroups)[0].threshold, 20);

        model.categories[kGroups].randomThreshold = 0;
        ApplySettings(tracker, model);
        EXPECT_EQ(Edit(tracker).Items(kGroups)[0].threshold, 99);
    }
}

// Counts are cut to what the item arrays hold: 500 becomes 3, 150 becomes 100, and -2 becomes 0.
// The last item of category 3 still gets its threshold, and the next spin still counts an absence.
TEST_F(Apply, CountsBeyondTheItemArraysAreClamped) {
    model_.categories[3].itemCount = 500;
    model_.categories[5].itemCount = -2;
    model_.categories[kGroups].itemCount = 150;
    model_.categories[3].threshold1 = 7;
    ApplySettings(*tracker_, model_);
    EXPECT_EQ(Edit(*tracker_).categories[3].itemCount, 3);
    EXPECT_EQ(Edit(*tracker_).categories[5].itemCount, 0);
    EXPECT_EQ(Edit(*tracker_).categories[kGroups].itemCount, 100);
    EXPECT_EQ(Item(3, 2).threshold, 7);
    tracker_->EnterNumber(4);
    EXPECT_EQ(Item(3, 1).absenceCount, 1);
}

// A group progression from a damaged file reaches the stakes of the tracker.
TEST_F(Apply, ADamagedGroupProgressionLengthStaysUsable) {
    for (std::int32_t length : {INT_MIN, 0, 100000}) {
        SettingsModel saved;
        saved.categories[kGroups].enabled = 1;
        saved.categories[kGroups].itemCount = 1;
        AddNumberToGroup(saved.groupTable, 5, 0);
        saved.groups[0].useGroupProgression = 1;
        saved.groups[0].item.progression = ParseProgression("3,Q");
        std::vector<std::uint8_t> file = ConfigurationBytes(saved);
        // Overwrites the length of the first group's progression, 36 bytes into the record that
        // follows the 21362 bytes before the groups.
        testing::PutInt32(file, 21362 + 36, length);

        MemoryConfigFiles files;
        files.files[std::string(kCurrentConfigurationName)] = file;
        testing::AnsweringQuestion question(false);
        auto tracker = testing::MakeTracker();
        SettingsModel model;
        CaptureSettings(*tracker, model);
        ASSERT_TRUE(LoadConfiguration(model, files, question));
        const std::int32_t loaded = model.groups[0].item.progression.length;
        // The load has to bring the length into this range, whether it was negative, zero or far
        // too large, before the tracker uses it.
        EXPECT_TRUE(loaded >= 1 && loaded <= 256) << loaded;
        ApplySettings(*tracker, model);
        Edit(*tracker).score = 0.0f;
        tracker->EnterNumber(1);  // the group starts: one stake of 3 on number 5
        EXPECT_EQ(Edit(*tracker).Items(kGroups)[0].step, 0) << length;
        EXPECT_EQ(Edit(*tracker).score, -3.0f) << length;
    }
}

// The tracker is compared byte by byte with copies taken before the discard, while the model has
// to lose its edits. The even chances get "1,2,4,Q" back from the tracker's items, and categories
// 4 and 6 return to threshold 1 and "1,Q".
TEST_F(Apply, DiscardLeavesTheTrackerAndShowsItsValues) {
    SetGroups({{1, 2}});
    Edit(*tracker_).categories[6].maxBets = 3;
    Edit(*tracker_).categories[6].enabled = 1;
    Item(kGroups, 0).step = 0;
    std::vector<BetItem> items;
    for (int k = 0; k < kCategoryCount; ++k) {
        for (const BetItem& item : Edit(*tracker_).Items(k)) items.push_back(item);
    }
    const auto categories = Edit(*tracker_).categories;

    model_.categories[6].progressionText = "5,Q";
    model_.categories[4].threshold1 = 12;
    model_.groups[0].useGroupProgression = 1;
    DiscardSettingsChanges(*tracker_, model_);

    // The index runs on across the categories, so this loop has to visit the items in the same
    // order as the loop that copied them.
    std::size_t i = 0;
    for (int k = 0; k < kCategoryCount; ++k) {
        for (const BetItem& item : Edit(*tracker_).Items(k)) {
            ASSERT_EQ(std::memcmp(&item, &items[i++], sizeof item), 0) << k;
        }
    }
    EXPECT_EQ(std::memcmp(&categories, &Edit(*tracker_).categories, sizeof categories), 0);
    EXPECT_EQ(model_.categories[6].maxBets, 3);
    EXPECT_EQ(model_.categories[6].enabled, 1);
    EXPECT_EQ(model_.categories[6].progressionText, "1,Q");
    EXPECT_EQ(model_.categories[4].threshold1, 1);
    EXPECT_EQ(model_.categories[0].progressionText, "1,2,4,Q");
    EXPECT_EQ(model_.categories[kGroups].itemCount, 1);
    EXPECT_EQ(model_.groups[0].useGroupProgression, 0);
    // The rows of the model's table are empty after the discard, although the group count stays at
    // 1.
    for (int n = 0; n < kNumberCount; ++n) EXPECT_EQ(model_.groupTable.Row(n)[0], 0);
}

}  // namespace
}  // namespace vellantorium
