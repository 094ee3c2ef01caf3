#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "bet_types.h"

namespace vellantorium {

// The words of an item that every spin reads and writes live in arrays of
// their own, each category's block padded to whole groups of eight, so the
// counter update and the candidate test take four or eight items at a time.
inline constexpr int kHotLanes = 4;
inline constexpr int kHotBlock = 8;
inline constexpr std::array<int, kCategoryCount + 1> kHotOffsets = [] {
    std::array<int, kCategoryCount + 1> offsets{};
    for (int k = 0; k < kCategoryCount; ++k) {
        offsets[k + 1] = offsets[k] + (kCatalogue[k].itemCapacity + kHotBlock - 1) / kHotBlock * kHotBlock;
    }
    return offsets;
}();
inline constexpr int kHotCapacity = kHotOffsets[kCategoryCount];
inline constexpr int HotOffset(int category) {
    return kHotOffsets[category];
}

using HotArray = std::array<std::int32_t, kHotCapacity>;

// A staked bet's series one spin longer, stopping at the largest int32.
inline std::int32_t NextSeries(std::int32_t series) {
    return series == INT32_MAX ? series : series + 1;
}

// Per number, the items a category's row lists, for the categories of more
// than eight items, padded to whole groups of eight with an index past any.
inline constexpr std::int16_t kNoHit = 32767;
inline constexpr std::array<int, kCategoryCount + 1> kHitListOffsets = [] {
    std::array<int, kCategoryCount + 1> offsets{};
    for (int k = 0; k < kCategoryCount; ++k) {
        const int entries = kCatalogue[k].itemCapacity > kHotBlock ? kCatalogue[k].membershipWidth - 1 : 0;
        offsets[k + 1] = offsets[k] + (entries + kHotBlock - 1) / kHotBlock * kHotBlock;
    }
    return offsets;
}();
inline constexpr int kHitListStride = kHitListOffsets[kCategoryCount];

// What undo takes back: one copy of these per spin.
struct HotState {
    alignas(32) HotArray absenceCount;
    alignas(32) HotArray step;
    alignas(32) HotArray lockedUntilHit;

    // The words of the items from `begin` before `end` (the custom groups in use come last).
    void CopyFrom(const HotState& other, int begin, int end) {
        const auto words = static_cast<std::size_t>(end - begin) * sizeof(std::int32_t);
        std::memcpy(absenceCount.data() + begin, other.absenceCount.data() + begin, words);
        std::memcpy(step.data() + begin, other.step.data() + begin, words);
        std::memcpy(lockedUntilHit.data() + begin, other.lockedUntilHit.data() + begin, words);
    }
};

// A bit per item of a category (at most 100 items).
struct ItemBits {
    std::array<std::uint64_t, 2> words{};

    void Set(int j) { words[static_cast<std::size_t>(j >> 6)] |= std::uint64_t{1} << (j & 63); }
    // Calls f(j) for every set bit, in ascending order.
    template <typename F>
    void ForEach(F&& f) const {
        for (int w = 0; w < 2; ++w) {
            std::uint64_t bits = words[static_cast<std::size_t>(w)];
            while (bits != 0) {
                f(w * 64 + std::countr_zero(bits));
                bits &= bits - 1;
            }
        }
    }
};

// Set bits, without a call where the target has no instruction for it.
inline int CountBits(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555u);
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
}
inline int CountBits(const ItemBits& bits) {
    return CountBits(bits.words[0]) + CountBits(bits.words[1]);
}

struct CountResult {
    ItemBits running;    // items staked before the spin
    ItemBits candidate;  // idle items whose counter reached the threshold, unlocked
    ItemBits ended;      // taken off every bet: the running ones that were hit or lost their last stake
    ItemBits lost;       // taken off every bet: the running ones that lost their last stake
};

// What the settlement pass of a checked category did: the counters, locks and
// steps are updated, the series counted, the bets that ended stopped.
struct SettleTally {
    ItemBits candidate;  // idle items whose counter reached the threshold, unlocked
    ItemBits staying;    // running bets that go on to their next stake
    ItemBits ended;      // the bets that won or lost their last stake
    ItemBits wins;
    int candidates = 0;  // the bits set above
    int running = 0;
    int winCount = 0;
    bool lost = false;            // some bet lost its last stake
    std::int64_t wonStakes = 0;   // the stakes of the wins, in chips
    std::int64_t stakeChips = 0;  // the chips of the staying and started bets' stakes (a group's once per number)
    std::int64_t longestSeries = 0;
};

// One category's hot words, from its item 0.
struct HotView {
    std::int32_t* absence;
    std::int32_t* locked;
    std::int32_t* step;
    const std::int32_t* threshold;
    const std::int32_t* length;
};

}  // namespace vellantorium
