#pragma once

#include <array>
#include <cstdint>

#include "bet_types.h"

namespace vellantorium {

// What one spin did to the bets of a category. Chips are counted as the
// progressions write them: a group's stake once per number it holds. A
// category that does not bet (switched off, or monitor mode) reports zeros.
struct CategorySpinReport {
    std::int32_t stakes = 0;         // bets staked for the next spin
    std::int64_t stakeChips = 0;     // chips those stakes cost
    std::int32_t wins = 0;           // bets that won
    std::int64_t wonChips = 0;       // chips paid back by the wins
    std::int64_t longestSeries = 0;  // most spins in a row one of the staked bets has stood
    std::int64_t halfBackChips = 0;  // stakes of which a zero gave half back (la partage)
};

struct SpinReport {
    std::array<CategorySpinReport, kCategoryCount> categories{};
    // The categories' chips added up.
    std::int64_t stakeChips = 0;
    std::int64_t wonChips = 0;
    std::int64_t halfBackChips = 0;
};

}  // namespace vellantorium
