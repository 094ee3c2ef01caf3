#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "catalogue.h"
#include "hot_words.h"
#include "tracker.h"
#include "undo_snapshot.h"

namespace vellantorium {

// At most how many entries the rows of one number hold, all categories together.
inline constexpr int kRowEntriesPerNumber = [] {
    int entries = 0;
    for (const CatalogueEntry& entry : kCatalogue) entries += entry.membershipWidth - 1;
    return entries;
}();

// A counter and a lock as they were before a spin counted them lazily.
struct LazyChange {
    std::int32_t index;
    std::int32_t absence;
    std::int32_t locked;
};

// What the lazy counting of one spin changed, for its undo.
struct LazyUndo {
    std::uint32_t categories = 0;
    // Per category, how many of its words from the first counted lazily.
    std::array<std::int16_t, kCategoryCount> words{};
    int count = 0;
    std::array<LazyChange, kRowEntriesPerNumber> changes{};
};

// The settlement routes' words and tables, behind the tracker: the hot words
// every spin reads and writes, the stakes CheckStakes checked and the tables
// each route reads. Only the engine's own sources see it.
struct SettleState {
    HotState hot_{};
    alignas(32) HotArray threshold_{};
    // The progressions' lengths, read from the items with the rest.
    alignas(32) HotArray length_{};
    // How many numbers each item covers; kept in step with the tables.
    alignas(32) HotArray itemSizes_{};
    // The custom groups that hold a number, as bits and as words of -1.
    ItemBits covers_;
    alignas(32) std::array<std::int32_t, kMaxGroups + kHotBlock> covered_{};
    // Per number, the hot words' layout with -1 for every item the number
    // hits; kept in step with the tables.
    alignas(32) std::array<std::int32_t, kNumberCount * kHotCapacity> hitRows_{};
    // The same per number and category as lists of items (kHitListOffsets).
    alignas(32) std::array<std::int16_t, kNumberCount * kHitListStride> hitLists_{};
    std::array<std::uint8_t, kNumberCount * kCategoryCount> hitListCounts_{};
    // Spins in a row each bet has stood, for the report only: undo leaves it.
    // It stops at the largest int32, which no real session reaches.
    std::array<std::int32_t, kHotCapacity> series_{};

    // The stakes of every progression in use, one after another (a run of
    // items with the same progression shares one copy), and where each item's
    // first stake is. Filled by CheckStakes.
    static constexpr int kStakePoolWords = 8192;
    std::array<std::int32_t, kStakePoolWords> stakePool_{};
    alignas(32) HotArray stakeStart_{};
    // Per category, how many items from the first have steps within their
    // progressions, stakes above zero and (groups) numbers to stake on.
    std::array<std::int32_t, kCategoryCount> checkedItems_{};
    // Per category, the most chips of amounts a spin can book: the largest
    // stakes of its checked items added up, times the payout, plus the same
    // stakes times their numbers.
    std::array<std::int64_t, kCategoryCount> amountBound_{};
    // What the eight-wide pass reads besides the hot words, per item: -1 in
    // use; -1 in use and able to bet (a custom group that holds a number);
    // chips per stake (a group's numbers).
    alignas(32) HotArray inUseMask_{};
    alignas(32) HotArray eligible_{};
    alignas(32) HotArray stakeFactor_{};
    // Per category, the items in use when those were made where all of them
    // (more than eight) were checked, so that the pass may take it; -1 where not.
    std::array<std::int32_t, kCategoryCount> passCount_ = [] {
        std::array<std::int32_t, kCategoryCount> none{};
        none.fill(-1);
        return none;
    }();
    // The items that draw their threshold again when a bet ends.
    std::array<ItemBits, kCategoryCount> randomItems_{};
    // A bit per category, made with the tables: off, reset on zero, and
    // the ones that the one-pass settlement (more than eight items, all
    // checked) or the few items' loop (at most eight, not the custom groups,
    // checked, a payout the whole-chip sums can order) may take on a spin
    // that applies no zero rule, outside monitor mode.
    std::uint32_t offMask_ = 0;
    std::uint32_t resetMask_ = 0;
    std::uint32_t passMask_ = 0;
    std::uint32_t fewMask_ = 0;
    bool stakesStale_ = true;
    // The categories that only count are counted lazily from spin to spin:
    // an item's counter is the clock less the clock of its last hit, so a spin
    // touches only the items of the number's row. Any command but a spin, and
    // a spin that does more with the category, writes the counters out first;
    // readers get them worked out.
    std::uint32_t lazy_ = 0;
    std::uint32_t lazyClock_ = 0;
    alignas(32) std::array<std::uint32_t, kHotCapacity> hitAt_{};
    // The categories whose part of the spin's report a route may have written.
    std::uint32_t reportWritten_ = 0;
    // Per lazy category, how many of its words from the first it counts so (LazyWords).
    std::array<std::int32_t, kCategoryCount> lazyWords_{};
    // Per number, the items each category's row lists, each once, as indices
    // into the hot words, one category's after the other's, and where each
    // category's begin: a run of categories is one loop. Made again before a
    // spin after the rows changed.
    std::array<std::int16_t, kNumberCount * kRowEntriesPerNumber> runHits_{};
    std::array<std::uint8_t, kNumberCount*(kCategoryCount + 1)> runBegin_{};
    bool runHitsStale_ = true;
    // The lazy categories whose items are all in use, so every hit counts lazily.
    std::uint32_t lazyWhole_ = 0;
    // In a table without undo the categories that are off are counted by
    // numbers: a spin notes only when its number came (`lastSeen_`, on a clock
    // that never wraps), and the items' clocks and locks are worked out from
    // that when they are read (Tracker::FoldNumbers), from the clock at which
    // each category began so (`numberSince_`).
    std::uint32_t byNumber_ = 0;
    std::uint64_t numberClock_ = 0;
    std::array<std::uint64_t, kNumberCount> lastSeen_{};
    std::array<std::uint64_t, kCategoryCount> numberSince_{};
    std::array<std::uint64_t, kHotCapacity> foldScratch_{};
    // The lazy categories with no bet running and nothing locked in use when
    // they began: a spin only unlocks, so the zero rule has nothing to do there.
    std::uint32_t lazyClear_ = 0;
    // Per slot of the undo ring.
    std::array<LazyUndo, kUndoDepth> lazyUndo_{};

    // Quiet categories: on, with no bet running, in a table without undo.
    // Until one would start bets its spins only count, so it is counted
    // lazily as well (a bit in lazy_ too); before each spin its candidates
    // are counted from the clock to see whether it stays quiet. Per quiet
    // category: its items in use, how many of them may bet and are unlocked
    // (none locks while it is quiet), and the clock at which it went quiet.
    std::uint32_t quiet_ = 0;
    std::array<std::int32_t, kCategoryCount> quietInUse_{};
    std::array<std::int32_t, kCategoryCount> quietUnlocked_{};
    std::array<std::uint32_t, kCategoryCount> quietSince_{};
    // A category that keeps starting bets soon after it goes quiet waits
    // longer each time before it tries again: going quiet costs a pass over it.
    std::array<std::int32_t, kCategoryCount> quietMisses_{};
    std::array<std::int32_t, kCategoryCount> quietWait_{};

    // The hot words as the running spin found them (its undo snapshot).
    HotState* spinStart_ = nullptr;
    // Off for a simulated table, which never takes a spin back: then no
    // spin keeps anything for undo, and the words a route reads as the spin
    // found them are copied here at its category's turn.
    bool keepUndo_ = true;
    HotState spinScratch_{};
    // Without the ring: a category's steps as the spin found them, the only
    // words a route reads back (a win's stake when the money goes step by step).
    void KeepSteps(int category) {
        const int hot = HotOffset(category);
        std::copy_n(hot_.step.data() + hot, HotOffset(category + 1) - hot, spinScratch_.step.data() + hot);
    }
    // The categories (a bit each) whose words the running spin's settlement
    // pass keeps for undo as it reads them, which the snapshot then skips.
    std::uint32_t keptByPass_ = 0;
    // What is left of ExactChipBudget in the running spin; worked out when
    // first needed after the score moved otherwise.
    static constexpr std::int64_t kBudgetUnknown = -2;
    std::int64_t exactChips_ = kBudgetUnknown;
    // Whether the settlement pass may take eight items at a time.
    bool widePass_ = false;
    // Off only where a test holds the checked settlement (and the sweep over
    // the categories that only count) against the general one.
    bool checkedSettle_ = true;
};

// What a route needs of the rest of the tracker's state, in one place.
// How many of a category's hot words from the first count lazily: the items
// in use, and the padding after them where every item is in use.
inline int Tracker::LazyWords(int category) const {
    const int n = InUse(category);
    return n == kCatalogue[category].itemCapacity ? HotOffset(category + 1) - HotOffset(category) : n;
}

// A payout whose amounts the whole-chip sums can order: a damaged one would
// give amounts of no chips or negative ones.
inline bool SumsInWholeChips(std::int32_t payout) {
    return payout >= 1 && payout <= 1 << 16;
}

inline bool Tracker::SettlesChecked(int category) const {
    const BetCategory& c = s_.categories[category];
    return r_->checkedSettle_ && c.itemCount == r_->passCount_[category] && SumsInWholeChips(c.payout);
}

inline HotView Tracker::HotWordsOf(int category) {
    const int hot = HotOffset(category);
    return {r_->hot_.absenceCount.data() + hot, r_->hot_.lockedUntilHit.data() + hot, r_->hot_.step.data() + hot,
            r_->threshold_.data() + hot, r_->length_.data() + hot};
}

}  // namespace vellantorium
