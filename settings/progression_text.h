#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "bet_types.h"

namespace vellantorium {

// The progression block of the old configuration file: 32-bit entries.
struct LegacyProgression {
    std::int32_t length;
    std::int32_t tokenCount;
    std::array<std::int32_t, kMaxProgressionSteps> steps;

    static constexpr LegacyProgression Default() {
        LegacyProgression p{1, 2, {}};
        p.steps[0] = 1;
        p.steps[1] = -1;
        return p;
    }
};
static_assert(sizeof(LegacyProgression) == 1032);

// Stakes separated by blanks, commas, tabs or line breaks; a token starting
// with "Q" ends the stakes. Never fails: bad input gives "1,Q" or zero stakes.
Progression ParseProgression(std::string_view text);

// A group progression from a file may claim any counts: the stored entries
// are 0 to 256 and at least one stake is in use, as in every parsed text.
void BoundProgressionCounts(Progression& progression);

// Entries joined by single commas, -1 as "Q".
std::string FormatProgression(const Progression& progression);
std::string FormatLegacyProgression(const LegacyProgression& progression);

}  // namespace vellantorium
