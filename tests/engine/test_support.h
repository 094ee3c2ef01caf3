/*
 * Builds tracker states for the engine tests without playing spins: stakes, thresholds, enabled
 * flags and custom groups are written directly through Edit. The helpers change an existing
 * tracker in place. SetGroups turns lists of numbers into the per-number membership table, and
 * RowItems reads one row of a category's membership back as a plain list.
 */
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "ports.h"
#include "queue_random.h"
#include "tracker.h"
#include "tracker_edit.h"

namespace vellantorium::testing {

// A -1 follows the last stake: {1, 2} gives a count of 2, a second field of 3 and the steps 1, 2,
// -1. The array therefore needs room for one entry more than there are stakes.
inline Progression MakeProgression(std::initializer_list<int> stakes) {
    Progression p{static_cast<std::int32_t>(stakes.size()), static_cast<std::int32_t>(stakes.size() + 1), {}};
    int i = 0;
    for (int s : stakes) p.steps[i++] = static_cast<std::int16_t>(s);
    p.steps[i] = -1;
    return p;
}

// Gives a category plain settings for a test: enabled or not, one threshold,
// one progression for every item.
inline void Configure(Tracker& t, int category, int enabled, int threshold, std::initializer_list<int> stakes,
                      int maxBets = 1) {
    BetCategory& c = Edit(t).categories[category];
    c.enabled = enabled;
    c.maxBets = maxBets;
    for (BetItem& item : Edit(t).Items(category)) {
        item.threshold = item.threshold1 = item.threshold2 = threshold;
        item.progression = MakeProgression(stakes);
    }
}

inline void DisableAll(Tracker& t) {
    for (BetCategory& c : Edit(t).categories) c.enabled = 0;
}

// Custom groups given as lists of numbers, written into the group table.
inline void SetGroups(Tracker& t, const std::vector<std::vector<int>>& groups) {
    std::vector<std::int32_t> table(kNumberCount * kGroupRowWidth, 0);
    // In a row, slot 0 holds how many groups contain the number and the group indices follow. A
    // number in groups 0 and 2 starts with 2, 0, 2; one in no group keeps 0, -1.
    for (int n = 0; n < kNumberCount; ++n) table[n * kGroupRowWidth + 1] = -1;
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        for (int n : groups[g]) {
            std::int32_t* row = &table[n * kGroupRowWidth];
            row[1 + row[0]] = g;
            row[0] += 1;
        }
    }
    Edit(t).categories[kCustomGroupCategory].itemCount = static_cast<int>(groups.size());
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        Edit(t).Items(kCustomGroupCategory)[g].index = g;
        Edit(t).Items(kCustomGroupCategory)[g].category = kCustomGroupCategory;
    }
    Edit(t).SetGroupMembership(table);
}

inline std::vector<int> RowItems(const Tracker& t, int category, int number) {
    auto row = t.MembershipRow(category, number);
    return std::vector<int>(row.begin() + 1, row.begin() + 1 + row[0]);
}

}  // namespace vellantorium::testing
