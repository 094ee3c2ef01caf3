#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "hot_words.h"
#include "internal/bet_rules.h"
#include "internal/book_money.h"
#include "internal/count_kernels.h"
#include "internal/settle_state.h"
#include "settle_rules.h"
#include "tracker.h"

namespace vellantorium {

namespace {

// Whether a running bet among the first n (at most eight) is hit.
bool RunningHit(const std::int32_t* hit, const std::int32_t* step, int n) {
#ifdef VELLANTORIUM_SSE2
    const auto load = [](const std::int32_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); };
    const auto lanes = [&](int j) {
        const __m128i hits = _mm_andnot_si128(_mm_cmpeq_epi32(load(step + j), _mm_set1_epi32(-1)), load(hit + j));
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(hits)));
    };
    unsigned bits = lanes(0);
    if (n > kHotLanes) bits |= lanes(kHotLanes) << kHotLanes;
    return (bits & ((1u << n) - 1)) != 0;
#else
    bool won = false;
    for (int j = 0; j < n; ++j) won = won || (hit[j] != 0 && step[j] != -1);
    return won;
#endif
}

// Set bits of a byte: the counts of a few items' bit sets.
constexpr std::array<std::uint8_t, 256> kBitsSet = [] {
    std::array<std::uint8_t, 256> counts{};
    for (int b = 1; b < 256; ++b)
        counts[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(counts[b >> 1] + (b & 1));
    return counts;
}();

}  // namespace

// SettleFew for a category whose stakes CheckStakes checked and whose
// amounts fit what is left of the exact budget: the stakes come from the
// pool, the money is booked in whole chips with one addition, and the
// thresholds are drawn after the loop, still in item order (nothing else draws
// in between). The words are read by their index in the tracker's arrays, which
// leaves the registers to the sums.
template <bool kTakeOffAll, int kCount>
[[gnu::always_inline]] inline void Tracker::SettleFewExact(int k, int items, const std::int32_t* hit,
                                                           CategorySpinReport& report) {
    // Known at compile time for the catalogue's categories of two and three: the loop unrolls.
    const int count = kCount > 0 ? kCount : items;
    const BetCategory& category = s_.categories[k];
    const int hot = HotOffset(k);
    const int end = hot + count;
    hit -= hot;
    const bool repeat = s_.repeatLast != 0;

    // One bit per item; the counts come from the bits at the end, which
    // leaves the registers to the sums.
    unsigned candidates = 0;
    unsigned wonBets = 0;
    unsigned lostBets = 0;
    unsigned staying = 0;
    std::int64_t stakeChips = 0;
    std::int64_t longestSeries = 0;
    std::int64_t wonStakes = 0;
    unsigned bit = 1;
    for (int i = hot; i < end; ++i, bit <<= 1) {
        const std::int32_t h = hit[i];
        const std::int32_t a = (r_->hot_.absenceCount[i] + 1) & ~h;
        const std::int32_t l = r_->hot_.lockedUntilHit[i] & ~h;
        const std::int32_t s = r_->hot_.step[i];
        r_->hot_.absenceCount[i] = a;
        if (s == -1) {
            if (lanes::Candidate<std::int32_t>(-1, l == 0 ? -1 : 0, a, r_->threshold_[i]) != 0) candidates |= bit;
            r_->hot_.lockedUntilHit[i] = kTakeOffAll ? 0 : l;
            continue;
        }
        const lanes::BetStep<std::int32_t> bet = lanes::StepBet(s, h, r_->length_[i], repeat);
        if (bet.win != 0) {
            wonStakes += r_->stakePool_[r_->stakeStart_[i] + s];
            wonBets |= bit;
            r_->hot_.lockedUntilHit[i] = 0;
            r_->series_[i] = 0;
            r_->hot_.step[i] = -1;
        } else if (bet.lost != 0) {
            lostBets |= bit;
            r_->hot_.lockedUntilHit[i] = kTakeOffAll ? 0 : 1;
            r_->series_[i] = 0;
            r_->hot_.step[i] = -1;
        } else if (kTakeOffAll) {
            // Taken off by the win: stopped and locked.
            r_->hot_.lockedUntilHit[i] = 1;
            r_->series_[i] = 0;
            r_->hot_.step[i] = -1;
        } else {
            r_->hot_.lockedUntilHit[i] = l;
            const std::int32_t next = bet.next;
            r_->hot_.step[i] = next;
            stakeChips += r_->stakePool_[r_->stakeStart_[i] + next];
            r_->series_[i] = NextSeries(r_->series_[i]);
            longestSeries = std::max<std::int64_t>(longestSeries, r_->series_[i]);
            staying |= bit;
        }
    }
    for (unsigned draws = (wonBets | lostBets) & static_cast<unsigned>(r_->randomItems_[k].words[0]); draws != 0;
         draws &= draws - 1) {
        DrawThreshold(k, std::countr_zero(draws));
    }
    const int running = kBitsSet[staying];
    const int candidateCount = kBitsSet[candidates];
    const int free = category.maxBets - running;
    // As long as the general list: std::sort is not to read past it.
    std::array<int, kMaxGroups> order;
    int c = 0;
    for (unsigned b = candidates; b != 0; b &= b - 1) order[static_cast<std::size_t>(c++)] = std::countr_zero(b);
    const int starting = lanes::ChooseStarts(order.data(), candidateCount, free, s_.alwaysMaxBets != 0,
                                             r_->hot_.absenceCount.data() + hot);
    if (starting > 0) {
        candidates = 0;
        for (c = 0; c < starting; ++c) candidates |= 1u << order[static_cast<std::size_t>(c)];
        // A started bet only adds to sums, so the order they start in cannot show.
        for (; candidates != 0; candidates &= candidates - 1) {
            const int i = hot + std::countr_zero(candidates);
            r_->hot_.step[i] = 0;
            stakeChips += r_->stakePool_[r_->stakeStart_[i]];
            r_->series_[i] = 1;
        }
        longestSeries = std::max<std::int64_t>(longestSeries, 1);
    }
    const std::int64_t wonChips = category.payout * wonStakes;
    report.stakes = running + std::max(starting, 0);
    report.stakeChips = stakeChips;
    report.wins = kBitsSet[wonBets];
    report.wonChips = wonChips;
    report.longestSeries = longestSeries;

    BookWholeChips(wonChips, stakeChips);

    if (s_.asyncReset != 0 && (wonBets | lostBets) != 0) {
        std::fill_n(r_->hot_.absenceCount.data() + hot, count, 0);
        std::fill_n(r_->hot_.lockedUntilHit.data() + hot, count, 0);
    }
}

// SpinCategory for a category of a few items (fewMask_) on a spin without the zero rule.
void Tracker::SpinFew(int k, int number) {
    const int n = InUse(k);
    const int hot = HotOffset(k);
    const std::int32_t* hit = r_->hitRows_.data() + number * kHotCapacity + hot;
    const int capacity = kCatalogue[k].itemCapacity;
    for (int j = n; j < capacity; ++j) {
        // Slots beyond the ones in use are cleared too, as a hit clears every listed item.
        if (hit[j] != 0) {
            r_->hot_.absenceCount[static_cast<std::size_t>(hot + j)] = 0;
            r_->hot_.lockedUntilHit[static_cast<std::size_t>(hot + j)] = 0;
        }
    }
    // Its stakes are checked and its payout one the whole-chip sums can order (fewMask_).
    if (r_->exactChips_ == SettleState::kBudgetUnknown) r_->exactChips_ = ExactChipBudget(s_.score, s_.chipValue);
    if (r_->exactChips_ >= r_->amountBound_[k]) {
        const bool takeOffAll = s_.categories[k].takeOffAll != 0 && RunningHit(hit, r_->hot_.step.data() + hot, n);
        CategorySpinReport& report = report_.categories[k];
        if (n == 2) {
            takeOffAll ? SettleFewExact<true, 2>(k, n, hit, report) : SettleFewExact<false, 2>(k, n, hit, report);
        } else if (n == 3) {
            takeOffAll ? SettleFewExact<true, 3>(k, n, hit, report) : SettleFewExact<false, 3>(k, n, hit, report);
        } else {
            takeOffAll ? SettleFewExact<true, 0>(k, n, hit, report) : SettleFewExact<false, 0>(k, n, hit, report);
        }
        return;
    }
    if (!r_->keepUndo_) r_->KeepSteps(k);
    Settle(k, RunningHit(hit, r_->hot_.step.data() + hot, n), hit, report_.categories[k]);
    r_->exactChips_ = SettleState::kBudgetUnknown;
}

}  // namespace vellantorium
