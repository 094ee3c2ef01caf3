#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "bet_types.h"

namespace vellantorium {

// One category's settings. The first eleven words follow the tracker's
// BetCategory word for word; the text keeps whatever the player typed, of any
// length, so the record is not trivially copyable and is always copied by name.
struct CategorySettings {
    std::int32_t index = 0;
    std::int32_t enabled = 0;
    std::int32_t takeOffAll = 1;
    std::int32_t resetOnZero = 1;
    std::int32_t soundSignal = 1;
    std::int32_t itemCount = 0;
    std::int32_t payout = 0;
    std::int32_t maxBets = 1;
    std::int32_t membershipWidth = 0;
    std::int32_t itemsRef = 0;
    std::int32_t membershipRef = 0;
    std::int32_t randomThreshold = 0;
    std::int32_t threshold1 = 1;
    std::int32_t threshold2 = 1;
    std::string progressionText = "1,Q";
};

// One custom group slot: the item record as the tracker holds it (its
// threshold1 is the group threshold), then the two switches.
struct GroupSettings {
    BetItem item;
    std::int32_t useGroupProgression;
    std::int32_t useGroupThreshold;
};
static_assert(std::is_trivially_copyable_v<GroupSettings>);
static_assert(sizeof(GroupSettings) == 564);
static_assert(offsetof(GroupSettings, useGroupProgression) == 556);
static_assert(offsetof(GroupSettings, useGroupThreshold) == 560);

// For every number 0 to 36 a row of 101 words: the count of groups holding the
// number, then their slot numbers in the order the number was added.
struct GroupMembershipTable {
    static constexpr int kWords = kNumberCount * kGroupRowWidth;

    // Fresh: every row empty, -1 in word 1.
    GroupMembershipTable();

    std::span<std::int32_t, kGroupRowWidth> Row(int number) {
        return std::span<std::int32_t, kGroupRowWidth>(words.data() + number * kGroupRowWidth, kGroupRowWidth);
    }
    std::span<const std::int32_t, kGroupRowWidth> Row(int number) const {
        return std::span<const std::int32_t, kGroupRowWidth>(words.data() + number * kGroupRowWidth, kGroupRowWidth);
    }

    std::array<std::int32_t, kWords> words;
};
static_assert(std::is_trivially_copyable_v<GroupMembershipTable>);
static_assert(sizeof(GroupMembershipTable) == 14948);

// How the last load ended; the numbers are the ones a load has always reported.
enum class LoadStatus : std::int32_t {
    Complete = 0,  // also when the old file was read
    NoFile = 1,
    HeaderTooShort = 2,
    HeaderDiffers = 3,
    EndsBeforeGroupTableFlag = 4,
    EndsBeforeSlotCount = 5,
    EndsInsideTable = 6,
    EndsInsideGroupRecord = 7,
    EndsAtUseGroupProgression = 8,
    EndsAtUseGroupThreshold = 9,
};

struct SettingsModel {
    static constexpr std::u16string_view kHeaderText = u"Vellantorium ver 2.x конфигурация";

    SettingsModel();

    std::array<CategorySettings, kCategoryCount> categories;
    std::array<GroupSettings, kMaxGroups> groups;
    GroupMembershipTable groupTable;

    LoadStatus loadStatus = LoadStatus::Complete;
};
static_assert(SettingsModel::kHeaderText.size() == 33);

// Defaults; the words the tracker owns (counts, payout, width) take the
// catalogue's values until they are captured. membershipRef is kept.
void ResetCategorySettings(SettingsModel& model, int category);
void ResetGroupSettings(SettingsModel& model, int slot);

// Number of rows that list the slot, 0 to 37.
int GroupSize(const GroupMembershipTable& table, int slot);
bool AddNumberToGroup(GroupMembershipTable& table, int number, int slot);
bool RemoveNumberFromGroup(GroupMembershipTable& table, int number, int slot);

// Takes the slot out of every row and renumbers the slots above it.
void RemoveGroupFromTable(GroupMembershipTable& table, int slot);
// Drops the slot's settings and moves the slots above it down by one.
void RemoveGroupSlot(SettingsModel& model, int slot);
// Both of the above; the caller lowers the group count.
void RemoveGroup(SettingsModel& model, int slot);

// A table read from a file may list slots that do not exist or hold a count
// that does not fit its row: such entries are dropped. A valid row is left
// exactly as it is.
void DropInvalidGroupEntries(GroupMembershipTable& table, int groupCount);

}  // namespace vellantorium
