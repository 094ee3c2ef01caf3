/*
 * Checks the defaults of SettingsModel and the functions that edit its group table. The table has
 * one row per number, with an entry count followed by the group slots that contain the number, so
 * membership is changed by number and a group's size is found by going through the rows. Removing
 * a group has to change both the table and the group array, because the rows refer to groups by
 * their position in that array.
 */
#include <gtest/gtest.h>

#include <vector>

#include "settings_model.h"

namespace vellantorium {
namespace {

// Word 0 is the count and the entries start at word 1, so the count must be within the row before
// this is called.
std::vector<int> Entries(const GroupMembershipTable& table, int number) {
    auto row = table.Row(number);
    return std::vector<int>(row.begin() + 1, row.begin() + 1 + row[0]);
}

TEST(SettingsModel, StartsWithDefaultsAndAFreshTable) {
    const SettingsModel model;
    for (int k = 0; k < kCategoryCount; ++k) {
        const CategorySettings& c = model.categories[k];
        EXPECT_EQ(c.index, k);
        EXPECT_EQ(c.enabled, 0);
        EXPECT_EQ(c.takeOffAll, 1);
        EXPECT_EQ(c.resetOnZero, 1);
        EXPECT_EQ(c.soundSignal, 1);
        EXPECT_EQ(c.maxBets, 1);
        EXPECT_EQ(c.randomThreshold, 0);
        EXPECT_EQ(c.threshold1, 1);
        EXPECT_EQ(c.threshold2, 1);
        EXPECT_EQ(c.progressionText, "1,Q");
        EXPECT_EQ(c.membershipWidth, kCatalogue[k].membershipWidth);
    }
    EXPECT_EQ(model.categories[kCustomGroupCategory].itemCount, 0);
    for (int n = 0; n < kNumberCount; ++n) {
        EXPECT_EQ(model.groupTable.Row(n)[0], 0);
        // A fresh row is filled with -1 behind its zero count, because 0 would be a valid group
        // slot.
        EXPECT_EQ(model.groupTable.Row(n)[1], -1);
    }
    for (int s = 0; s < kMaxGroups; ++s) {
        const GroupSettings& g = model.groups[s];
        EXPECT_EQ(g.item.index, s);
        EXPECT_EQ(g.item.category, kCustomGroupCategory);
        EXPECT_EQ(g.item.step, -1);
        EXPECT_EQ(g.item.threshold1, 1);
        EXPECT_EQ(g.item.progression.tokenCount, 2);
        EXPECT_EQ(g.useGroupProgression, 0);
        EXPECT_EQ(g.useGroupThreshold, 0);
    }
}

TEST(GroupTable, AddsOnceAndRemovesKeepingTheOrder) {
    GroupMembershipTable table;
    EXPECT_TRUE(AddNumberToGroup(table, 5, 2));
    EXPECT_FALSE(AddNumberToGroup(table, 5, 2));
    EXPECT_EQ(Entries(table, 5), (std::vector<int>{2}));
    EXPECT_EQ(GroupSize(table, 2), 1);

    GroupMembershipTable three;
    for (int g : {0, 2, 3}) AddNumberToGroup(three, 5, g);
    // The entry after the removed one moves up, which keeps 0 before 3. The second removal returns
    // false and changes nothing.
    EXPECT_TRUE(RemoveNumberFromGroup(three, 5, 2));
    EXPECT_EQ(Entries(three, 5), (std::vector<int>{0, 3}));
    EXPECT_FALSE(RemoveNumberFromGroup(three, 5, 2));
    EXPECT_EQ(Entries(three, 5), (std::vector<int>{0, 3}));
}

TEST(GroupTable, SizeCountsEveryNumberZeroIncluded) {
    GroupMembershipTable table;
    for (int n = 0; n < kNumberCount; ++n) AddNumberToGroup(table, n, 4);
    AddNumberToGroup(table, 0, 1);
    // 37 is reached only if number 0 is counted along with 1 to 36.
    EXPECT_EQ(GroupSize(table, 4), 37);
    EXPECT_EQ(GroupSize(table, 1), 1);
    EXPECT_EQ(GroupSize(table, 0), 0);
}

TEST(GroupTable, RefusesNumbersAndSlotsOutsideTheTableAndAFullRow) {
    GroupMembershipTable table;
    const GroupMembershipTable fresh;
    EXPECT_FALSE(AddNumberToGroup(table, 37, 0));
    EXPECT_FALSE(AddNumberToGroup(table, -1, 0));
    EXPECT_FALSE(AddNumberToGroup(table, 3, 100));
    EXPECT_FALSE(AddNumberToGroup(table, 3, -1));
    EXPECT_FALSE(RemoveNumberFromGroup(table, 37, 0));
    // Comparing every word with a fresh table shows that the refused calls wrote nothing, not even
    // a count.
    EXPECT_EQ(table.words, fresh.words);

    for (int g = 0; g < kMaxGroups; ++g) ASSERT_TRUE(AddNumberToGroup(table, 9, g));
    EXPECT_EQ(table.Row(9)[0], 100);
    // A damaged count beyond the row is read as a full row.
    table.Row(9)[0] = 5000;
    EXPECT_FALSE(AddNumberToGroup(table, 9, 50));
    EXPECT_EQ(GroupSize(table, 99), 1);
    // The count of 5000 is taken as 100, so the last entry is still found. Removing it writes back
    // 99, which also repairs the count.
    EXPECT_TRUE(RemoveNumberFromGroup(table, 9, 99));
    EXPECT_EQ(table.Row(9)[0], 99);
}

TEST(RemoveGroup, RenumbersTheTableAndMovesTheSlotsDown) {
    SettingsModel model;
    model.categories[kCustomGroupCategory].itemCount = 3;
    AddNumberToGroup(model.groupTable, 7, 1);
    AddNumberToGroup(model.groupTable, 7, 2);
    AddNumberToGroup(model.groupTable, 4, 0);
    AddNumberToGroup(model.groupTable, 4, 2);
    model.groups[2].item.threshold1 = 17;
    model.groups[2].useGroupThreshold = 1;
    model.groups[99].item.threshold1 = 5;

    // Entries equal to 1 disappear and higher ones drop by one, so number 4 goes from groups 0 and
    // 2 to 0 and 1. Without this, rows would point at the wrong group once the slots have moved.
    RemoveGroup(model, 1);

    EXPECT_EQ(Entries(model.groupTable, 7), (std::vector<int>{1}));
    EXPECT_EQ(Entries(model.groupTable, 4), (std::vector<int>{0, 1}));
    // The settings move down a slot but the index does not move with them: it has to match the new
    // position.
    EXPECT_EQ(model.groups[1].item.index, 1);
    EXPECT_EQ(model.groups[1].item.threshold1, 17);
    EXPECT_EQ(model.groups[1].useGroupThreshold, 1);
    EXPECT_EQ(model.groups[98].item.threshold1, 5);
    EXPECT_EQ(model.groups[98].item.index, 98);
    EXPECT_EQ(model.groups[99].item.index, 99);
    // The last slot has nothing above it to take over, so it returns to the defaults.
    EXPECT_EQ(model.groups[99].item.threshold1, 1);
    // The dialog lowers the count, not the removal.
    EXPECT_EQ(model.categories[kCustomGroupCategory].itemCount, 3);
}

TEST(ResetSettings, RestoresDefaultsButKeepsTheTableReference) {
    SettingsModel model;
    CategorySettings& c = model.categories[kCustomGroupCategory];
    // The reset must leave this value alone while it restores the other fields. The reference c
    // stays usable because the reset writes into the same array element.
    c.membershipRef = 1234;
    c.enabled = 1;
    c.threshold1 = 9;
    c.progressionText = "5,Q";
    ResetCategorySettings(model, kCustomGroupCategory);
    EXPECT_EQ(c.membershipRef, 1234);
    EXPECT_EQ(c.index, kCustomGroupCategory);
    EXPECT_EQ(c.enabled, 0);
    EXPECT_EQ(c.threshold1, 1);
    EXPECT_EQ(c.progressionText, "1,Q");

    model.groups[7].item.progression.length = 9;
    // A wrong index on purpose: the reset has to set it from the slot number, 7, and not keep what
    // was there.
    model.groups[7].item.index = 3;
    model.groups[7].useGroupProgression = 1;
    ResetGroupSettings(model, 7);
    EXPECT_EQ(model.groups[7].item.index, 7);
    EXPECT_EQ(model.groups[7].item.progression.length, 1);
    EXPECT_EQ(model.groups[7].useGroupProgression, 0);
}

TEST(DropInvalidGroupEntries, LeavesValidRowsAndDropsWhatNoGroupCanHold) {
    GroupMembershipTable table;
    AddNumberToGroup(table, 1, 0);
    AddNumberToGroup(table, 1, 2);
    table.Row(1)[5] = 77;  // past the count: no meaning, kept
    const GroupMembershipTable valid = table;
    DropInvalidGroupEntries(table, 3);
    EXPECT_EQ(table.words, valid.words);

    auto row = table.Row(2);
    // With three groups, slots 0 to 2 are valid. 3, -4 and 250 fall outside and the second 1 is a
    // repeat, which leaves 1 and 2 in their order.
    const int listed[] = {1, 3, -4, 1, 2, 250};
    row[0] = 6;
    for (int e = 0; e < 6; ++e) row[1 + e] = listed[e];
    table.Row(3)[0] = -8;
    // A count above the row length is read as a full row. The 0 in the first place is kept and the
    // -1 filler behind it is dropped, so one entry remains; the negative count in row 3 gives an
    // empty row.
    table.Row(4)[0] = 1000;
    table.Row(4)[1] = 0;
    DropInvalidGroupEntries(table, 3);
    EXPECT_EQ(Entries(table, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(Entries(table, 3), (std::vector<int>{}));
    EXPECT_EQ(Entries(table, 4), (std::vector<int>{0}));
}

}  // namespace
}  // namespace vellantorium
