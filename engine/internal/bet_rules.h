#pragma once

#include <algorithm>
#include <cstdint>

#include "hot_words.h"
#include "settle_rules.h"

// The betting rules, each written once over lanes: one item in a
// std::int32_t, or four or eight items in a vector register. A mask lane is
// -1 where it holds and 0 elsewhere. A source that settles eight items at a
// time declares the same operations for its register type before it includes
// this. Everything here is static: each source keeps its own copy, compiled
// for the instructions it was built for.

#if !defined(VELLANTORIUM_SCALAR) && (defined(__SSE2__) || defined(_M_X64))
#include <emmintrin.h>
#define VELLANTORIUM_SSE2 1
#endif

namespace vellantorium::lanes {

// Wraps as the vector lanes do, where a damaged step is the largest int32.
static inline std::int32_t Add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
static inline std::int32_t And(std::int32_t a, std::int32_t b) {
    return a & b;
}
// Not a, and b.
static inline std::int32_t AndNot(std::int32_t a, std::int32_t b) {
    return ~a & b;
}
static inline std::int32_t Eq(std::int32_t a, std::int32_t b) {
    return a == b ? -1 : 0;
}
static inline std::int32_t Gt(std::int32_t a, std::int32_t b) {
    return a > b ? -1 : 0;
}
// b where the mask holds, otherwise c.
static inline std::int32_t Select(std::int32_t mask, std::int32_t b, std::int32_t c) {
    return (mask & b) | (~mask & c);
}

#ifdef VELLANTORIUM_SSE2
static inline __m128i Add(__m128i a, __m128i b) {
    return _mm_add_epi32(a, b);
}
static inline __m128i And(__m128i a, __m128i b) {
    return _mm_and_si128(a, b);
}
static inline __m128i AndNot(__m128i a, __m128i b) {
    return _mm_andnot_si128(a, b);
}
static inline __m128i Eq(__m128i a, __m128i b) {
    return _mm_cmpeq_epi32(a, b);
}
static inline __m128i Gt(__m128i a, __m128i b) {
    return _mm_cmpgt_epi32(a, b);
}
static inline __m128i Select(__m128i mask, __m128i b, __m128i c) {
    return _mm_or_si128(_mm_and_si128(mask, b), _mm_andnot_si128(mask, c));
}
#endif

// What a spin does to a running bet.
template <typename V>
struct BetStep {
    V win;   // hit: it wins and stops
    V lost;  // its last stake lost: it stops and locks
    V stay;  // neither: it stakes again
    V next;  // the step of a bet that stays (the others keep theirs)
};

// The step rule: a running bet that is hit wins; one that lost its last
// stake stops and locks, unless the last stake repeats; any other goes to its
// next stake. `lastCounts` is -1 unless "Повторять последний элемент" keeps
// the last stake; `one` is 1 in every lane.
template <typename V>
static inline BetStep<V> StepBet(V step, V hit, V running, V length, V lastCounts, V one) {
    BetStep<V> b;
    const V following = Add(step, one);
    // step + 1 == length, without the wrap of the largest step.
    const V last = And(Eq(following, length), Gt(length, step));
    b.win = And(running, hit);
    const V missed = AndNot(hit, running);
    b.lost = And(missed, And(last, lastCounts));
    b.stay = AndNot(b.lost, missed);
    b.next = Select(AndNot(last, b.stay), following, step);
    return b;
}

// The candidate test: an idle item that may bet (`ready`), unlocked once the
// spin's hits are counted, whose counter has reached its threshold.
template <typename V>
static inline V Candidate(V ready, V unlocked, V counter, V threshold) {
    return AndNot(Gt(threshold, counter), And(ready, unlocked));
}

// One item's step, as plain words.
static inline BetStep<std::int32_t> StepBet(std::int32_t step, std::int32_t hit, std::int32_t length, bool repeat) {
    return StepBet<std::int32_t>(step, hit != 0 ? -1 : 0, step != -1 ? -1 : 0, length, repeat ? 0 : -1, 1);
}

// The new bets: how many of the candidates start on `free` places (at most
// `free`; with fewer candidates all of them, or none when bets must fill
// every place), the longest absent first where some must stay out. The
// candidates come in index order and are left in the order they start; ties
// keep whatever order std::sort leaves, the same on the same input.
static inline int ChooseStarts(int* candidates, int count, int free, bool alwaysMaxBets, const std::int32_t* absence) {
    if (count > free && count > 1) {
        std::sort(candidates, candidates + count, [&](int a, int b) { return absence[a] > absence[b]; });
    }
    return BetsToStart(count, free, alwaysMaxBets);
}

// A category's money step by step, in the order of a spin: each win's
// payout, the next stakes of the bets that stay as one amount, each new
// bet's first stake, then (custom groups, `sizes` not null) every staked
// group's stake again for each further number it holds. `wonStake(j)` is a
// win's stake as the spin found it, `stake(j)` a staked bet's stake now.
template <typename WonStake, typename Stake>
static inline float AddStepByStep(float score, double chipValue, double payout, const ItemBits& wins,
                                  WonStake&& wonStake, const ItemBits& staying, const int* starts, int starting,
                                  const std::int32_t* sizes, Stake&& stake) {
    float money = score;
    wins.ForEach([&](int j) { money = AddMoney(money, payout * wonStake(j) * chipValue); });
    float nextStakes = 0.0f;
    staying.ForEach([&](int j) { nextStakes = AddMoney(nextStakes, 1.0 * stake(j) * chipValue); });
    money = AddMoney(money, -static_cast<double>(nextStakes));
    for (int i = 0; i < starting; ++i) money = AddMoney(money, -(1.0 * stake(starts[i]) * chipValue));
    if (sizes != nullptr) {
        ItemBits staked = staying;
        for (int i = 0; i < starting; ++i) staked.Set(starts[i]);
        staked.ForEach([&](int j) {
            const double multiple = sizes[j] - 1;
            money = AddMoney(money, -(multiple * stake(j) * chipValue));
        });
    }
    return money;
}

}  // namespace vellantorium::lanes
