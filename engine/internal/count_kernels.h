#pragma once

#include <cstdint>

#include "hot_words.h"
#include "internal/bet_rules.h"

// The counting kernels of the settlement, four items at a time with SSE2:
// only the engine's own sources include this, so no other object sees the
// vector instructions.

namespace vellantorium {

// Every counter before `end` grows by one; groups of four run whole, so past
// the last item in use `end` may reach into padding, never into items.
inline void IncrementCounters(std::int32_t* absence, int end) {
    int j = 0;
#ifdef VELLANTORIUM_SSE2
    const __m128i one = _mm_set1_epi32(1);
    for (; j + kHotLanes <= end; j += kHotLanes) {
        __m128i* p = reinterpret_cast<__m128i*>(absence + j);
        _mm_store_si128(p, _mm_add_epi32(_mm_load_si128(p), one));
    }
#endif
    for (; j < end; ++j) absence[j] += 1;
}

#ifdef VELLANTORIUM_SSE2
// Calls quad(j, inUse, whole) for each group of four from base to stop. Lanes
// past the last item but within `writable` are padding: whole groups of four
// may change them, and their bits are cut off by StoreBlock. Only the last
// group, where it may not be written whole, gets a mask of its lanes in use.
template <typename Quad>
inline void RunQuads(int base, int stop, int writable, Quad&& quad) {
    int j = base;
    const int wholeStop = stop < writable ? stop : writable;
    for (; j < wholeStop; j += kHotLanes) quad(j, _mm_set1_epi32(-1), true);
    if (j < stop) quad(j, _mm_cmplt_epi32(_mm_set_epi32(3, 2, 1, 0), _mm_set1_epi32(stop - j)), false);
}

// The bits of one block of up to 64 items, without those of the padding.
inline void StoreBlock(CountResult& out, int base, int stop, std::uint64_t running, std::uint64_t candidate,
                       std::uint64_t ended, std::uint64_t lost) {
    const std::size_t w = static_cast<std::size_t>(base >> 6);
    const std::uint64_t inUse = stop - base == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (stop - base)) - 1;
    out.running.words[w] = running & inUse;
    out.candidate.words[w] = candidate & inUse;
    out.ended.words[w] = ended & inUse;
    out.lost.words[w] = lost & inUse;
}
#endif

// The counter update followed by the test of every idle item. With
// kTakeOffAll a win takes off every bet as well: all steps become -1, and
// only the running bets that neither won nor lost their last stake stay
// locked. The words are readable up to n rounded up to four; `writable` is
// how far groups of four may be written whole (n rounded down to four, or up
// where the items after n are padding).
template <bool kTakeOffAll>
inline CountResult CountAndTest(const HotView& view, const std::int32_t* hit, int n, [[maybe_unused]] int writable,
                                bool repeat) {
    CountResult out;
    // Copies the compiler can keep in registers: the stores below might otherwise change them.
    const HotView v = view;
#ifdef VELLANTORIUM_SSE2
    const __m128i one = _mm_set1_epi32(1);
    const __m128i none = _mm_set1_epi32(-1);
    const __m128i zero = _mm_setzero_si128();
    const __m128i lastCounts = repeat ? zero : none;  // "Повторять последний элемент" keeps the last stake
    const auto load = [](const std::int32_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); };
    const auto bits = [](__m128i m) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(m))));
    };
    for (int base = 0; base < n; base += 64) {
        std::uint64_t running = 0, candidate = 0, ended = 0, lost = 0;
        const int stop = n - base < 64 ? n : base + 64;
        const auto quad = [&](int j, __m128i inUse, bool whole) {
            const __m128i h = whole ? load(hit + j) : _mm_and_si128(load(hit + j), inUse);
            const __m128i a0 = load(v.absence + j);
            const __m128i l0 = load(v.locked + j);
            const __m128i s0 = load(v.step + j);
            __m128i a1 = _mm_andnot_si128(h, _mm_add_epi32(a0, one));
            if (!whole) a1 = _mm_or_si128(_mm_and_si128(inUse, a1), _mm_andnot_si128(inUse, a0));
            __m128i l1 = _mm_andnot_si128(h, l0);
            __m128i idle = _mm_cmpeq_epi32(s0, none);
            const __m128i run = whole ? _mm_xor_si128(idle, none) : _mm_andnot_si128(idle, inUse);
            if (!whole) idle = _mm_and_si128(idle, inUse);
            const __m128i candidateMask = lanes::Candidate(idle, _mm_cmpeq_epi32(l1, zero), a1, load(v.threshold + j));
            const int shift = j - base;
            running |= bits(run) << shift;
            candidate |= bits(candidateMask) << shift;
            if constexpr (kTakeOffAll) {
                const auto bet = lanes::StepBet(s0, h, run, load(v.length + j), lastCounts, one);
                const __m128i lostMask = bet.lost;
                const __m128i endedMask = _mm_or_si128(bet.win, bet.lost);
                // Still running at the end of the pass: locked; everything else unlocked.
                const __m128i keep = _mm_andnot_si128(endedMask, run);
                __m128i l2 = _mm_and_si128(keep, one);
                // The bets that ended keep their step until their money is worked out.
                __m128i keepStep = endedMask;
                if (!whole) {
                    l2 = _mm_or_si128(_mm_and_si128(inUse, l2), _mm_andnot_si128(inUse, l1));
                    keepStep = _mm_or_si128(keepStep, _mm_xor_si128(inUse, none));
                }
                const __m128i s1 = _mm_or_si128(_mm_andnot_si128(keepStep, none), _mm_and_si128(keepStep, s0));
                _mm_store_si128(reinterpret_cast<__m128i*>(v.step + j), s1);
                l1 = l2;
                ended |= bits(endedMask) << shift;
                lost |= bits(lostMask) << shift;
            }
            _mm_store_si128(reinterpret_cast<__m128i*>(v.absence + j), a1);
            _mm_store_si128(reinterpret_cast<__m128i*>(v.locked + j), l1);
        };
        RunQuads(base, stop, writable, quad);
        StoreBlock(out, base, stop, running, candidate, ended, lost);
    }
#else
    for (int j = 0; j < n; ++j) {
        v.absence[j] = (v.absence[j] + 1) & ~hit[j];
        v.locked[j] &= ~hit[j];
        if (v.step[j] == -1) {
            if (lanes::Candidate<std::int32_t>(-1, v.locked[j] == 0 ? -1 : 0, v.absence[j], v.threshold[j]) != 0) {
                out.candidate.Set(j);
            }
            if constexpr (kTakeOffAll) v.locked[j] = 0;
            continue;
        }
        out.running.Set(j);
        if constexpr (kTakeOffAll) {
            const lanes::BetStep<std::int32_t> bet = lanes::StepBet(v.step[j], hit[j], v.length[j], repeat);
            if (bet.stay == 0) out.ended.Set(j);
            if (bet.lost != 0) out.lost.Set(j);
            v.locked[j] = bet.stay != 0 ? 1 : 0;
            if (bet.stay != 0) v.step[j] = -1;  // the ended ones keep it until their money is worked out
        }
    }
#endif
    return out;
}

// The counter update, the candidate test and the next step of every running
// bet in one pass, for a category whose steps all lie within their
// progressions. A bet that is hit keeps its step until its win is paid and is
// marked ended; one that lost its last stake is stopped and locked and marked
// ended and lost; "Повторять последний элемент" keeps the last stake; every
// other running bet goes to its next step. Bounds as for CountAndTest.
inline CountResult CountAndStep(const HotView& view, const std::int32_t* hit, int n, [[maybe_unused]] int writable,
                                bool repeat) {
    CountResult out;
    const HotView v = view;
#ifdef VELLANTORIUM_SSE2
    const __m128i one = _mm_set1_epi32(1);
    const __m128i none = _mm_set1_epi32(-1);
    const __m128i zero = _mm_setzero_si128();
    const __m128i lastCounts = repeat ? zero : none;
    const auto load = [](const std::int32_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); };
    const auto bits = [](__m128i m) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(m))));
    };
    for (int base = 0; base < n; base += 64) {
        std::uint64_t running = 0, candidate = 0, ended = 0, lost = 0;
        const int stop = n - base < 64 ? n : base + 64;
        const auto quad = [&](int j, __m128i inUse, bool whole) {
            const __m128i h = whole ? load(hit + j) : _mm_and_si128(load(hit + j), inUse);
            const __m128i a0 = load(v.absence + j);
            const __m128i l0 = load(v.locked + j);
            const __m128i s0 = load(v.step + j);
            const __m128i len = load(v.length + j);
            __m128i a1 = _mm_andnot_si128(h, _mm_add_epi32(a0, one));
            __m128i idle = _mm_cmpeq_epi32(s0, none);
            __m128i run = _mm_xor_si128(idle, none);
            if (!whole) {
                a1 = _mm_or_si128(_mm_and_si128(inUse, a1), _mm_andnot_si128(inUse, a0));
                idle = _mm_and_si128(idle, inUse);
                run = _mm_and_si128(run, inUse);
            }
            const auto bet = lanes::StepBet(s0, h, run, len, lastCounts, one);
            const __m128i lostMask = bet.lost;
            const __m128i endedMask = _mm_or_si128(bet.win, bet.lost);
            // A lost bet stops; a win keeps its step until it is paid.
            const __m128i s2 = _mm_or_si128(bet.next, lostMask);
            // The hits unlock, a lost series locks.
            __m128i l1 = _mm_or_si128(_mm_andnot_si128(h, l0), _mm_and_si128(lostMask, one));
            if (!whole) l1 = _mm_or_si128(_mm_and_si128(inUse, l1), _mm_andnot_si128(inUse, l0));
            const __m128i candidateMask = lanes::Candidate(idle, _mm_cmpeq_epi32(l1, zero), a1, load(v.threshold + j));
            const int shift = j - base;
            running |= bits(run) << shift;
            candidate |= bits(candidateMask) << shift;
            ended |= bits(endedMask) << shift;
            lost |= bits(lostMask) << shift;
            _mm_store_si128(reinterpret_cast<__m128i*>(v.absence + j), a1);
            _mm_store_si128(reinterpret_cast<__m128i*>(v.locked + j), l1);
            _mm_store_si128(reinterpret_cast<__m128i*>(v.step + j), s2);
        };
        RunQuads(base, stop, writable, quad);
        StoreBlock(out, base, stop, running, candidate, ended, lost);
    }
#else
    for (int j = 0; j < n; ++j) {
        v.absence[j] = (v.absence[j] + 1) & ~hit[j];
        v.locked[j] &= ~hit[j];
        if (v.step[j] == -1) {
            if (lanes::Candidate<std::int32_t>(-1, v.locked[j] == 0 ? -1 : 0, v.absence[j], v.threshold[j]) != 0) {
                out.candidate.Set(j);
            }
            continue;
        }
        out.running.Set(j);
        const lanes::BetStep<std::int32_t> bet = lanes::StepBet(v.step[j], hit[j], v.length[j], repeat);
        if (bet.win != 0) {
            out.ended.Set(j);
        } else if (bet.lost != 0) {
            out.ended.Set(j);
            out.lost.Set(j);
            v.step[j] = -1;
            v.locked[j] = 1;
        } else {
            v.step[j] = bet.next;
        }
    }
#endif
    return out;
}

}  // namespace vellantorium
