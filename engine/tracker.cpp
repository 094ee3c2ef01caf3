#include "tracker.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "catalogue.h"
#include "internal/book_money.h"
#include "internal/count_kernels.h"
#include "internal/settle_state.h"
#include "random.h"
#include "rounding.h"
#include "settle_pass.h"
#include "settle_rules.h"

namespace vellantorium {

namespace {

constexpr int kGroups = kCustomGroupCategory;

Progression EvenChanceProgression() {
    Progression p{3, 4, {}};
    p.steps[0] = 1;
    p.steps[1] = 2;
    p.steps[2] = 4;
    p.steps[3] = -1;
    return p;
}

}  // namespace

Tracker::~Tracker() = default;

void Tracker::SetSeries(int category, int item, std::int32_t spins) {
    r_->series_[static_cast<std::size_t>(HotOffset(category) + item)] = spins;
}

void Tracker::UseSettlement(bool checked, bool wide) {
    r_->checkedSettle_ = checked;
    r_->widePass_ = wide && WidePassAvailable();
}

Tracker::Tracker() : Tracker(std::make_unique<CrtRandom>(ClockSeed())) {}

Tracker::Tracker(std::unique_ptr<RandomSource> random)
    : random_(std::move(random)), r_(std::make_unique<SettleState>()) {
    r_->widePass_ = WidePassAvailable();
    for (int k = 0; k < kCategoryCount; ++k) {
        BetCategory& c = s_.categories[k];
        c = BetCategory{};
        c.index = k;
        c.enabled = 0;
        c.takeOffAll = 1;
        c.resetOnZero = 1;
        c.soundSignal = 1;
        c.maxBets = 1;
        c.itemCount = k == kGroups ? 0 : kCatalogue[k].itemCapacity;
        c.payout = kCatalogue[k].payout;
        c.membershipWidth = kCatalogue[k].membershipWidth;
    }
    for (int k = 0; k < kCategoryCount; ++k) {
        std::span<BetItem> items = MutableItems(k);
        // Group slots get their index and category from the settings.
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            items[i] = k != kGroups ? StartItem(i, k) : StartItem(0, 0);
    }
    recentText_.reserve(32);  // six numbers never need more: no allocation when it is made
    for (int k = 0; k < kCategoryCount; ++k) {
        std::span<std::int32_t> block(membership_.data() + MembershipOffset(k),
                                      static_cast<std::size_t>(kNumberCount * kCatalogue[k].membershipWidth));
        if (k == kGroups) {
            for (int n = 0; n < kNumberCount; ++n) block[static_cast<std::size_t>(n * kGroupRowWidth) + 1] = -1;
        } else {
            FillMembership(k, block);
        }
        ComputeItemSizes(k);
    }
    for (int k = 0; k <= static_cast<int>(Category::Halves); ++k) {
        s_.categories[k].enabled = 1;
        for (BetItem& item : MutableItems(k)) {
            item.threshold = item.threshold1 = item.threshold2 = 2;
            item.progression = EvenChanceProgression();
        }
    }
    ReadItems();
}

std::span<BetItem> Tracker::MutableItems(int category) {
    WriteItems();
    return {items_.data() + ItemOffset(category), static_cast<std::size_t>(kCatalogue[category].itemCapacity)};
}

std::span<const BetItem> Tracker::Items(int category) const {
    WriteItems();
    return {items_.data() + ItemOffset(category), static_cast<std::size_t>(kCatalogue[category].itemCapacity)};
}

void Tracker::WriteItems() const {
    if (!itemsStale_) return;
    itemsStale_ = false;
    FoldNumbers(r_->lazy_);
    for (int k = 0; k < kCategoryCount; ++k) {
        BetItem* item = items_.data() + ItemOffset(k);
        const int hot = HotOffset(k);
        for (int j = 0; j < kCatalogue[k].itemCapacity; ++j, ++item) {
            item->absenceCount = (r_->lazy_ >> k & 1u) != 0 && j < r_->lazyWords_[static_cast<std::size_t>(k)]
                                     ? static_cast<std::int32_t>(r_->lazyClock_ - r_->hitAt_[hot + j])
                                     : r_->hot_.absenceCount[hot + j];
            item->step = r_->hot_.step[hot + j];
            item->lockedUntilHit = r_->hot_.lockedUntilHit[hot + j];
            item->threshold = r_->threshold_[hot + j];
        }
    }
}

void Tracker::ReadItems() {
    r_->stakesStale_ = true;
    r_->lazy_ = 0;  // the items' counters are whole
    for (int k = 0; k < kCategoryCount; ++k) {
        const BetItem* item = items_.data() + ItemOffset(k);
        const int hot = HotOffset(k);
        for (int j = 0; j < kCatalogue[k].itemCapacity; ++j, ++item) {
            r_->hot_.absenceCount[hot + j] = item->absenceCount;
            r_->hot_.step[hot + j] = item->step;
            r_->hot_.lockedUntilHit[hot + j] = item->lockedUntilHit;
            r_->threshold_[hot + j] = item->threshold;
            r_->length_[hot + j] = item->progression.length;
        }
    }
}

void Tracker::MarkCategoriesEdited() {
    r_->stakesStale_ = true;
}

void Tracker::MarkItemsEdited() {
    WriteItems();
    itemsEdited_ = true;
}

void Tracker::BeginCommand(bool spin) {
    // Anything but a spin may change the words: the lazy counting stops, and
    // the undo ring is made whole while the words are still the last spin's.
    if (!spin || itemsEdited_) {
        EndLazyCounts(r_->lazy_);
        SealLazyUndo();
    }
    if (itemsEdited_) ReadItems();
}

void Tracker::EndCommand() {
    itemsStale_ = true;
    if (itemsEdited_) WriteItems();
}

void Tracker::BeginItemCommand() {
    BeginCommand();
    WriteItems();
}

void Tracker::EndItemCommand() {
    ReadItems();
    EndCommand();
}

std::span<const std::int32_t> Tracker::MembershipRow(int category, int number) const {
    const int width = kCatalogue[category].membershipWidth;
    return {membership_.data() + MembershipOffset(category) + number * width, static_cast<std::size_t>(width)};
}

std::span<const std::int32_t> Tracker::SortMembershipRow(int category, int number) {
    const int width = kCatalogue[category].membershipWidth;
    const std::span<std::int32_t> row(membership_.data() + MembershipOffset(category) + number * width,
                                      static_cast<std::size_t>(width));
    const int count = RowEntryCount(row);
    if (count > 1) std::sort(row.begin() + 1, row.begin() + 1 + count);
    return row;
}

void Tracker::SetGroupMembership(std::span<const std::int32_t> table) {
    std::int32_t* block = membership_.data() + MembershipOffset(kGroups);
    const std::size_t words = std::min<std::size_t>(table.size(), kNumberCount * kGroupRowWidth);
    // The same table again (a simulated table dealt anew): nothing made from it changes.
    if (std::equal(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(words), block)) return;
    std::copy_n(table.begin(), words, block);
    ComputeItemSizes(kGroups);
}

void Tracker::ComputeItemSizes(int category) {
    r_->stakesStale_ = true;
    std::int32_t* sizes = r_->itemSizes_.data() + HotOffset(category);
    const int capacity = kCatalogue[category].itemCapacity;
    std::fill_n(sizes, capacity, 0);
    std::array<bool, kMaxGroups> seen{};
    for (int n = 0; n < kNumberCount; ++n) {
        std::span<const std::int32_t> row = MembershipRow(category, n);
        seen.fill(false);
        const int count = RowEntryCount(row);
        for (int e = 1; e <= count; ++e) {
            const int item = row[e];
            // A row counts once for an item, however often a damaged table lists it.
            if (item >= 0 && item < capacity && !seen[item]) {
                seen[item] = true;
                ++sizes[item];
            }
        }
    }
    for (int n = 0; n < kNumberCount; ++n) {
        std::int32_t* hits = r_->hitRows_.data() + n * kHotCapacity + HotOffset(category);
        std::fill_n(hits, capacity, 0);
        std::span<const std::int32_t> row = MembershipRow(category, n);
        const int count = RowEntryCount(row);
        for (int e = 1; e <= count; ++e) {
            if (row[e] >= 0 && row[e] < capacity) hits[row[e]] = -1;
        }
    }
    r_->runHitsStale_ = true;
    if (kHitListOffsets[category + 1] > kHitListOffsets[category]) {
        for (int n = 0; n < kNumberCount; ++n) {
            std::int16_t* list = r_->hitLists_.data() + n * kHitListStride + kHitListOffsets[category];
            std::fill(list, r_->hitLists_.data() + n * kHitListStride + kHitListOffsets[category + 1], kNoHit);
            std::span<const std::int32_t> row = MembershipRow(category, n);
            const int count = RowEntryCount(row);
            int listed = 0;
            // Each item once, however often a damaged table lists it.
            for (int e = 1; e <= count; ++e) {
                if (row[e] >= 0 && row[e] < capacity && std::find(list, list + listed, row[e]) == list + listed) {
                    list[listed++] = static_cast<std::int16_t>(row[e]);
                }
            }
            r_->hitListCounts_[static_cast<std::size_t>(n * kCategoryCount + category)] =
                static_cast<std::uint8_t>(listed);
        }
    }
    if (category == kGroups) {
        r_->covers_ = ItemBits{};
        for (int j = 0; j < capacity; ++j) {
            if (sizes[j] >= 1) r_->covers_.Set(j);
            r_->covered_[static_cast<std::size_t>(j)] = sizes[j] >= 1 ? -1 : 0;
        }
    }
}

float Tracker::StakeOf(const BetItem& item) {
    return StakeAt(item.progression, item.step);
}

int Tracker::GroupSize(int category, int item) const {
    if (item < 0 || item >= kCatalogue[category].itemCapacity) return 0;
    return r_->itemSizes_[HotOffset(category) + item];
}

void Tracker::RebuildRecentText() const {
    // Each number with its comma, ready to copy.
    static constexpr std::array<std::array<char, 4>, kNumberCount> kTexts = [] {
        std::array<std::array<char, 4>, kNumberCount> texts{};
        for (int n = 0; n < kNumberCount; ++n) {
            int length = 0;
            if (n >= 10) texts[n][length++] = static_cast<char>('0' + n / 10);
            texts[n][length++] = static_cast<char>('0' + n % 10);
            texts[n][length++] = ',';
            texts[n][3] = static_cast<char>(length);
        }
        return texts;
    }();
    // The ring twice over: its numbers from the oldest on, without a wrap.
    std::array<std::int32_t, 12> ring;
    std::memcpy(ring.data(), s_.recentNumbers.data(), sizeof s_.recentNumbers);
    std::memcpy(ring.data() + 6, s_.recentNumbers.data(), sizeof s_.recentNumbers);
    const int oldest = std::max(s_.recentFirst, s_.recentCount - 6);
    const std::int32_t* number = ring.data() + oldest % 6;
    char text[6 * 4];
    std::size_t length = 0;
    for (int i = oldest; i < s_.recentCount; ++i) {
        const std::array<char, 4>& token = kTexts[static_cast<std::size_t>(*number++)];  // 0 to 36
        std::memcpy(text + length, token.data(), 4);
        length += static_cast<std::size_t>(token[3]);
    }
    if (length > 0) --length;
    // Resized, then written over: cheaper than assigning.
    recentText_.resize(length);
    std::memcpy(recentText_.data(), text, length);
    recentTextStale_ = false;
}

const SpinReport& Tracker::EnterNumber(int number) {
    const bool valid = number >= 0 && number < kNumberCount;
    if (valid) {
        BeginCommand(true);
        if (r_->stakesStale_) {
            // The tables a quiet category was counted against may change.
            EndLazyCounts(r_->quiet_);
            CheckStakes();
        }
    }
    // The categories the checked pass takes (it keeps their words for undo
    // as it reads them), those that only count, and the quiet ones, a bit each.
    std::uint32_t passed = 0;
    std::uint32_t counting = 0;
    std::uint32_t quiet = 0;
    std::uint32_t few = 0;
    if (valid && r_->checkedSettle_) {
        // A category that is off only counts, but for the zero rule; these
        // are counted lazily, and so are the quiet ones. The zero rule changes
        // nothing where no bet runs and nothing is locked.
        const bool monitor = s_.monitorMode != 0;
        const std::uint32_t zeroRule = !monitor && number == 0 ? r_->resetMask_ : 0;
        const std::uint32_t zero = zeroRule & ~(r_->lazy_ & r_->lazyClear_);
        const std::uint32_t on = ~r_->offMask_ & ((1u << kCategoryCount) - 1);
        counting = r_->offMask_ & ~zero;
        if (!r_->keepUndo_ && !monitor) {
            // Read before the report is cleared: only a category that staked nothing may be quiet.
            for (std::uint32_t todo = on & ~zero; todo != 0; todo &= todo - 1) {
                const int k = std::countr_zero(todo);
                if (report_.categories[static_cast<std::size_t>(k)].stakes == 0) quiet |= 1u << k;
            }
        }
        if ((quiet | r_->quiet_) != 0) quiet = BeginQuiet(quiet, number);
        // The routes that apply no zero rule: the one-pass settlement and the few items' loop.
        if (!monitor) {
            if (r_->widePass_) passed = on & ~quiet & ~zeroRule & r_->passMask_;
            few = on & ~zeroRule & r_->fewMask_;
        }
    }
    // Only the categories that did more than count last time hold figures.
    if (r_->reportWritten_ == (1u << kCategoryCount) - 1) {
        report_ = SpinReport{};
    } else {
        for (std::uint32_t todo = r_->reportWritten_; todo != 0; todo &= todo - 1) {
            report_.categories[static_cast<std::size_t>(std::countr_zero(todo))] = CategorySpinReport{};
        }
        report_.stakeChips = report_.wonChips = report_.halfBackChips = 0;
    }
    r_->reportWritten_ = 0;
    if (!valid) return report_;
    if (log_ != nullptr) log_->BeginSession();
    s_.recentNumbers[static_cast<std::uint32_t>(s_.recentCount) % 6u] = number;
    s_.recentCount += 1;
    if (s_.recentCount - s_.recentFirst > 6) s_.recentFirst += 1;
    RecentNumbersChanged();
    s_.spinCount += 1;
    r_->keptByPass_ = passed;
    // Every category counted lazily that counts no more this spin has its counters written out.
    if ((r_->lazy_ & ~(counting | quiet)) != 0) EndLazyCounts(r_->lazy_ & ~(counting | quiet));
    if (const std::uint32_t starting = counting & ~r_->lazy_; starting != 0) {
        StartLazyCounts(starting);
        // Without undo, nothing needs to know which items each spin hit.
        if (!r_->keepUndo_) {
            for (std::uint32_t todo = starting; todo != 0; todo &= todo - 1) {
                r_->numberSince_[static_cast<std::size_t>(std::countr_zero(todo))] = r_->numberClock_;
            }
            r_->byNumber_ |= starting;
        }
    }
    // No category's items change before its own turn, so the words as they
    // stand now are the ones each had just before it changed; the pass keeps
    // those of its categories itself, and the lazy counting what it changes.
    const int undoSlot = r_->keepUndo_ ? s_.snapshotCount % kUndoDepth : 0;
    if (r_->keepUndo_) {
        r_->spinStart_ = &BeginSnapshot(passed | counting).items;
    } else {
        // Without the ring a route that reads the words a spin found copies
        // its category's there at its turn.
        r_->spinStart_ = &r_->spinScratch_;
    }
    if (log_ != nullptr && log_->IsOpen()) log_->WriteSpin(number);
    if (number == 0 && s_.laPartage != 0 && s_.monitorMode == 0) ReturnHalfStakes();
    r_->exactChips_ = SettleState::kBudgetUnknown;
    // A quiet category counts as one that is off; only a table without undo has them.
    if ((counting | quiet) != 0) {
        r_->keepUndo_ ? CountLazily<true>(counting, number, undoSlot)
                      : CountLazily<false>(counting | quiet, number, undoSlot);
    } else {
        r_->lazyUndo_[static_cast<std::size_t>(undoSlot)].categories = 0;
        r_->lazyUndo_[static_cast<std::size_t>(undoSlot)].count = 0;
    }
    // The categories that do more than count, in order.
    r_->reportWritten_ = ~(counting | quiet) & ((1u << kCategoryCount) - 1);
    for (std::uint32_t todo = r_->reportWritten_; todo != 0;) {
        const int k = std::countr_zero(todo);
        todo &= todo - 1;
        if ((passed >> k & 1u) != 0) {
            const int end = k + std::countr_one(passed >> k);
            SpinChecked(k, end, number);
            todo &= ~0u << end;
            continue;
        }
        if ((few >> k & 1u) != 0) {
            SpinFew(k, number);
            continue;
        }
        SpinCategory(k, number);
    }
    for (std::uint32_t todo = r_->reportWritten_; todo != 0; todo &= todo - 1) {
        const CategorySpinReport& did = report_.categories[static_cast<std::size_t>(std::countr_zero(todo))];
        report_.stakeChips += did.stakeChips;
        report_.wonChips += did.wonChips;
        report_.halfBackChips += did.halfBackChips;
    }
    s_.showBets = 1;
    s_.undoUnavailable = r_->keepUndo_ ? 0 : 1;
    EndCommand();
    return report_;
}

void Tracker::StartLazyCounts(std::uint32_t categories) {
    for (std::uint32_t todo = categories; todo != 0; todo &= todo - 1) {
        const int k = std::countr_zero(todo);
        r_->lazyWords_[static_cast<std::size_t>(k)] = LazyWords(k);
        if (InUse(k) == kCatalogue[k].itemCapacity) {
            r_->lazyWhole_ |= 1u << k;
        } else {
            r_->lazyWhole_ &= ~(1u << k);
        }
        for (int j = HotOffset(k); j < HotOffset(k) + LazyWords(k); ++j) {
            r_->hitAt_[j] = r_->lazyClock_ - static_cast<std::uint32_t>(r_->hot_.absenceCount[j]);
        }
        bool clear = true;
        for (int j = HotOffset(k); j < HotOffset(k) + InUse(k); ++j) {
            clear = clear && r_->hot_.step[j] == -1 && r_->hot_.lockedUntilHit[j] == 0;
        }
        if (clear) {
            r_->lazyClear_ |= 1u << k;
        } else {
            r_->lazyClear_ &= ~(1u << k);
        }
    }
    r_->lazy_ |= categories;
}

// Const, so that a reader may have the counters worked out; the words are the
// same either way.
void Tracker::EndLazyCounts(std::uint32_t categories) const {
    categories &= r_->lazy_;
    FoldNumbers(categories);
    r_->byNumber_ &= ~categories;
    for (std::uint32_t todo = categories; todo != 0; todo &= todo - 1) {
        const int k = std::countr_zero(todo);
        for (int j = HotOffset(k); j < HotOffset(k) + r_->lazyWords_[static_cast<std::size_t>(k)]; ++j) {
            r_->hot_.absenceCount[j] = static_cast<std::int32_t>(r_->lazyClock_ - r_->hitAt_[j]);
        }
    }
    r_->lazy_ &= ~categories;
    r_->quiet_ &= ~categories;
}

void Tracker::FoldNumbers(std::uint32_t categories) const {
    categories &= r_->byNumber_;
    if (categories == 0) return;
    RefreshRunHits();
    const std::uint64_t now = r_->numberClock_;
    for (std::uint32_t todo = categories; todo != 0; todo &= todo - 1) {
        const int k = std::countr_zero(todo);
        const auto at = static_cast<std::size_t>(k);
        const std::uint64_t since = r_->numberSince_[at];
        if (since == now) continue;
        // Each item's last hit since then, the latest of its numbers'.
        std::uint64_t* last = r_->foldScratch_.data();
        std::fill(last + HotOffset(k), last + HotOffset(k + 1), 0);
        for (int n = 0; n < kNumberCount; ++n) {
            const std::uint64_t seen = r_->lastSeen_[static_cast<std::size_t>(n)];
            if (seen <= since) continue;
            const std::int16_t* run = r_->runHits_.data() + n * kRowEntriesPerNumber;
            const std::uint8_t* begin = r_->runBegin_.data() + n * (kCategoryCount + 1);
            for (int e = begin[k]; e < begin[k + 1]; ++e) last[run[e]] = std::max(last[run[e]], seen);
        }
        const int lazyEnd = HotOffset(k) + r_->lazyWords_[at];
        for (int i = HotOffset(k); i < HotOffset(k + 1); ++i) {
            if (last[i] == 0) continue;
            r_->hot_.lockedUntilHit[i] = 0;
            if (i < lazyEnd) {
                // The lazy clock is the number clock's low word.
                r_->hitAt_[i] = static_cast<std::uint32_t>(last[i]);
            } else {
                r_->hot_.absenceCount[i] = 0;  // not in use: cleared as it stands
            }
        }
        r_->numberSince_[at] = now;
    }
}

void Tracker::RefreshRunHits() const {
    if (!r_->runHitsStale_) return;
    r_->runHitsStale_ = false;
    for (int n = 0; n < kNumberCount; ++n) {
        std::int16_t* run = r_->runHits_.data() + n * kRowEntriesPerNumber;
        std::uint8_t* begin = r_->runBegin_.data() + n * (kCategoryCount + 1);
        int at = 0;
        for (int k = 0; k < kCategoryCount; ++k) {
            begin[k] = static_cast<std::uint8_t>(at);
            const std::span<const std::int32_t> row = MembershipRow(k, n);
            const int count = RowEntryCount(row);
            const int capacity = kCatalogue[k].itemCapacity;
            // Each item once, however often a damaged table lists it.
            for (int e = 1; e <= count; ++e) {
                if (row[e] < 0 || row[e] >= capacity) continue;
                const auto item = static_cast<std::int16_t>(HotOffset(k) + row[e]);
                if (std::find(run + begin[k], run + at, item) == run + at) run[at++] = item;
            }
        }
        begin[kCategoryCount] = static_cast<std::uint8_t>(at);
    }
}

// What SpinCategory does to categories that only count: every counter of an
// item in use grows (the clock moves), then the hits clear theirs and their
// locks; an item not in use that is hit is cleared as it stands. What they
// were goes to the spin's slot of the undo ring.
template <bool kKeepUndo>
void Tracker::CountLazily(std::uint32_t categories, int number, int undoSlot) {
    LazyUndo& undo = r_->lazyUndo_[static_cast<std::size_t>(undoSlot)];
    if (kKeepUndo) {
        undo.categories = categories;
        for (std::uint32_t todo = categories; todo != 0; todo &= todo - 1) {
            const auto k = static_cast<std::size_t>(std::countr_zero(todo));
            undo.words[k] = static_cast<std::int16_t>(r_->lazyWords_[k]);
        }
    }
    const std::uint32_t before = r_->lazyClock_;
    const std::uint32_t now = before + 1;
    r_->lazyClock_ = now;
    r_->numberClock_ += 1;
    if ((categories & r_->byNumber_) != 0) {
        r_->lastSeen_[static_cast<std::size_t>(number)] = r_->numberClock_;
        categories &= ~r_->byNumber_;
        if (categories == 0) return;
    }
    RefreshRunHits();
    // Locals, so that no store to the words makes the compiler read these again.
    std::uint32_t* hitAt = r_->hitAt_.data();
    std::int32_t* absence = r_->hot_.absenceCount.data();
    std::int32_t* locked = r_->hot_.lockedUntilHit.data();
    LazyChange* change = undo.changes.data();
    const std::int16_t* run = r_->runHits_.data() + number * kRowEntriesPerNumber;
    const std::uint8_t* begin = r_->runBegin_.data() + number * (kCategoryCount + 1);
    // Each run of categories whose items are all in use: every hit counts lazily.
    for (std::uint32_t whole = categories & r_->lazyWhole_; whole != 0;) {
        const int k = std::countr_zero(whole);
        const int end = k + std::countr_one(whole >> k);
        for (int e = begin[k]; e < begin[end]; ++e) {
            const int i = run[e];
            if (kKeepUndo) *change++ = {i, static_cast<std::int32_t>(before - hitAt[i]), locked[i]};
            hitAt[i] = now;
            locked[i] = 0;
        }
        whole &= ~0u << end;  // end is at most the number of categories
    }
    // The others one by one: an item not in use that is hit is cleared as it stands.
    for (std::uint32_t todo = categories & ~r_->lazyWhole_; todo != 0; todo &= todo - 1) {
        const int k = std::countr_zero(todo);
        const int lazyEnd = HotOffset(k) + r_->lazyWords_[static_cast<std::size_t>(k)];
        for (int e = begin[k]; e < begin[k + 1]; ++e) {
            const int i = run[e];
            if (i < lazyEnd) {
                if (kKeepUndo) *change++ = {i, static_cast<std::int32_t>(before - hitAt[i]), locked[i]};
                hitAt[i] = now;
            } else {
                if (kKeepUndo) *change++ = {i, absence[i], locked[i]};
                absence[i] = 0;
            }
            locked[i] = 0;
        }
    }
    if (kKeepUndo) undo.count = static_cast<int>(change - undo.changes.data());
}

// Zero rule, counters and settlement of one category for a spin.
void Tracker::SpinCategory(int k, int number) {
    if (!r_->keepUndo_) r_->KeepSteps(k);
    const BetCategory& category = s_.categories[k];
    std::span<const std::int32_t> row = MembershipRow(k, number);
    std::span<const std::int32_t> entries = row.subspan(1, static_cast<std::size_t>(RowEntryCount(row)));
    const int n = InUse(k);
    const int capacity = kCatalogue[k].itemCapacity;
    const int hot = HotOffset(k);
    std::int32_t* absence = r_->hot_.absenceCount.data() + hot;
    std::int32_t* step = r_->hot_.step.data() + hot;
    std::int32_t* locked = r_->hot_.lockedUntilHit.data() + hot;

    if (s_.monitorMode == 0 && category.resetOnZero != 0 && number == 0) {
        if (category.enabled != 0) {
            std::int32_t* series = r_->series_.data() + hot;
            for (int j = 0; j < n; ++j) {
                if (step[j] != -1) series[j] = 0;
            }
        }
        LockRunningBets(k);
        StopAllBets(k);
    }
    if (category.enabled == 0 || s_.monitorMode != 0) {
        // Only the counters move: every one grows, then the hits clear theirs.
        IncrementCounters(absence, n == capacity ? (n + kHotLanes - 1) / kHotLanes * kHotLanes : n);
        for (std::int32_t entry : entries) {
            if (entry < 0 || entry >= capacity) continue;
            // Slots beyond the ones in use are cleared too, as a hit clears every listed item.
            absence[entry] = 0;
            locked[entry] = 0;
        }
        if (category.enabled != 0) {
            const std::int32_t* threshold = r_->threshold_.data() + hot;
            for (int j = 0; j < n; ++j) step[j] = absence[j] >= threshold[j] ? 0 : -1;
        }
        return;
    }
    const std::int32_t* hit = r_->hitRows_.data() + number * kHotCapacity + hot;
    // A running bet that is hit wins; the hit list is short, so this is known
    // before the settlement.
    bool won = false;
    for (std::int32_t entry : entries) {
        if (entry < 0 || entry >= kMaxGroups) continue;
        if (entry < n) {
            if (step[entry] != -1) won = true;
        } else if (entry < capacity) {
            absence[entry] = 0;
            locked[entry] = 0;
        }
    }
    // A damaged payout would give amounts of no chips or negative ones, which
    // the whole-chip sums cannot order. A category of a few items costs less
    // item by item.
    if (SettlesChecked(k)) {
        SettleChecked(k, won, hit, report_.categories[k]);
    } else {
        Settle(k, won, hit, report_.categories[k]);
        r_->exactChips_ = SettleState::kBudgetUnknown;
    }
}

// Settles a category's bets. The counters are updated first:
// settling an item reads only its own counter, so this equals counting each
// item just before it is settled; the running groups are then charged for
// their other numbers too. The items are visited in index order through bit
// sets of the running ones and the candidates, so idle items cost nothing
// here; money and tallies are kept in locals. `won` tells whether a running
// bet is hit.
void Tracker::Settle(int k, bool won, const std::int32_t* hit, CategorySpinReport& report) {
    const BetCategory& category = s_.categories[k];
    const int count = InUse(k);
    const int hot = HotOffset(k);
    const HotView view = HotWordsOf(k);
    std::int32_t* absence = view.absence;
    std::int32_t* step = view.step;
    const std::int32_t* sizes = r_->itemSizes_.data() + hot;
    std::int32_t* series = r_->series_.data() + hot;
    const BetItem* items = items_.data() + ItemOffset(k);
    const bool groups = k == kGroups;
    const double chip = s_.chipValue;
    const double payout = category.payout;
    const bool repeat = s_.repeatLast != 0;

    // When a win takes off every bet, what the other running bets would stake
    // next is thrown away, so the pass does not work it out.
    const bool takeOffAll = won && category.takeOffAll != 0;

    // Past the last item in use come either padding or items not in use, which must stay as they are.
    const int writable = count == kCatalogue[k].itemCapacity ? count + kHotLanes - 1 : count;
    const int wholeEnd = writable / kHotLanes * kHotLanes;
    CountResult pass = takeOffAll ? CountAndTest<true>(view, hit, count, wholeEnd, repeat)
                                  : CountAndTest<false>(view, hit, count, wholeEnd, repeat);
    // Every catalogue bet covers numbers; a custom group that holds none never bets.
    if (groups) {
        pass.candidate.words[0] &= r_->covers_.words[0];
        pass.candidate.words[1] &= r_->covers_.words[1];
    }

    static_assert(std::ranges::max(kCatalogue, {}, &CatalogueEntry::itemCapacity).itemCapacity <= kMaxGroups,
                  "no category has more candidates than the list holds");
    std::array<int, kMaxGroups> candidates;
    int candidateCount = 0;
    pass.candidate.ForEach([&](int j) { candidates[candidateCount++] = j; });
    int running = 0;
    bool seriesLost = false;
    // The report's tallies of the bets that stay staked; a stop of all bets empties them.
    std::int64_t stakeChips = 0;
    std::int64_t longestSeries = 0;
    std::int32_t wins = 0;
    std::int64_t wonChips = 0;
    ItemBits wonBets;
    ItemBits staying;

    if (takeOffAll) {
        // The steps and locks are done; what is left is the money of the wins
        // and the thresholds drawn again, in item order.
        pass.running.ForEach([&](int j) { series[j] = 0; });
        seriesLost = (pass.lost.words[0] | pass.lost.words[1]) != 0;
        pass.ended.ForEach([&](int j) {
            if (hit[j] != 0) {
                const float stake = StakeAt(items[j].progression, step[j]);
                wins += 1;
                wonChips += category.payout * static_cast<std::int64_t>(stake);
                wonBets.Set(j);
            }
            step[j] = -1;
            if (items[j].randomThreshold != 0) DrawThreshold(k, j);
        });
    } else {
        pass.running.ForEach([&](int j) {
            const Progression& progression = items[j].progression;
            const lanes::BetStep<std::int32_t> bet = lanes::StepBet(step[j], hit[j], progression.length, repeat);
            if (bet.win != 0) {
                const float stake = StakeAt(progression, step[j]);
                wins += 1;
                wonChips += category.payout * static_cast<std::int64_t>(stake);
                series[j] = 0;
                wonBets.Set(j);
                step[j] = -1;
                if (items[j].randomThreshold != 0) DrawThreshold(k, j);
                return;
            }
            if (bet.lost != 0) {
                seriesLost = true;
                series[j] = 0;
                step[j] = -1;
                view.locked[j] = 1;
                if (items[j].randomThreshold != 0) DrawThreshold(k, j);
                return;
            }
            step[j] = bet.next;
            const float stake = StakeAt(progression, step[j]);
            stakeChips += (groups ? sizes[j] : 1) * static_cast<std::int64_t>(stake);
            series[j] = NextSeries(series[j]);
            longestSeries = std::max<std::int64_t>(longestSeries, series[j]);
            running += 1;
            staying.Set(j);
        });
    }
    const int starting = lanes::ChooseStarts(candidates.data(), candidateCount, category.maxBets - running,
                                             s_.alwaysMaxBets != 0, absence);
    for (int c = 0; c < starting; ++c) {
        const int j = candidates[c];
        step[j] = 0;
        stakeChips += (groups ? sizes[j] : 1) * static_cast<std::int64_t>(StakeAt(items[j].progression, 0));
        series[j] = 1;
    }
    if (starting > 0) longestSeries = std::max<std::int64_t>(longestSeries, 1);
    const int staked = running + std::max(starting, 0);
    report.stakes = staked;
    report.stakeChips = stakeChips;
    report.wins = wins;
    report.wonChips = wonChips;
    report.longestSeries = longestSeries;

    const std::int32_t* stepBefore = r_->spinStart_->step.data() + hot;
    s_.score = lanes::AddStepByStep(
        s_.score, chip, payout, wonBets, [&](int j) { return StakeAt(items[j].progression, stepBefore[j]); }, staying,
        candidates.data(), starting, groups ? sizes : nullptr,
        [&](int j) { return StakeAt(items[j].progression, step[j]); });

    if (s_.asyncReset != 0 && (won || seriesLost)) {
        std::fill_n(absence, count, 0);
        std::fill_n(view.locked, count, 0);
    }
}

// La partage, before any category's turn: the running bets on the even
// chances get half their stake back, one amount each, in category and item
// order. The bets still lose; the zero rule and the progressions treat them
// as they would without it.
void Tracker::ReturnHalfStakes() {
    for (int k = 0; k < kEvenChanceCount; ++k) {
        if (s_.categories[k].enabled == 0) continue;
        const int hot = HotOffset(k);
        const BetItem* items = items_.data() + ItemOffset(k);
        for (int j = 0; j < InUse(k); ++j) {
            const float stake = StakeAt(items[j].progression, r_->hot_.step[hot + j]);
            if (stake <= 0.0f) continue;  // nothing on the table, nothing comes back
            s_.score = AddMoney(s_.score, 0.5 * stake * s_.chipValue);
            report_.categories[k].halfBackChips += static_cast<std::int64_t>(stake);
        }
    }
}

void Tracker::StopAllBets(int category) {
    std::fill_n(r_->hot_.step.data() + HotOffset(category), InUse(category), -1);
}

void Tracker::LockRunningBets(int category) {
    const int hot = HotOffset(category);
    for (int j = 0; j < InUse(category); ++j) {
        r_->hot_.lockedUntilHit[hot + j] = r_->hot_.step[hot + j] != -1 ? 1 : 0;
    }
}

namespace {

std::int32_t DrawnThreshold(int r, std::int32_t threshold1, std::int32_t threshold2) {
    return RoundHalfAway(threshold1 +
                         (r / 32767.0) * (static_cast<double>(threshold2) - static_cast<double>(threshold1)));
}

}  // namespace

void Tracker::DrawThreshold(BetItem& item) {
    item.threshold = DrawnThreshold(random_->Next(), item.threshold1, item.threshold2);
}

void Tracker::DrawThreshold(int category, int item) {
    const BetItem& words = items_[static_cast<std::size_t>(ItemOffset(category) + item)];
    r_->threshold_[static_cast<std::size_t>(HotOffset(category) + item)] =
        DrawnThreshold(random_->Next(), words.threshold1, words.threshold2);
}

}  // namespace vellantorium
