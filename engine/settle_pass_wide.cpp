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

// kBits: the bit sets are filled too. Without, every candidate starts, the
// caller tallies the wins from the number's list and `in.kept` is set: only
// the staked bets (in `running`), their chips, the longest series and
// whether a series was lost are counted. Every word is read from the
// settlement's own tables at the category's offset, so one base register
// serves them all.
template <bool kTakeOffAll, bool kBits>
VELLANTORIUM_TARGET inline SettleTally Pass(SettleState& st, const SettleInputs& in) {
    SettleTally out;
    std::int32_t* const absence = st.hot_.absenceCount.data();
    std::int32_t* const locked = st.hot_.lockedUntilHit.data();
    std::int32_t* const step = st.hot_.step.data();
    std::int32_t* const series = st.series_.data();
    const std::int32_t* const hit = in.hitRow;
    const std::int32_t* const pool = in.pool;
    HotState* const kept = in.kept;
    const int begin = in.begin;
    const int count = in.count;
    const __m256i none = _mm256_set1_epi32(-1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lastCounts = in.repeat ? zero : none;
    const bool startAll = !kBits || in.startAll;
    __m256i won = zero;
    __m256i chips = zero;
    __m256i longest = zero;
    __m256i lostAny = zero;
    // Lanes count down by one for each candidate, staying bet and win, or
    // (without the bits) for each staked bet.
    __m256i candidates = zero;
    __m256i staying = zero;
    __m256i winning = zero;
    __m256i stakedBets = zero;
    for (int base = 0; base < count; base += 64) {
        std::uint64_t candidate = 0, stayingBits = 0, ended = 0, wins = 0;
        const int stop = begin + (count - base < 64 ? count : base + 64);
        for (int j = begin + base; j < stop; j += kHotBlock) {
            // Lanes past the last item in use keep their step, padding
            // included: a step there must not look like a bet. A hit clears
            // their counter and lock, as it clears every listed item's.
            const __m256i inUse = Load(st.inUseMask_.data() + j);
            const __m256i h = Load(hit + j);
            const __m256i a0 = Load(absence + j);
            const __m256i l0 = Load(locked + j);
            const __m256i s0 = Load(step + j);
            if (!kBits || kept != nullptr) {
                Store(kept->absenceCount.data() + j, a0);
                Store(kept->lockedUntilHit.data() + j, l0);
                Store(kept->step.data() + j, s0);
            }
            const __m256i idle = _mm256_cmpeq_epi32(s0, none);
            const __m256i run = _mm256_andnot_si256(idle, inUse);
            const __m256i a1 = _mm256_andnot_si256(h, _mm256_sub_epi32(a0, inUse));
            const __m256i unhit = _mm256_andnot_si256(h, l0);
            const __m256i cand = lanes::Candidate(_mm256_and_si256(idle, Load(st.eligible_.data() + j)),
                                                  _mm256_cmpeq_epi32(unhit, zero), a1, Load(st.threshold_.data() + j));
            const int shift = j - begin - base;
            if (!startAll && _mm256_testz_si256(run, run)) {
                // No bet here and none to start: only the counters, locks and candidates.
                Store(absence + j, a1);
                Store(locked + j, kTakeOffAll ? _mm256_andnot_si256(inUse, unhit) : unhit);
                candidates = _mm256_add_epi32(candidates, cand);
                if (kBits) candidate |= Bits(cand) << shift;
                continue;
            }
            const NextBets next =
                Next<kTakeOffAll>(s0, h, run, unhit, unhit, inUse, Load(st.length_.data() + j), lastCounts);
            const __m256i first = Load(st.stakeStart_.data() + j);
            if (kBits) {
                won = _mm256_add_epi32(
                    won, _mm256_mask_i32gather_epi32(zero, pool, _mm256_add_epi32(first, s0), next.win, 4));
            }
            // A new bet's first stake, at step 0.
            const __m256i start = startAll ? cand : zero;
            const __m256i s2 = _mm256_andnot_si256(start, next.step);
            const __m256i staked = _mm256_or_si256(next.stay, start);
            const __m256i stake = _mm256_mask_i32gather_epi32(zero, pool, _mm256_add_epi32(first, s2), staked, 4);
            chips = _mm256_add_epi32(chips, _mm256_mullo_epi32(stake, Load(st.stakeFactor_.data() + j)));
            Store(absence + j, a1);
            Store(locked + j, next.locked);
            Store(step + j, s2);
            // Cleared: the bets that ended (with a take-off, every running one) and the new ones.
            Series(series + j, _mm256_or_si256(kTakeOffAll ? run : next.ended, start), staked, longest);
            lostAny = _mm256_or_si256(lostAny, next.lost);
            if (!kBits) {
                stakedBets = _mm256_add_epi32(stakedBets, staked);
                continue;
            }
            candidates = _mm256_add_epi32(candidates, cand);
            staying = _mm256_add_epi32(staying, next.stay);
            winning = _mm256_add_epi32(winning, next.win);
            candidate |= Bits(cand) << shift;
            stayingBits |= Bits(next.stay) << shift;
            ended |= Bits(next.ended) << shift;
            wins |= Bits(next.win) << shift;
        }
        if (kBits) {
            const std::size_t w = static_cast<std::size_t>(base >> 6);
            out.candidate.words[w] = candidate;
            out.staying.words[w] = stayingBits;
            out.ended.words[w] = ended;
            out.wins.words[w] = wins;
        }
    }
    out.lost = _mm256_testz_si256(lostAny, lostAny) == 0;
    if (!kBits) {
        out.running = static_cast<int>(-SumLanes(stakedBets));
    } else {
        out.candidates = static_cast<int>(-SumLanes(candidates));
        out.running = static_cast<int>(-SumLanes(staying));
        out.winCount = static_cast<int>(-SumLanes(winning));
        out.wonStakes = SumLanes(won);
    }
    out.stakeChips = SumLanes(chips);
    out.longestSeries = MaxLanes(longest);
    return out;
}

}  // namespace

// A run of categories that the pass keeps (passMask_). Where every candidate starts
// ("Версия 1" with a place for every item), no threshold is drawn and the
// category's largest amounts fit the exact budget, the pass does the whole
// settlement, the wins tallied from the number's list before it, and the
// money is one addition; otherwise SpinCategory takes the category (the pass
// still keeps its words).
VELLANTORIUM_TARGET void Tracker::SpinChecked(int begin, int end, int number) {
    for (int k = begin; k < end; ++k) {
        const BetCategory& category = s_.categories[k];
        const int count = InUse(k);
        if (r_->exactChips_ == SettleState::kBudgetUnknown) r_->exactChips_ = ExactChipBudget(s_.score, s_.chipValue);
        if (s_.alwaysMaxBets != 0 || category.maxBets < count ||
            (r_->randomItems_[k].words[0] | r_->randomItems_[k].words[1]) != 0 ||
            r_->exactChips_ < r_->amountBound_[k]) {
            SpinCategory(k, number);
            continue;
        }
        const int hot = HotOffset(k);
        std::int32_t* absence = r_->hot_.absenceCount.data();
        std::int32_t* locked = r_->hot_.lockedUntilHit.data();
        const std::int32_t* step = r_->hot_.step.data();
        // The number's items, each once: the running bets hit and their
        // stakes, and the hit items not in use cleared as they stand (undo
        // leaves those).
        const std::int16_t* list = r_->hitLists_.data() + number * kHitListStride + kHitListOffsets[k];
        const int listed = r_->hitListCounts_[static_cast<std::size_t>(number * kCategoryCount + k)];
        int wins = 0;
        std::int64_t wonStakes = 0;
        for (int e = 0; e < listed; ++e) {
            const int j = hot + list[e];
            if (list[e] >= count) {
                absence[j] = 0;
                locked[j] = 0;
            } else if (step[j] != -1) {
                wins += 1;
                wonStakes += r_->stakePool_[static_cast<std::size_t>(r_->stakeStart_[j] + step[j])];
            }
        }
        SettleInputs in{};
        in.pool = r_->stakePool_.data();
        in.count = count;
        in.repeat = s_.repeatLast != 0;
        in.startAll = true;
        in.begin = hot;
        in.hitRow = r_->hitRows_.data() + number * kHotCapacity;
        in.kept = r_->spinStart_;
        const SettleTally pass =
            wins != 0 && category.takeOffAll != 0 ? Pass<true, false>(*r_, in) : Pass<false, false>(*r_, in);
        const std::int64_t wonChips = category.payout * wonStakes;
        CategorySpinReport& report = report_.categories[k];
        report.stakes = pass.running;
        report.stakeChips = pass.stakeChips;
        report.wins = wins;
        report.wonChips = wonChips;
        report.longestSeries = pass.longestSeries;
        BookWholeChips(wonChips, pass.stakeChips);
        if (s_.asyncReset != 0 && (wins != 0 || pass.lost)) {
            std::fill_n(absence + hot, count, 0);
            std::fill_n(locked + hot, count, 0);
        }
    }
}

template <bool kTakeOffAll>
SettleTally SettlePassWide(SettleState& state, const HotView&, const SettleInputs& in) {
    return Pass<kTakeOffAll, true>(state, in);
}

#else

bool WidePassAvailable() {
    return false;
}

// Never called: without the eight-wide pass no category is kept by the pass.
void Tracker::SpinChecked(int begin, int end, int number) {
    for (int k = begin; k < end; ++k) SpinCategory(k, number);
}

template <bool kTakeOffAll>
SettleTally SettlePassWide(SettleState&, const HotView& view, const SettleInputs& in) {
    return SettlePass<kTakeOffAll>(view, in);
}

#endif

template SettleTally SettlePassWide<true>(SettleState&, const HotView&, const SettleInputs&);
template SettleTally SettlePassWide<false>(SettleState&, const HotView&, const SettleInputs&);

}  // namespace vellantorium
