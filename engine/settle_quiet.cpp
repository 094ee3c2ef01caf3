#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "catalogue.h"
#include "internal/bet_rules.h"
#include "internal/settle_state.h"
#include "settle_rules.h"
#include "tracker.h"

namespace vellantorium {

namespace {

// Counters stay this far from wrapping while a category is quiet, so that
// the clock gives them as the spins would.
constexpr std::int32_t kQuietBound = 1 << 29;
constexpr std::uint32_t kQuietSpan = 1u << 29;
// Quiet for fewer spins than this did not pay; after so many such times in a
// row (or tries that could not go quiet) a category waits 2^6 - 1 spins
// before it tries again.
constexpr std::uint32_t kShortQuiet = 4;
constexpr int kMostMisses = 6;

#ifdef VELLANTORIUM_SSE2
constexpr std::array<std::uint8_t, 16> kLaneBits = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
#endif

// The candidates of a quiet category after a spin at clock `now` that hits
// `hit`: the items that may bet, unlocked and not hit, whose counter (the
// clock less that of their last hit) reaches the threshold. A hit item's
// counter is 0, below any threshold of a quiet category. `words`: the items
// in use rounded up to four; the others may not bet.
int QuietCandidates(const SettleState& st, int hot, int words, std::uint32_t now, const std::int32_t* hit) {
    int count = 0;
    int j = hot;
#ifdef VELLANTORIUM_SSE2
    const auto load = [](const void* p) { return _mm_load_si128(static_cast<const __m128i*>(p)); };
    const __m128i clock = _mm_set1_epi32(static_cast<int>(now));
    const __m128i zero = _mm_setzero_si128();
    for (; j < hot + words; j += kHotLanes) {
        const __m128i counter = _mm_sub_epi32(clock, load(st.hitAt_.data() + j));
        const __m128i ready = _mm_andnot_si128(load(hit + j), load(st.eligible_.data() + j));
        const __m128i unlocked = _mm_cmpeq_epi32(load(st.hot_.lockedUntilHit.data() + j), zero);
        const __m128i candidate = lanes::Candidate(ready, unlocked, counter, load(st.threshold_.data() + j));
        count += kLaneBits[static_cast<std::size_t>(_mm_movemask_ps(_mm_castsi128_ps(candidate)))];
    }
#endif
    for (; j < hot + words; ++j) {
        const auto counter = static_cast<std::int32_t>(now - st.hitAt_[static_cast<std::size_t>(j)]);
        const std::int32_t ready = ~hit[j] & st.eligible_[static_cast<std::size_t>(j)];
        const std::int32_t unlocked = st.hot_.lockedUntilHit[static_cast<std::size_t>(j)] == 0 ? -1 : 0;
        count += lanes::Candidate(ready, unlocked, counter, st.threshold_[static_cast<std::size_t>(j)]) & 1;
    }
    return count;
}

}  // namespace

// A category that could not go quiet, or started bets soon after, waits
// longer each time before it tries again.
void Tracker::QuietMissed(std::size_t category) {
    r_->quietMisses_[category] = std::min(r_->quietMisses_[category] + 1, kMostMisses);
    r_->quietWait_[category] = (1 << r_->quietMisses_[category]) - 1;
}

// Goes quiet if the category has no bet running, counters far from wrapping
// and a threshold of at least one wherever an item may bet.
bool Tracker::StartQuiet(int k) {
    const int hot = HotOffset(k);
    const int n = InUse(k);
    const std::int32_t* step = r_->hot_.step.data() + hot;
    const std::int32_t* absence = r_->hot_.absenceCount.data() + hot;
    const std::int32_t* threshold = r_->threshold_.data() + hot;
    const std::int32_t* eligible = r_->eligible_.data() + hot;
    const std::int32_t* locked = r_->hot_.lockedUntilHit.data() + hot;
    int unlocked = 0;
    for (int j = 0; j < n; ++j) {
        if (step[j] != -1 || absence[j] < -kQuietBound || absence[j] > kQuietBound) return false;
        if (eligible[j] != 0 && threshold[j] < 1) return false;
        unlocked += eligible[j] != 0 && locked[j] == 0 ? 1 : 0;
    }
    StartLazyCounts(1u << k);
    const auto at = static_cast<std::size_t>(k);
    r_->quietInUse_[at] = n;
    r_->quietUnlocked_[at] = unlocked;
    r_->quietSince_[at] = r_->lazyClock_;
    r_->quiet_ |= 1u << k;
    return true;
}

// Which categories are quiet for this spin, of those that may be (on, and
// without a bet staked by the last spin, in a table without undo): the others
// stop being quiet, new ones start where they can, and a quiet category that
// would start bets this spin (or has been quiet too long) stops, its counters
// written out as they stand, and is settled as any other. The spin itself
// counts the quiet ones with the categories that are off.
std::uint32_t Tracker::BeginQuiet(std::uint32_t allowed, int number) {
    std::uint32_t ending = r_->quiet_ & ~allowed;
    for (std::uint32_t todo = r_->quiet_ & allowed; todo != 0; todo &= todo - 1) {
        const int k = std::countr_zero(todo);
        if (InUse(k) != r_->quietInUse_[static_cast<std::size_t>(k)]) ending |= 1u << k;
    }
    if (ending != 0) EndLazyCounts(ending);
    for (std::uint32_t todo = allowed & ~r_->quiet_; todo != 0; todo &= todo - 1) {
        const int k = std::countr_zero(todo);
        const auto at = static_cast<std::size_t>(k);
        if (r_->quietWait_[at] > 0) {
            r_->quietWait_[at] -= 1;
        } else if (!StartQuiet(k)) {
            QuietMissed(at);
        }
    }
    if (r_->quiet_ == 0) return 0;
    RefreshRunHits();
    const std::uint32_t now = r_->lazyClock_ + 1;
    const std::int32_t* hit = r_->hitRows_.data() + number * kHotCapacity;
    const std::int16_t* run = r_->runHits_.data() + number * kRowEntriesPerNumber;
    const std::uint8_t* begin = r_->runBegin_.data() + number * (kCategoryCount + 1);
    const bool fillEveryPlace = s_.alwaysMaxBets != 0;
    std::uint32_t starting = 0;
    for (std::uint32_t todo = r_->quiet_; todo != 0; todo &= todo - 1) {
        const int k = std::countr_zero(todo);
        const auto at = static_cast<std::size_t>(k);
        const int maxBets = s_.categories[at].maxBets;  // no bet runs: every place is free
        // The items the spin hits in use may bet and are unlocked after it,
        // but they are no candidates: at most the rest of those are.
        const int end = HotOffset(k) + r_->quietInUse_[at];
        int hits = 0;
        int unlocking = 0;
        for (int e = begin[k]; e < begin[k + 1]; ++e) {
            const int i = run[e];
            if (i >= end) continue;
            hits += 1;
            unlocking += r_->hot_.lockedUntilHit[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
        }
        const int unlocked = r_->quietUnlocked_[at] + unlocking;
        bool starts = BetsToStart(unlocked - hits, maxBets, fillEveryPlace) > 0;
        if (starts) {
            const int words = (r_->quietInUse_[at] + kHotLanes - 1) / kHotLanes * kHotLanes;
            starts = BetsToStart(QuietCandidates(*r_, HotOffset(k), words, now, hit), maxBets, fillEveryPlace) > 0;
        }
        if (starts || now - r_->quietSince_[at] >= kQuietSpan) {
            starting |= 1u << k;
            if (now - r_->quietSince_[at] < kShortQuiet) {
                QuietMissed(at);
            } else {
                r_->quietMisses_[at] = 0;
            }
        } else {
            r_->quietUnlocked_[at] = unlocked;
        }
    }
    if (starting != 0) EndLazyCounts(starting);
    return r_->quiet_;
}

}  // namespace vellantorium
