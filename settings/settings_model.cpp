/*
 * Sets up the settings model and keeps its groups consistent as they change. Each row of the group
 * table is a short list, its count in word 0 and slot numbers from word 1, and the count is
 * clamped before it is used to reach an entry. Those slot numbers index the model's groups array,
 * so removing a group has to close the gap in both places, which RemoveGroup does. The removal
 * functions leave the custom category's itemCount alone.
 */
#include "settings_model.h"

#include <algorithm>

namespace vellantorium {

namespace {

constexpr int kGroups = kCustomGroupCategory;

bool ValidNumber(int number) {
    return number >= 0 && number < kNumberCount;
}
bool ValidSlot(int slot) {
    return slot >= 0 && slot < kMaxGroups;
}

// The count as far as the row has room for it.
int EntryCount(std::span<const std::int32_t, kGroupRowWidth> row) {
    return std::clamp<std::int32_t>(row[0], 0, kMaxGroups);
}

// Position (1 to count) of the slot in the row, 0 when absent.
int Find(std::span<const std::int32_t, kGroupRowWidth> row, int slot) {
    const int count = EntryCount(row);
    for (int e = 1; e <= count; ++e) {
        if (row[e] == slot) return e;
    }
    return 0;
}

// The position must be one that Find returned, not 0. Removing position 1 from {3, 7, 8, 9} gives
// {2, 8, 9, 9}; the last word stays behind, outside the count.
void RemoveAt(std::span<std::int32_t, kGroupRowWidth> row, int position) {
    const int count = EntryCount(row);
    std::copy(row.begin() + position + 1, row.begin() + count + 1, row.begin() + position);
    row[0] = count - 1;
}

}  // namespace

GroupMembershipTable::GroupMembershipTable() : words{} {
    for (int n = 0; n < kNumberCount; ++n) Row(n)[1] = -1;
}

SettingsModel::SettingsModel() {
    for (int k = 0; k < kCategoryCount; ++k) ResetCategorySettings(*this, k);
    // GroupSettings has no default values for its switches, so every slot is filled here.
    for (int s = 0; s < kMaxGroups; ++s) ResetGroupSettings(*this, s);
}

void ResetCategorySettings(SettingsModel& model, int category) {
    CategorySettings& c = model.categories[category];
    const std::int32_t membershipRef = c.membershipRef;
    // This assignment overwrites the whole record, which is why membershipRef is saved before it
    // and put back after.
    c = CategorySettings{};
    c.index = category;
    c.itemCount = category == kGroups ? 0 : kCatalogue[category].itemCapacity;
    c.payout = kCatalogue[category].payout;
    c.membershipWidth = kCatalogue[category].membershipWidth;
    c.membershipRef = membershipRef;
}

void ResetGroupSettings(SettingsModel& model, int slot) {
    GroupSettings& g = model.groups[slot];
    g.item = StartItem(slot, kGroups);
    g.useGroupProgression = 0;
    g.useGroupThreshold = 0;
}

int GroupSize(const GroupMembershipTable& table, int slot) {
    int size = 0;
    for (int n = 0; n < kNumberCount; ++n) size += Find(table.Row(n), slot) != 0 ? 1 : 0;
    return size;
}

bool AddNumberToGroup(GroupMembershipTable& table, int number, int slot) {
    if (!ValidNumber(number) || !ValidSlot(slot)) return false;
    std::span<std::int32_t, kGroupRowWidth> row = table.Row(number);
    const int count = EntryCount(row);
    // A repeat or a full row is refused and leaves the row unchanged.
    if (Find(row, slot) != 0 || count >= kMaxGroups) return false;
    row[count + 1] = slot;
    row[0] = count + 1;
    return true;
}

bool RemoveNumberFromGroup(GroupMembershipTable& table, int number, int slot) {
    if (!ValidNumber(number)) return false;
    std::span<std::int32_t, kGroupRowWidth> row = table.Row(number);
    // An invalid slot needs no check of its own: unless the row lists it, Find gives 0 and nothing
    // changes.
    const int position = Find(row, slot);
    if (position == 0) return false;
    RemoveAt(row, position);
    return true;
}

void RemoveGroupFromTable(GroupMembershipTable& table, int slot) {
    if (!ValidSlot(slot)) return;
    for (int n = 0; n < kNumberCount; ++n) {
        std::span<std::int32_t, kGroupRowWidth> row = table.Row(n);
        const int position = Find(row, slot);
        if (position != 0) RemoveAt(row, position);
        // Counted again because RemoveAt may have shortened the row. Removing slot 2 from a row
        // that lists 0, 2, 5 leaves 0, 4.
        const int count = EntryCount(row);
        for (int e = 1; e <= count; ++e) {
            if (row[e] > slot) row[e] -= 1;
        }
    }
}

void RemoveGroupSlot(SettingsModel& model, int slot) {
    if (!ValidSlot(slot)) return;
    // Goes upwards so that each slot is copied down before it is itself overwritten.
    for (int s = slot; s < kMaxGroups - 1; ++s) {
        model.groups[s] = model.groups[s + 1];
        // The copy brings its old index along, which must name the new slot.
        model.groups[s].item.index = s;
    }
    // Without this the last slot would keep a second copy of the settings just moved down.
    ResetGroupSettings(model, kMaxGroups - 1);
}

void RemoveGroup(SettingsModel& model, int slot) {
    RemoveGroupFromTable(model.groupTable, slot);
    RemoveGroupSlot(model, slot);
}

void DropInvalidGroupEntries(GroupMembershipTable& table, int groupCount) {
    const int slots = std::clamp(groupCount, 0, kMaxGroups);
    for (int n = 0; n < kNumberCount; ++n) {
        std::span<std::int32_t, kGroupRowWidth> row = table.Row(n);
        const int count = EntryCount(row);
        std::array<bool, kMaxGroups> seen{};
        int kept = 0;
        for (int e = 1; e <= count; ++e) {
            const int slot = row[e];
            // The range tests must come first, since slot then indexes seen.
            if (slot < 0 || slot >= slots || seen[slot]) continue;
            seen[slot] = true;
            // kept never runs ahead of e, so no unread entry is overwritten. With 3 groups, a row
            // listing 2, 5, 2, 0 becomes 2, 0 with a count of 2.
            row[++kept] = slot;
        }
        row[0] = kept;
    }
}

}  // namespace vellantorium
