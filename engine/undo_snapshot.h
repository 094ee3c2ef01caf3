#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bet_types.h"

namespace vellantorium {

inline constexpr int kUndoDepth = 6;

struct ItemState {
    std::int32_t absenceCount;
    std::int32_t step;
    std::int32_t lockedUntilHit;
};

// One step of the undo ring. Kept at full capacity so a spin never allocates;
// groupCount says which layout of custom groups it was made for.
struct UndoSnapshot {
    bool made = false;
    float score = 0.0f;
    bool hasLogPosition = false;
    std::uint64_t logPosition = 0;
    std::uint64_t logSession = 0;
    std::int32_t groupCount = 0;
    std::array<ItemState, kTotalItemCapacity> items{};
};

// The triple sits in three consecutive words of an item.
inline void RecordItem(const BetItem& item, ItemState* out) {
    static_assert(offsetof(BetItem, step) == offsetof(BetItem, absenceCount) + 4);
    static_assert(offsetof(BetItem, lockedUntilHit) == offsetof(BetItem, absenceCount) + 8);
    std::memcpy(out, &item.absenceCount, sizeof(ItemState));
}

}  // namespace vellantorium
