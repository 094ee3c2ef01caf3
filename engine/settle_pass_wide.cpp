#include <algorithm>
#include <cstdint>

#include "internal/book_money.h"
#include "internal/settle_state.h"
#include "settle_pass.h"
#include "settle_rules.h"
#include "tracker.h"

#if !defined(VELLANTORIUM_SCALAR) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define VELLANTORIUM_WIDE 1
#endif

#ifdef VELLANTORIUM_WIDE
// The rules' lanes eight wide: everything defined from here to the end of
// the rules is built for AVX2, called only where the processor has it.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,popcnt")
#endif
namespace vellantorium::lanes {
static inline __m256i Add(__m256i a, __m256i b) {
    return _mm256_add_epi32(a, b);
}
static inline __m256i And(__m256i a, __m256i b) {
    return _mm256_and_si256(a, b);
}
static inline __m256i AndNot(__m256i a, __m256i b) {
    return _mm256_andnot_si256(a, b);
}
static inline __m256i Eq(__m256i a, __m256i b) {
    return _mm256_cmpeq_epi32(a, b);
}
static inline __m256i Gt(__m256i a, __m256i b) {
    return _mm256_cmpgt_epi32(a, b);
}
static inline __m256i Select(__m256i mask, __m256i b, __m256i c) {
    return _mm256_blendv_epi8(c, b, mask);
}
}  // namespace vellantorium::lanes
#include "internal/bet_rules.h"
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#else
#include "internal/bet_rules.h"
#endif

namespace vellantorium {

#ifdef VELLANTORIUM_WIDE

bool WidePassAvailable() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
}

namespace {

#define VELLANTORIUM_TARGET __attribute__((target("avx2,popcnt")))
#define VELLANTORIUM_INLINE __attribute__((always_inline)) inline

VELLANTORIUM_TARGET inline __m256i Load(const std::int32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
VELLANTORIUM_TARGET inline void Store(std::int32_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
VELLANTORIUM_TARGET inline std::uint64_t Bits(__m256i mask) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(mask))));
}
// Series of eight items: the `cleared` ones (ended or started) start from
// nothing, then a staked bet's (staying or started) grows by one, to at most
// the largest int32; `longest` keeps the most a staked bet reached.
VELLANTORIUM_TARGET inline void Series(std::int32_t* p, __m256i cleared, __m256i staked, __m256i& longest) {
    __m256i s = _mm256_andnot_si256(cleared, Load(p));
    s = _mm256_min_epu32(_mm256_sub_epi32(s, staked), _mm256_set1_epi32(INT32_MAX));
    Store(p, s);
    longest = _mm256_max_epi32(longest, _mm256_and_si256(s, staked));
}
VELLANTORIUM_TARGET inline std::int64_t SumLanes(__m256i v) {
    const __m128i four = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    const __m128i two = _mm_add_epi32(four, _mm_shuffle_epi32(four, 0x4e));
    return _mm_cvtsi128_si32(_mm_add_epi32(two, _mm_shuffle_epi32(two, 0xb1)));
}
VELLANTORIUM_TARGET inline std::int64_t MaxLanes(__m256i v) {
    const __m128i four = _mm_max_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    const __m128i two = _mm_max_epi32(four, _mm_shuffle_epi32(four, 0x4e));
    return _mm_cvtsi128_si32(_mm_max_epi32(two, _mm_shuffle_epi32(two, 0xb1)));
}

// What a spin does to eight items' bets: `win` and `lost` (the last stake
// lost, unless "Повторять последний элемент") end them; with kTakeOffAll
// every running bet stops, and only those still running but taken off stay
// locked (`kept` the locks of the lanes not in use); otherwise the bets that
// stay go to their next stake, a lost series locks.
struct NextBets {
    __m256i win, lost, ended, stay, step, locked;
};
template <bool kTakeOffAll>
VELLANTORIUM_TARGET inline NextBets Next(__m256i s0, __m256i h, __m256i run, __m256i unhit, __m256i kept, __m256i inUse,
                                         __m256i length, __m256i lastCounts) {
    const __m256i one = _mm256_set1_epi32(1);
    const auto bet = lanes::StepBet(s0, h, run, length, lastCounts, one);
    NextBets b;
    b.win = bet.win;
    b.lost = bet.lost;
    b.ended = _mm256_or_si256(b.win, b.lost);
    if constexpr (kTakeOffAll) {
        b.stay = _mm256_setzero_si256();
        b.step = _mm256_or_si256(s0, run);
        b.locked = _mm256_blendv_epi8(kept, _mm256_and_si256(_mm256_andnot_si256(b.ended, run), one), inUse);
    } else {
        b.stay = bet.stay;
        b.step = _mm256_or_si256(bet.next, b.ended);
        b.locked = _mm256_or_si256(unhit, _mm256_and_si256(b.lost, one));
    }
    return b;
}

// kBits: the bit sets are filled too; without, only the counts and sums.
template <bool kTakeOffAll, bool kBits>
VELLANTORIUM_TARGET SettleTally Pass(const HotView& view, const SettleInputs& inputs) {
    SettleTally out;
    // Copies the compiler can keep in registers: the stores below might otherwise change them.
    const HotView v = view;
    const SettleInputs in = inputs;
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i none = _mm256_set1_epi32(-1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i lastCounts = in.repeat ? zero : none;
    __m256i won = zero;
    __m256i chips = zero;
    __m256i longest = zero;
    __m256i lostAny = zero;
    // Lanes count down by one for each candidate, staying bet and win.
    __m256i candidates = zero;
    __m256i staying = zero;
    __m256i winning = zero;
    for (int base = 0; base < in.count; base += 64) {
        std::uint64_t candidate = 0, stayingBits = 0, ended = 0, wins = 0;
        const int stop = in.count - base < 64 ? in.count : base + 64;
        for (int j = base; j < stop; j += kHotBlock) {
            // Lanes past the last item in use stay as they are, padding
            // included: a step there must not look like a bet.
            const __m256i inUse = _mm256_cmpgt_epi32(_mm256_set1_epi32(in.count - j), lanes);
            const __m256i h = _mm256_and_si256(Load(in.hit + j), inUse);
            const __m256i a0 = Load(v.absence + j);
            const __m256i l0 = Load(v.locked + j);
            const __m256i s0 = Load(v.step + j);
            const __m256i idleAny = _mm256_cmpeq_epi32(s0, none);
            const __m256i idle = _mm256_and_si256(idleAny, inUse);
            const __m256i run = _mm256_andnot_si256(idleAny, inUse);
            const __m256i a1 = _mm256_blendv_epi8(a0, _mm256_andnot_si256(h, _mm256_add_epi32(a0, one)), inUse);
            const __m256i unhit = _mm256_andnot_si256(h, l0);
            const int shift = j - base;
            if (!in.startAll && _mm256_testz_si256(run, run)) {
                // No bet here and none to start: only the counters, locks and candidates.
                const __m256i l1 = kTakeOffAll ? _mm256_andnot_si256(inUse, l0) : unhit;
                const __m256i below = _mm256_cmpgt_epi32(Load(v.threshold + j), a1);
                __m256i cand = _mm256_andnot_si256(below, _mm256_and_si256(idle, _mm256_cmpeq_epi32(unhit, zero)));
                if (in.covered != nullptr) cand = _mm256_and_si256(cand, Load(in.covered + j));
                Store(v.absence + j, a1);
                Store(v.locked + j, l1);
                candidates = _mm256_add_epi32(candidates, cand);
                if (kBits) candidate |= Bits(cand) << shift;
                continue;
            }
            const NextBets next = Next<kTakeOffAll>(s0, h, run, unhit, l0, inUse, Load(v.length + j), lastCounts);
            const __m256i win = next.win;
            const __m256i lost = next.lost;
            const __m256i end = next.ended;
            const __m256i stay = next.stay;
            __m256i s2 = next.step;
            const __m256i l1 = next.locked;
            const __m256i below = _mm256_cmpgt_epi32(Load(v.threshold + j), a1);
            __m256i cand = _mm256_andnot_si256(below, _mm256_and_si256(idle, _mm256_cmpeq_epi32(unhit, zero)));
            if (in.covered != nullptr) cand = _mm256_and_si256(cand, Load(in.covered + j));
            const __m256i first = Load(in.first + j);
            won =
                _mm256_add_epi32(won, _mm256_mask_i32gather_epi32(zero, in.pool, _mm256_add_epi32(first, s0), win, 4));
            // A new bet's first stake, at step 0.
            const __m256i start = in.startAll ? cand : zero;
            s2 = _mm256_andnot_si256(start, s2);
            const __m256i staked = _mm256_or_si256(stay, start);
            if (!_mm256_testz_si256(staked, staked)) {
                __m256i stake = _mm256_mask_i32gather_epi32(zero, in.pool, _mm256_add_epi32(first, s2), staked, 4);
                if (in.sizes != nullptr) stake = _mm256_mullo_epi32(stake, Load(in.sizes + j));
                chips = _mm256_add_epi32(chips, stake);
            }
            Store(v.absence + j, a1);
            Store(v.locked + j, l1);
            Store(v.step + j, s2);
            // Cleared: the bets that ended (with a take-off, every running one) and the new ones.
            Series(in.series + j, _mm256_or_si256(kTakeOffAll ? run : end, start), staked, longest);
            lostAny = _mm256_or_si256(lostAny, lost);
            candidates = _mm256_add_epi32(candidates, cand);
            staying = _mm256_add_epi32(staying, stay);
            winning = _mm256_add_epi32(winning, win);
            if (kBits) {
                candidate |= Bits(cand) << shift;
                stayingBits |= Bits(stay) << shift;
                ended |= Bits(end) << shift;
                wins |= Bits(win) << shift;
            }
        }
        if (kBits) {
            const std::size_t w = static_cast<std::size_t>(base >> 6);
            out.candidate.words[w] = candidate;
            out.staying.words[w] = stayingBits;
            out.ended.words[w] = ended;
            out.wins.words[w] = wins;
        }
    }
    out.candidates = static_cast<int>(-SumLanes(candidates));
    out.running = static_cast<int>(-SumLanes(staying));
    out.winCount = static_cast<int>(-SumLanes(winning));
    out.lost = _mm256_testz_si256(lostAny, lostAny) == 0;
    out.wonStakes = SumLanes(won);
    out.stakeChips = SumLanes(chips);
    out.longestSeries = MaxLanes(longest);
    return out;
}

// The lane sums of four vectors at once.
VELLANTORIUM_TARGET inline __m128i SumLanes4(__m256i a, __m256i b, __m256i c, __m256i d) {
    const __m256i pairs = _mm256_hadd_epi32(_mm256_hadd_epi32(a, b), _mm256_hadd_epi32(c, d));
    return _mm_add_epi32(_mm256_castsi256_si128(pairs), _mm256_extracti128_si256(pairs, 1));
}

}  // namespace

template <bool kTakeOffAll, bool kLost>
VELLANTORIUM_TARGET VELLANTORIUM_INLINE StartAllTally Tracker::StartAllPass(int begin, int end,
                                                                            const std::int32_t* hit) {
    std::int32_t* absence = r_->hot_.absenceCount.data();
    std::int32_t* locked = r_->hot_.lockedUntilHit.data();
    std::int32_t* step = r_->hot_.step.data();
    std::int32_t* series = r_->series_.data();
    HotState& kept = *r_->spinStart_;
    const std::int32_t* pool = r_->stakePool_.data();
    const __m256i none = _mm256_set1_epi32(-1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lastCounts = s_.repeatLast != 0 ? zero : none;  // "Повторять последний элемент" keeps the last stake
    __m256i chips = zero;
    __m256i longest = zero;
    __m256i lostAny = zero;
    // Lanes count down by one for each staked bet.
    __m256i staked = zero;
    for (int j = begin; j < end; j += kHotBlock) {
        const __m256i use = Load(r_->inUseMask_.data() + j);
        const __m256i h = Load(hit + j);
        const __m256i a0 = Load(absence + j);
        const __m256i l0 = Load(locked + j);
        const __m256i s0 = Load(step + j);
        // The words as the spin found them, for undo.
        Store(kept.absenceCount.data() + j, a0);
        Store(kept.lockedUntilHit.data() + j, l0);
        Store(kept.step.data() + j, s0);
        const __m256i idle = _mm256_cmpeq_epi32(s0, none);
        const __m256i run = _mm256_andnot_si256(idle, use);
        // In use: one more; a hit clears it, in use or not.
        const __m256i a1 = _mm256_andnot_si256(h, _mm256_sub_epi32(a0, use));
        const __m256i unhit = _mm256_andnot_si256(h, l0);
        // A lane not in use keeps its lock but where hit.
        const NextBets next =
            Next<kTakeOffAll>(s0, h, run, unhit, unhit, use, Load(r_->length_.data() + j), lastCounts);
        const __m256i lost = next.lost;
        const __m256i ended = next.ended;
        const __m256i stay = next.stay;
        __m256i s2 = next.step;
        const __m256i l1 = next.locked;
        const __m256i below = _mm256_cmpgt_epi32(Load(r_->threshold_.data() + j), a1);
        const __m256i ready =
            _mm256_and_si256(_mm256_and_si256(idle, Load(r_->eligible_.data() + j)), _mm256_cmpeq_epi32(unhit, zero));
        // Every candidate starts, at step 0.
        const __m256i start = _mm256_andnot_si256(below, ready);
        s2 = _mm256_andnot_si256(start, s2);
        const __m256i bet = _mm256_or_si256(stay, start);
        const __m256i first = Load(r_->stakeStart_.data() + j);
        const __m256i stake = _mm256_mask_i32gather_epi32(zero, pool, _mm256_add_epi32(first, s2), bet, 4);
        chips = _mm256_add_epi32(chips, _mm256_mullo_epi32(stake, Load(r_->stakeFactor_.data() + j)));
        Store(absence + j, a1);
        Store(locked + j, l1);
        Store(step + j, s2);
        Series(series + j, _mm256_or_si256(kTakeOffAll ? run : ended, start), bet, longest);
        if (kLost) lostAny = _mm256_or_si256(lostAny, lost);
        staked = _mm256_add_epi32(staked, bet);
    }
    StartAllTally out;
    const __m128i sums = SumLanes4(chips, staked, zero, zero);
    out.stakeChips = _mm_cvtsi128_si32(sums);
    out.staked = -_mm_extract_epi32(sums, 1);
    out.lost = _mm256_testz_si256(lostAny, lostAny) == 0;
    out.longestSeries = MaxLanes(longest);
    return out;
}

VELLANTORIUM_TARGET VELLANTORIUM_INLINE Tracker::Hits Tracker::TallyHits(int k, int number, int count) const {
    const std::int16_t* list = r_->hitLists_.data() + number * kHitListStride + kHitListOffsets[k];
    const int listed = r_->hitListCounts_[static_cast<std::size_t>(number * kCategoryCount + k)];
    const int hot = HotOffset(k);
    const std::int32_t* step = r_->hot_.step.data() + hot;
    const std::int32_t* first = r_->stakeStart_.data() + hot;
    const __m256i none = _mm256_set1_epi32(-1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i items = _mm256_set1_epi32(count);
    __m256i stakes = zero;
    __m256i wins = zero;  // counts down
    for (int e = 0; e < listed; e += kHotBlock) {
        const __m256i entries = _mm256_cvtepi16_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(list + e)));
        // The listed items in use that have a step: the running bets hit.
        const __m256i s = _mm256_mask_i32gather_epi32(none, step, entries, _mm256_cmpgt_epi32(items, entries), 4);
        const __m256i win = _mm256_xor_si256(_mm256_cmpeq_epi32(s, none), none);
        const __m256i at = _mm256_add_epi32(_mm256_mask_i32gather_epi32(zero, first, entries, win, 4), s);
        stakes = _mm256_add_epi32(stakes, _mm256_mask_i32gather_epi32(zero, r_->stakePool_.data(), at, win, 4));
        wins = _mm256_add_epi32(wins, win);
    }
    const __m128i sums = SumLanes4(stakes, wins, zero, zero);
    return {-_mm_extract_epi32(sums, 1), _mm_cvtsi128_si32(sums)};
}

// SpinCategory and SettleChecked for each of a run of categories that
// StartsAll: where the category's largest amounts fit the exact budget, one
// pass and the money booked at once; elsewhere the general route.
VELLANTORIUM_TARGET void Tracker::SpinStartAll(int begin, int end, int number) {
    const bool async = s_.asyncReset != 0;
    for (int k = begin; k < end; ++k) {
        const BetCategory& category = s_.categories[k];
        if (r_->exactChips_ == SettleState::kBudgetUnknown) r_->exactChips_ = ExactChipBudget(s_.score, s_.chipValue);
        if (r_->exactChips_ < category.payout * r_->stakeBound_[k] + r_->sizedStakeBound_[k]) {
            KeepForUndo(k);
            SpinCategory(k, number);
            continue;
        }
        const int count = r_->startAllCount_[k];
        const int hot = HotOffset(k);
        const Hits hits = TallyHits(k, number, count);
        const bool won = hits.wins != 0;
        const std::int32_t* hit = r_->hitRows_.data() + number * kHotCapacity;
        // The whole block: the items after those in use are cleared where hit.
        const int blockEnd = kHotOffsets[k + 1];
        StartAllTally pass;
        if (won && category.takeOffAll != 0) {
            pass = async ? StartAllPass<true, true>(hot, blockEnd, hit) : StartAllPass<true, false>(hot, blockEnd, hit);
        } else {
            pass =
                async ? StartAllPass<false, true>(hot, blockEnd, hit) : StartAllPass<false, false>(hot, blockEnd, hit);
        }
        const std::int64_t wonChips = category.payout * hits.wonStakes;
        CategorySpinReport& report = report_.categories[k];
        report.stakes = pass.staked;
        report.stakeChips = pass.stakeChips;
        report.wins = hits.wins;
        report.wonChips = wonChips;
        report.longestSeries = pass.longestSeries;
        BookWholeChips(wonChips, pass.stakeChips);
        if (async && (won || pass.lost)) {
            std::fill_n(r_->hot_.absenceCount.data() + hot, count, 0);
            std::fill_n(r_->hot_.lockedUntilHit.data() + hot, count, 0);
        }
    }
}

template <bool kTakeOffAll>
SettleTally SettlePassWide(const HotView& view, const SettleInputs& in) {
    return in.bits ? Pass<kTakeOffAll, true>(view, in) : Pass<kTakeOffAll, false>(view, in);
}

#else

bool WidePassAvailable() {
    return false;
}

// Never called: the tracker takes that pass only where WidePassAvailable().
template <bool kTakeOffAll, bool kLost>
StartAllTally Tracker::StartAllPass(int, int, const std::int32_t*) {
    return {};
}
Tracker::Hits Tracker::TallyHits(int, int, int) const {
    return {};
}
void Tracker::SpinStartAll(int begin, int end, int number) {
    for (int k = begin; k < end; ++k) {
        KeepForUndo(k);
        SpinCategory(k, number);
    }
}

template <bool kTakeOffAll>
SettleTally SettlePassWide(const HotView& view, const SettleInputs& in) {
    return SettlePass<kTakeOffAll>(view, in);
}

#endif

template SettleTally SettlePassWide<true>(const HotView&, const SettleInputs&);
template SettleTally SettlePassWide<false>(const HotView&, const SettleInputs&);

}  // namespace vellantorium
