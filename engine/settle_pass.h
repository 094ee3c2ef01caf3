#pragma once

#include <cstdint>

#include "hot_words.h"

namespace vellantorium {

// The words a checked category's settlement pass reads besides its hot words.
struct SettleInputs {
    const std::int32_t* hit;    // -1 for an item of the spin's number
    const std::int32_t* first;  // where each item's stakes start in `pool`
    const std::int32_t* pool;
    const std::int32_t* sizes;  // numbers per item: a group's stake counts once for each; null for one
    std::int32_t* series;
    // Custom groups: -1 for a group that holds a number, and the same as bits; null elsewhere.
    const std::int32_t* covered;
    const ItemBits* covers;
    int count;      // items in use
    int writable;   // how far whole groups of eight may be written (past `count` only into padding)
    bool repeat;    // "Повторять последний элемент"
    bool startAll;  // every candidate starts ("Версия 1" with a place for every item), in the pass
    // Whether the caller reads the tally's bit sets; without them only the
    // counts and sums are sure to be filled.
    bool bits = true;
};

// What the start-all pass of a category did.
struct StartAllTally {
    std::int64_t stakeChips = 0;  // the chips of the staying and started bets, times their factors
    std::int64_t longestSeries = 0;
    int staked = 0;     // staying and started bets
    bool lost = false;  // some bet lost its last stake (where asked)
};

// Whether this processor runs SettlePassWide.
bool WidePassAvailable();

// One pass over a checked category: the counters, locks and steps, the
// candidates, the wins, the series and the staying bets' stakes, and with
// `startAll` the new bets. With
// kTakeOffAll a win took off every bet: every running bet stops, and only the
// ones that neither won nor lost their last stake stay locked.
template <bool kTakeOffAll>
SettleTally SettlePass(const HotView& view, const SettleInputs& in);

// The same, eight items at a time; only where WidePassAvailable().
template <bool kTakeOffAll>
SettleTally SettlePassWide(const HotView& view, const SettleInputs& in);

}  // namespace vellantorium
