#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "internal/settle_state.h"
#include "tracker.h"

#if !defined(VELLANTORIUM_SCALAR) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define VELLANTORIUM_WIDE_COPY 1
#endif

namespace vellantorium {

namespace {

static_assert(kHotCapacity % kHotBlock == 0, "the hot arrays are whole blocks");

#ifdef VELLANTORIUM_WIDE_COPY
// A copy on every spin: thirty-two bytes a load where the wide pass runs.
__attribute__((target("avx"))) void CopyBlocksWide(HotState& to, const HotState& from, std::size_t begin,
                                                   std::size_t end) {
#pragma GCC unroll 4
    for (std::size_t j = begin; j < end; j += kHotBlock) {
        const __m256i absence = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from.absenceCount.data() + j));
        const __m256i step = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from.step.data() + j));
        const __m256i locked = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from.lockedUntilHit.data() + j));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to.absenceCount.data() + j), absence);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to.step.data() + j), step);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to.lockedUntilHit.data() + j), locked);
    }
}
#endif

// The words of the items from `begin` (a block's first) before `end`, and of
// the padding up to the end of their block: undo gives back only the items in
// use. `wide`: the processor runs the wide pass, so it has the wider loads too.
void CopyHotWords(HotState& to, const HotState& from, int begin, int end, [[maybe_unused]] bool wide) {
    const auto stop = static_cast<std::size_t>((end + kHotBlock - 1) / kHotBlock * kHotBlock);
#ifdef VELLANTORIUM_WIDE_COPY
    if (wide) {
        CopyBlocksWide(to, from, static_cast<std::size_t>(begin), stop);
        return;
    }
#endif
    to.CopyFrom(from, static_cast<int>(begin), static_cast<int>(stop));
}

}  // namespace

// The score, the log's position and the hot words of the items in use as they
// stand now, but for the categories of `keptByPass` (a bit each), whose words
// the one-pass settlement keeps as it reads them.
UndoSnapshot& Tracker::BeginSnapshot(std::uint32_t keptByPass) {
    UndoSnapshot& snapshot = undoSnapshots_[static_cast<std::size_t>(s_.snapshotCount % kUndoDepth)];
    const int end = HotOffset(kCustomGroupCategory) + InUse(kCustomGroupCategory);
    // Each run of categories to copy at once.
    std::uint32_t copy = ~keptByPass & ((1u << kCategoryCount) - 1);
    while (copy != 0) {
        const int k = std::countr_zero(copy);
        const int next = k + std::countr_one(copy >> k);
        CopyHotWords(snapshot.items, r_->hot_, HotOffset(k), std::min(HotOffset(next), end), r_->widePass_);
        copy &= ~((1u << next) - 1);
    }
    // The pass keeps only the blocks it reads, up to the last item in use; the
    // words after those come back too should settings add items before undo.
    for (std::uint32_t kept = keptByPass & r_->keptByPass_; kept != 0; kept &= kept - 1) {
        const int k = std::countr_zero(kept);
        const int from = HotOffset(k) + (InUse(k) + kHotBlock - 1) / kHotBlock * kHotBlock;
        if (from < HotOffset(k + 1)) CopyHotWords(snapshot.items, r_->hot_, from, HotOffset(k + 1), r_->widePass_);
    }
    // Blocks are fixed-size; only the layout of custom groups they describe changes.
    snapshot.made = true;
    snapshot.groupCount = s_.categories[kCustomGroupCategory].itemCount;
    snapshot.score = s_.score;
    snapshot.hasLogPosition = log_ != nullptr && log_->IsOpen();
    if (snapshot.hasLogPosition) {
        snapshot.logPosition = log_->GetPosition();
        snapshot.logSession = log_->SessionSerial();
    }
    s_.snapshotCount += 1;
    if (s_.snapshotCount - s_.snapshotFirst > kUndoDepth) s_.snapshotFirst += 1;
    return snapshot;
}

// The lazy counting keeps for undo only what a spin changed. Before any
// command but a spin, the ring's words are made whole again, from the newest
// slot back: the words after each spin are those before the next one (or the
// current ones after the last), and a lazily counted category's words before
// it are those less one, but for the hits, which the list holds.
void Tracker::SealLazyUndo() {
    const HotState* after = &r_->hot_;
    for (int s = s_.snapshotCount - 1; s >= s_.snapshotFirst && s >= 0; --s) {
        const auto slot = static_cast<std::size_t>(s % kUndoDepth);
        LazyUndo& lazy = r_->lazyUndo_[slot];
        HotState& before = undoSnapshots_[slot].items;
        for (std::uint32_t todo = lazy.categories; todo != 0; todo &= todo - 1) {
            const int k = std::countr_zero(todo);
            const int lazyEnd = HotOffset(k) + lazy.words[static_cast<std::size_t>(k)];
            for (int j = HotOffset(k); j < HotOffset(k + 1); ++j) {
                const auto grown = static_cast<std::uint32_t>(j < lazyEnd ? 1 : 0);
                before.absenceCount[j] =
                    static_cast<std::int32_t>(static_cast<std::uint32_t>(after->absenceCount[j]) - grown);
                before.step[j] = after->step[j];
                before.lockedUntilHit[j] = after->lockedUntilHit[j];
            }
        }
        // Last first, so an item a damaged row lists twice gets what it had first.
        for (int c = lazy.count - 1; c >= 0; --c) {
            const LazyChange& change = lazy.changes[static_cast<std::size_t>(c)];
            before.absenceCount[static_cast<std::size_t>(change.index)] = change.absence;
            before.lockedUntilHit[static_cast<std::size_t>(change.index)] = change.locked;
        }
        lazy.categories = 0;
        lazy.count = 0;
        after = &before;
    }
}

void Tracker::RestoreSnapshot() {
    r_->stakesStale_ = true;
    s_.snapshotCount -= 1;
    if (s_.snapshotCount < s_.snapshotFirst) {
        s_.snapshotCount = s_.snapshotFirst;
        return;
    }
    const UndoSnapshot& snapshot = undoSnapshots_[static_cast<std::size_t>(s_.snapshotCount % kUndoDepth)];
    // Groups added or removed since: the item layout no longer matches, so the
    // snapshot is used up without restoring anything.
    if (!snapshot.made || snapshot.groupCount != s_.categories[kCustomGroupCategory].itemCount) return;
    s_.score = snapshot.score;
    if (log_ != nullptr && log_->IsOpen() && snapshot.hasLogPosition && snapshot.logSession == log_->SessionSerial()) {
        log_->TruncateTo(snapshot.logPosition);
    }
    // Only the items in use come back; a slot beyond them keeps what a hit did to it.
    for (int k = 0; k < kCategoryCount; ++k) {
        const std::size_t hot = static_cast<std::size_t>(HotOffset(k));
        const int n = InUse(k);
        std::copy_n(snapshot.items.absenceCount.begin() + hot, n, r_->hot_.absenceCount.begin() + hot);
        std::copy_n(snapshot.items.step.begin() + hot, n, r_->hot_.step.begin() + hot);
        std::copy_n(snapshot.items.lockedUntilHit.begin() + hot, n, r_->hot_.lockedUntilHit.begin() + hot);
    }
    s_.spinCount -= 1;
}

void Tracker::KeepNoUndo() {
    BeginCommand();
    r_->keepUndo_ = false;
    s_.snapshotFirst = s_.snapshotCount;
    s_.undoUnavailable = 1;
    EndCommand();
}

void Tracker::Undo() {
    BeginCommand();
    s_.recentCount = std::max(s_.recentCount - 1, s_.recentFirst);
    RecentNumbersChanged();
    s_.showBets = 1;
    RestoreSnapshot();
    if (s_.snapshotCount == s_.snapshotFirst) {
        if (tone_ != nullptr) tone_->Tone(2000, 100);
        s_.undoUnavailable = 1;
    }
    EndCommand();
}

void Tracker::Restart(std::unique_ptr<RandomSource> random) {
    random_ = std::move(random);
    const std::array<BetCategory, kCategoryCount> categories = s_.categories;
    s_ = TrackerState{};
    s_.categories = categories;
    // A new tracker's report is empty: its categories may go quiet at the first spin.
    report_ = SpinReport{};
    r_->reportWritten_ = 0;
    Reset();
}

void Tracker::Reset() {
    BeginCommand();
    if (log_ != nullptr) log_->EndSession();
    for (int k = 0; k < kCategoryCount; ++k) {
        const int hot = HotOffset(k);
        const int n = InUse(k);
        std::fill_n(r_->hot_.absenceCount.data() + hot, n, 0);
        std::fill_n(r_->hot_.step.data() + hot, n, -1);
        std::fill_n(r_->hot_.lockedUntilHit.data() + hot, n, 0);
    }
    s_.spinCount = 0;
    s_.score = 0.0f;
    s_.recentCount = 0;
    s_.recentFirst = 0;
    s_.snapshotCount = 0;
    s_.snapshotFirst = 0;
    RecentNumbersChanged();
    s_.undoUnavailable = 1;
    s_.showBets = 1;
    EndCommand();
}

}  // namespace vellantorium
