#pragma once

#include <cstdint>

#include "hot_words.h"

namespace vellantorium {

inline constexpr int kUndoDepth = 6;

// One step of the undo ring. Kept at full capacity so a spin never allocates;
// groupCount says which layout of custom groups it was made for.
struct UndoSnapshot {
    bool made = false;
    float score = 0.0f;
    bool hasLogPosition = false;
    std::uint64_t logPosition = 0;
    std::uint64_t logSession = 0;
    std::int32_t groupCount = 0;
    HotState items{};
};

}  // namespace vellantorium
