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
    // The eight-wide pass reads, of the above, only `pool`, `count`, `repeat`
    // and `startAll`, and the settlement's tables (and writes the hot words)
    // from the category's first hot word, `begin`; the number's hits from
    // `hitRow`, laid out as the hot words from the first category.
    int begin = 0;
    const std::int32_t* hitRow = nullptr;
    // The spin's undo snapshot, where that pass keeps the words of the items
    // in use as it reads them (so the snapshot need not copy them); null
    // where the snapshot holds them.
    HotState* kept = nullptr;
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

struct SettleState;

// The same, eight items at a time, over the state's tables; only where
// WidePassAvailable().
template <bool kTakeOffAll>
SettleTally SettlePassWide(SettleState& state, const HotView& view, const SettleInputs& in);

}  // namespace vellantorium
