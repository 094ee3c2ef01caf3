#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The records below are copied word for word into the settings model and the
// configuration file, so their field order and sizes are fixed.

namespace vellantorium {

inline constexpr int kCategoryCount = 11;
inline constexpr int kNumberCount = 37;  // 0 to 36
inline constexpr int kMaxGroups = 100;
inline constexpr int kMaxProgressionSteps = 256;
inline constexpr int kCustomGroupCategory = 10;
inline constexpr int kGroupRowWidth = 1 + kMaxGroups;
// Red/black, even/odd and low/high: categories 0 to 2.
inline constexpr int kEvenChanceCount = 3;

enum class Category : int {
    Colours = 0,
    Parity = 1,
    Halves = 2,
    Dozens = 3,
    Columns = 4,
    SixLines = 5,
    Corners = 6,
    Streets = 7,
    Splits = 8,
    Numbers = 9,
    CustomGroups = 10,
};

struct CatalogueEntry {
    int itemCapacity;
    int payout;
    int membershipWidth;
};

// Items (capacity for custom groups), payout, words per membership row.
inline constexpr std::array<CatalogueEntry, kCategoryCount> kCatalogue{{
    {2, 2, 2},
    {2, 2, 2},
    {2, 2, 2},
    {3, 3, 2},
    {3, 3, 2},
    {11, 6, 3},
    {22, 9, 5},
    {12, 12, 2},
    {57, 18, 5},
    {37, 36, 2},
    {kMaxGroups, 36, kGroupRowWidth},
}};

// Where each category starts in arrays that hold all categories one after another.
inline constexpr std::array<int, kCategoryCount + 1> kItemOffsets = [] {
    std::array<int, kCategoryCount + 1> offsets{};
    for (int k = 0; k < kCategoryCount; ++k) offsets[k + 1] = offsets[k] + kCatalogue[k].itemCapacity;
    return offsets;
}();
inline constexpr std::array<int, kCategoryCount + 1> kMembershipOffsets = [] {
    std::array<int, kCategoryCount + 1> offsets{};
    for (int k = 0; k < kCategoryCount; ++k) offsets[k + 1] = offsets[k] + kNumberCount * kCatalogue[k].membershipWidth;
    return offsets;
}();
inline constexpr int ItemOffset(int category) {
    return kItemOffsets[category];
}
inline constexpr int MembershipOffset(int category) {
    return kMembershipOffsets[category];
}
inline constexpr int kTotalItemCapacity = kItemOffsets[kCategoryCount];
inline constexpr int kTotalMembershipWords = kMembershipOffsets[kCategoryCount];

struct Progression {
    std::int32_t length;
    std::int32_t tokenCount;
    std::array<std::int16_t, kMaxProgressionSteps> steps;

    // "1,Q": one stake of one chip.
    static constexpr Progression Default() {
        Progression p{1, 2, {}};
        p.steps[0] = 1;
        p.steps[1] = -1;
        return p;
    }
};
static_assert(sizeof(Progression) == 520);

struct BetItem {
    std::int32_t index;
    std::int32_t category;
    std::int32_t absenceCount;
    std::int32_t step;
    std::int32_t lockedUntilHit;
    std::int32_t randomThreshold;
    std::int32_t threshold;
    std::int32_t threshold1;
    std::int32_t threshold2;
    Progression progression;
};
static_assert(sizeof(BetItem) == 556);

// Every item's values before any settings: no counter, no bet, threshold 1,
// one stake of one chip.
inline constexpr BetItem StartItem(std::int32_t index, std::int32_t category) {
    return BetItem{index, category, 0, -1, 0, 0, 1, 1, 1, Progression::Default()};
}
static_assert(offsetof(BetItem, progression) == 36);

// The reference words mean nothing outside a running program; here they stay 0
// and the tracker reaches items and tables through its own arrays.
struct BetCategory {
    std::int32_t index;
    std::int32_t enabled;
    std::int32_t takeOffAll;
    std::int32_t resetOnZero;
    std::int32_t soundSignal;
    std::int32_t itemCount;
    std::int32_t payout;
    std::int32_t maxBets;
    std::int32_t membershipWidth;
    std::int32_t itemsRef;
    std::int32_t membershipRef;
};
static_assert(sizeof(BetCategory) == 44);

}  // namespace vellantorium
