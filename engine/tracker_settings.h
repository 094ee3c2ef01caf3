#pragma once

#include <array>
#include <cstdint>

#include "bet_types.h"

namespace vellantorium {

// The rules of one category as the settings give them to the tracker.
struct CategoryRules {
    std::int32_t enabled = 0;
    std::int32_t takeOffAll = 1;
    std::int32_t resetOnZero = 1;
    std::int32_t soundSignal = 1;
    std::int32_t itemCount = 0;
    std::int32_t maxBets = 1;
    std::int32_t randomThreshold = 0;
    std::int32_t threshold1 = 1;
    std::int32_t threshold2 = 1;
    Progression progression = Progression::Default();
};

// A custom group's own words; its threshold and progression count only where
// the group's switches say so.
struct GroupRules {
    std::int32_t index = 0;
    std::int32_t category = kCustomGroupCategory;
    std::int32_t threshold1 = 1;
    std::int32_t useGroupProgression = 0;
    std::int32_t useGroupThreshold = 0;
    Progression progression = Progression::Default();
};

struct TrackerSettings {
    std::array<CategoryRules, kCategoryCount> categories{};
    std::array<GroupRules, kMaxGroups> groups{};
    // 37 rows of 101 words: the count of groups holding the number, then their slots.
    std::array<std::int32_t, kNumberCount * kGroupRowWidth> groupTable{};
};

}  // namespace vellantorium
