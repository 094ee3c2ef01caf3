/*
 * Settles the bets of a category in one pass over packed per-item words and books the money as
 * whole chips. CheckStakes prepares this: it validates each category's slots, copies their stakes
 * into a shared pool and records per-category counts, bounds and bit masks. SettleChecked relies
 * on that data when it runs the pass, redraws thresholds, starts new bets, fills the report and
 * updates the score. ExactChipBudgetOfGrains supplies the limit below which a single addition
 * gives the same float32 score as adding step by step.
 */
#include <algorithm>
#include <bit>
#include <cmath>

#include "catalogue.h"
#include "internal/bet_rules.h"
#include "internal/book_money.h"
#include "internal/settle_state.h"
#include "settle_pass.h"
#include "settle_rules.h"
#include "tracker.h"

namespace vellantorium {

namespace {

constexpr int kGroups = kCustomGroupCategory;

// A finite, non-zero float as odd × 2^low, its highest bit at 2^high.
struct Grain {
    std::uint32_t odd;
    int low;
    int high;
};

// The sign bit is dropped, so the result describes the magnitude. Zero must not be passed, as the
// shift by its 32 trailing zeros would be undefined. For 0.75 the mantissa is 0xC00000 and the
// scale -24; 22 trailing zeros give odd 3, low -2 and high -1, that is 3 × 2^-2.
Grain GrainOf(float x) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    const int exponent = static_cast<int>((bits >> 23) & 0xffu);
    std::uint32_t mantissa = bits & 0x7fffffu;
    int scale = -149;
    // Subnormals have exponent 0 and no implied leading bit, so they keep the scale of -149 and
    // their bare mantissa.
    if (exponent != 0) {
        mantissa |= 0x800000u;
        scale = exponent - 150;
    }
    const int zeros = std::countr_zero(mantissa);
    return {mantissa >> zeros, scale + zeros, scale + 31 - std::countl_zero(mantissa)};
}

}  // namespace

// Every amount of a spin is a whole number of chips times the chip value.
// While no partial sum can leave the range where float32 holds every multiple
// of the finest grain of the score and the chip value, each "double, then
// float32" step is exact, so the order of the steps cannot show and one
// addition per category gives the same bits. The budget is how many chips of
// amounts (their sizes added up) the spin may book that way; -1 where the
// range cannot be shown.
std::int64_t ExactChipBudgetOfGrains(float score, float chipValue) {
    // -1 fails the caller's comparison even for a spin that books no chips, while a budget of 0
    // still lets such a spin through.
    if (!std::isfinite(score) || !std::isfinite(chipValue) || chipValue == 0.0f) return -1;
    const Grain chip = GrainOf(chipValue);
    int finest = chip.low;
    const bool hasScore = score != 0.0f;
    Grain held{0, 0, 0};
    if (hasScore) {
        held = GrainOf(score);
        finest = std::min(finest, held.low);
        if (held.high - finest >= 24) return -1;
    }
    // One chip already spans 2^24 grains or more, so none fits. Returning here also keeps the
    // shift below within 64 bits.
    if (chip.high - finest >= 24) return 0;
    const std::int64_t chipUnits = std::int64_t{chip.odd} << (chip.low - finest);
    const std::int64_t scoreUnits = hasScore ? std::int64_t{held.odd} << (held.low - finest) : 0;
    // Score 10 and chip value 0.5 have a finest grain of 2^-1: the score is 20 units, a chip is 1,
    // and the budget is 16777215 - 20 = 16777195 chips.
    return ((std::int64_t{1} << 24) - 1 - scoreUnits) / chipUnits;
}

void Tracker::CheckStakes() {
    r_->stakesStale_ = false;
    int used = 0;
    for (int k = 0; k < kCategoryCount; ++k) {
        const int hot = HotOffset(k);
        const BetItem* items = items_.data() + ItemOffset(k);
        r_->randomItems_[k] = ItemBits{};
        const Progression* shared = nullptr;
        int sharedStart = 0;
        std::int64_t sharedMax = 0;
        std::int64_t bound = 0;
        std::int64_t sizedBound = 0;
        int checked = 0;
        // Stops at the first slot that fails a check, so the checked slots form an unbroken run
        // from index 0. The walk covers the full capacity, so the bounds also count slots not in
        // use.
        for (int j = 0; j < kCatalogue[k].itemCapacity; ++j) {
            const Progression& p = items[j].progression;
            const std::int32_t step = r_->hot_.step[hot + j];
            if (p.length < 1 || p.length > kMaxProgressionSteps || r_->length_[hot + j] != p.length) break;
            if (step < -1 || step >= p.length) break;
            if (k == kGroups && step != -1 && r_->itemSizes_[hot + j] < 1) break;
            const auto stakes = p.steps.begin();
            // Only the table stored last is compared: neighbours with equal stakes share one pool
            // entry, while tables in the order A, B, A take three.
            if (shared == nullptr || shared->length != p.length ||
                !std::equal(stakes, stakes + p.length, shared->steps.begin())) {
                if (used + p.length > SettleState::kStakePoolWords) break;
                if (std::any_of(stakes, stakes + p.length, [](std::int16_t s) { return s <= 0; })) break;
                std::copy(stakes, stakes + p.length, r_->stakePool_.begin() + used);
                shared = &p;
                sharedStart = used;
                sharedMax = *std::max_element(stakes, stakes + p.length);
                used += p.length;
            }
            r_->stakeStart_[hot + j] = sharedStart;
            bound += sharedMax;
            // A group's stake is placed once per member, so its largest stake counts times its
            // size here, but only once in the bound for winnings.
            sizedBound += (k == kGroups ? r_->itemSizes_[hot + j] : 1) * sharedMax;
            if (items[j].randomThreshold != 0) r_->randomItems_[k].Set(j);
            checked = j + 1;
        }
        r_->checkedItems_[k] = checked;
        const int count = InUse(k);
        // -1 keeps a category off the pass: either it has no more than kHotBlock items in use, or
        // some of those failed the checks.
        r_->passCount_[k] = count > kHotBlock && count <= checked ? count : -1;
        // Runs to the end of the category's hot words, beyond the items in use, so that those
        // lanes are masked out with 0.
        for (int j = 0; j < kHotOffsets[k + 1] - hot; ++j) {
            const bool inUse = j < count;
            r_->inUseMask_[hot + j] = inUse ? -1 : 0;
            r_->eligible_[hot + j] = inUse && (k != kGroups || r_->covered_[static_cast<std::size_t>(j)] != 0) ? -1 : 0;
            r_->stakeFactor_[hot + j] = k == kGroups ? r_->itemSizes_[hot + j] : 1;
        }
        // The most chips a spin can book here, every bet winning and staking at its largest.
        // SpinFew compares it with the remaining budget before it settles anything.
        r_->amountBound_[k] = s_.categories[k].payout * bound + sizedBound;
    }
    std::uint32_t off = 0;
    std::uint32_t reset = 0;
    std::uint32_t pass = 0;
    std::uint32_t few = 0;
    for (int k = 0; k < kCategoryCount; ++k) {
        const BetCategory& c = s_.categories[k];
        off |= (c.enabled == 0 ? 1u : 0u) << k;
        reset |= (c.resetOnZero != 0 ? 1u : 0u) << k;
        pass |= (SettlesChecked(k) ? 1u : 0u) << k;
        const bool checked = InUse(k) <= r_->checkedItems_[k] && SumsInWholeChips(c.payout);
        few |= (k != kGroups && c.itemCount <= kHotBlock && checked ? 1u : 0u) << k;
    }
    r_->offMask_ = off;
    r_->resetMask_ = reset;
    r_->passMask_ = pass;
    r_->fewMask_ = few;
}

// Settle for a category that CheckStakes let through: the same order of
// events, in one pass over the hot words, and the money summed in whole chips,
// taken step by step only where a sum might not be exact.
void Tracker::SettleChecked(int k, bool won, const std::int32_t* hit, CategorySpinReport& report) {
    const BetCategory& category = s_.categories[k];
    const int count = InUse(k);
    const int hot = HotOffset(k);
    const HotView view = HotWordsOf(k);
    std::int32_t* step = view.step;
    const std::int32_t* sizes = r_->itemSizes_.data() + hot;
    const std::int32_t* first = r_->stakeStart_.data() + hot;
    const std::int32_t* pool = r_->stakePool_.data();
    const bool groups = k == kGroups;
    const bool takeOffAll = won && category.takeOffAll != 0;
    const int capacity = kCatalogue[k].itemCapacity;
    // "Версия 1" with a place for every item starts every candidate, in index order.
    const bool startAll = s_.alwaysMaxBets == 0 && category.maxBets >= count;
    // Worked out only when unknown, so categories settled one after another draw on the same
    // budget.
    if (r_->exactChips_ == SettleState::kBudgetUnknown) r_->exactChips_ = ExactChipBudget(s_.score, s_.chipValue);
    // A full category has its second length rounded up to whole blocks (with blocks of 8, 37
    // becomes 40). A partly used one keeps the plain count, because real item slots follow it.
    SettleInputs inputs{hit,
                        first,
                        pool,
                        groups ? sizes : nullptr,
                        r_->series_.data() + hot,
                        groups ? r_->covered_.data() : nullptr,
                        groups ? &r_->covers_ : nullptr,
                        count,
                        count == capacity ? (count + kHotBlock - 1) / kHotBlock * kHotBlock : count,
                        s_.repeatLast != 0,
                        startAll};
    inputs.begin = hot;
    // Rebased so that the row takes the same index as the tracker's whole arrays, starting at hot.
    inputs.hitRow = hit - hot;
    if ((r_->keptByPass_ >> k & 1u) != 0) inputs.kept = r_->spinStart_;
    SettleTally pass;
    if (r_->widePass_) {
        pass = takeOffAll ? SettlePassWide<true>(*r_, view, inputs) : SettlePassWide<false>(*r_, view, inputs);
    } else {
        pass = takeOffAll ? SettlePass<true>(view, inputs) : SettlePass<false>(view, inputs);
    }
    ItemBits draws;
    // Only bets that ended on an item with a random threshold draw a new one. The generator's
    // sequence depends on these draws keeping item order.
    for (std::size_t w = 0; w < 2; ++w) draws.words[w] = pass.ended.words[w] & r_->randomItems_[k].words[w];
    draws.ForEach([&](int j) { DrawThreshold(k, j); });

    std::int64_t stakeChips = pass.stakeChips;
    std::int64_t longestSeries = pass.longestSeries;
    const int running = pass.running;
    const int candidateCount = pass.candidates;
    // The new bets in the order they are staked; with startAll the pass staked them.
    std::array<int, kMaxGroups> starts;
    int starting = BetsToStart(candidateCount, category.maxBets - running, s_.alwaysMaxBets != 0);
    if (starting > 0 && !startAll) {
        int c = 0;
        pass.candidate.ForEach([&](int j) { starts[static_cast<std::size_t>(c++)] = j; });
        // The choice reads the absence counts, so it has to come before the asynchronous reset at
        // the end clears them.
        starting = lanes::ChooseStarts(starts.data(), candidateCount, category.maxBets - running, s_.alwaysMaxBets != 0,
                                       view.absence);
        std::int32_t* series = r_->series_.data() + hot;
        for (int i = 0; i < starting; ++i) {
            const int j = starts[static_cast<std::size_t>(i)];
            step[j] = 0;
            // A new bet stakes the first entry of its table: a group of 4 with a first stake of 3
            // adds 12 chips.
            stakeChips += (groups ? sizes[j] : 1) * std::int64_t{pool[first[j]]};
            series[j] = 1;
        }
        longestSeries = std::max<std::int64_t>(longestSeries, 1);
    }
    // With more bets running than maxBets allows, the number of free places is negative, hence the
    // clamp.
    const int staked = running + std::max(starting, 0);
    const std::int64_t wonChips = category.payout * pass.wonStakes;
    report.stakes = staked;
    report.stakeChips = stakeChips;
    report.wins = pass.winCount;
    report.wonChips = wonChips;
    report.longestSeries = longestSeries;

    // Sizes are added, not netted: 72 chips won and 10 staked need a budget of 82, since the
    // partial sums must stay exact too.
    if (wonChips + stakeChips <= r_->exactChips_) {
        BookWholeChips(wonChips, stakeChips);
    } else {
        // The score may be rounded from here on, so later categories also go step by step until
        // the budget is marked unknown again.
        r_->exactChips_ = -1;
        // With startAll the list was skipped above, yet the step-by-step sum needs the new bets in
        // index order. All candidates fit, because maxBets is at least the item count.
        if (startAll && starting > 0) {
            int c = 0;
            pass.candidate.ForEach([&](int j) { starts[static_cast<std::size_t>(c++)] = j; });
        }
        // Winning stakes come from the steps held at the start of the spin, since the live steps
        // have been changed by now; staying and new bets use the live ones.
        const std::int32_t* stepBefore = r_->spinStart_->step.data() + hot;
        s_.score = lanes::AddStepByStep(
            s_.score, s_.chipValue, category.payout, pass.wins, [&](int j) { return pool[first[j] + stepBefore[j]]; },
            pass.staying, starts.data(), starting, groups ? sizes : nullptr,
            [&](int j) { return pool[first[j] + step[j]]; });
    }

    // One win or loss clears the counts and locks of all items in use, including those that had no
    // bet.
    if (s_.asyncReset != 0 && (won || pass.lost)) {
        std::fill_n(view.absence, count, 0);
        std::fill_n(view.locked, count, 0);
    }
}

}  // namespace vellantorium
