#include "tracker.h"

#include <algorithm>

#include "catalogue.h"
#include "random.h"
#include "rounding.h"

namespace vellantorium {

namespace {

constexpr int kGroups = kCustomGroupCategory;

// Money: float32 values, each change computed in double and stored at once.
float AddMoney(float value, double amount) {
    return static_cast<float>(static_cast<double>(value) + amount);
}

Progression EvenChanceProgression() {
    Progression p{3, 4, {}};
    p.steps[0] = 1;
    p.steps[1] = 2;
    p.steps[2] = 4;
    p.steps[3] = -1;
    return p;
}

}  // namespace

Tracker::Tracker() : Tracker(std::make_unique<CrtRandom>(ClockSeed())) {}

Tracker::Tracker(std::unique_ptr<RandomSource> random) : random_(std::move(random)) {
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
    s_.recentText.reserve(32);  // six numbers never need more: no allocation per spin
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
}

std::span<BetItem> Tracker::MutableItems(int category) {
    return {items_.data() + ItemOffset(category), static_cast<std::size_t>(kCatalogue[category].itemCapacity)};
}

std::span<const BetItem> Tracker::Items(int category) const {
    return {items_.data() + ItemOffset(category), static_cast<std::size_t>(kCatalogue[category].itemCapacity)};
}

int Tracker::InUse(int category) const {
    return std::clamp(s_.categories[category].itemCount, 0, kCatalogue[category].itemCapacity);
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
    std::copy_n(table.begin(), words, block);
    ComputeItemSizes(kGroups);
}

void Tracker::ComputeItemSizes(int category) {
    std::int32_t* sizes = itemSizes_.data() + ItemOffset(category);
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
}

float Tracker::StakeOf(const BetItem& item) {
    // Compared without "length - 1", which a damaged length could overflow.
    if (item.step < 0 || item.step >= item.progression.length || item.step >= kMaxProgressionSteps) {
        return -1.0f;
    }
    return static_cast<float>(item.progression.steps[item.step]);
}

int Tracker::GroupSize(int category, int item) const {
    if (item < 0 || item >= kCatalogue[category].itemCapacity) return 0;
    return itemSizes_[ItemOffset(category) + item];
}

std::int64_t Tracker::StakeChips(int category, int item) const {
    const std::int64_t factor = category == kGroups ? GroupSize(category, item) : 1;
    return factor * static_cast<std::int64_t>(StakeOf(Items(category)[static_cast<std::size_t>(item)]));
}

void Tracker::RebuildRecentText() {
    char text[6 * 3];
    std::size_t length = 0;
    for (int i = s_.recentFirst; i < s_.recentCount; ++i) {
        const std::int32_t n = s_.recentNumbers[i % 6];  // always 0 to 36
        if (n >= 10) text[length++] = static_cast<char>('0' + n / 10);
        text[length++] = static_cast<char>('0' + n % 10);
        text[length++] = ',';
    }
    if (length > 0) --length;
    s_.recentText.assign(text, length);
}

const SpinReport& Tracker::EnterNumber(int number) {
    report_ = SpinReport{};
    if (number < 0 || number >= kNumberCount) return report_;
    if (log_ != nullptr) log_->BeginSession();
    s_.recentNumbers[s_.recentCount % 6] = number;
    s_.recentCount += 1;
    if (s_.recentCount - s_.recentFirst > 6) s_.recentFirst += 1;
    RebuildRecentText();
    s_.spinCount += 1;
    // The snapshot's items are recorded as the s_.categories are visited, each just
    // before it changes: the same values as recording them all here, without a
    // second pass over every item.
    UndoSnapshot& snapshot = BeginSnapshot();
    if (log_ != nullptr && log_->IsOpen()) log_->WriteSpin(number);
    for (int k = 0; k < kCategoryCount; ++k) SpinCategory(k, number, snapshot.items.data() + ItemOffset(k));
    s_.showBets = 1;
    s_.undoUnavailable = 0;
    return report_;
}

namespace {

using HitFlags = std::array<bool, kMaxGroups>;

HitFlags HitsOf(std::span<const std::int32_t> rowEntries) {
    HitFlags hit{};
    for (std::int32_t entry : rowEntries) {
        if (entry >= 0 && entry < kMaxGroups) hit[entry] = true;
    }
    return hit;
}

}  // namespace

void Tracker::EvaluateCategory(int k, std::span<const std::int32_t> rowEntries) {
    std::span<BetItem> items = MutableItemsInUse(k);
    if (s_.monitorMode != 0) {
        for (BetItem& item : items) item.step = item.absenceCount >= item.threshold ? 0 : -1;
        return;
    }
    const HitFlags hit = HitsOf(rowEntries);
    bool won = false;
    for (int j = 0; j < static_cast<int>(items.size()); ++j) {
        if (hit[j] && items[j].step != -1) won = true;
    }
    CategorySpinReport unused;
    Settle<false, false>(k, won, hit.data(), nullptr, unused);
}

// Zero rule, counters and settlement of one category for a spin.
void Tracker::SpinCategory(int k, int number, ItemState* record) {
    BetCategory& category = s_.categories[k];
    std::span<const std::int32_t> row = MembershipRow(k, number);
    std::span<const std::int32_t> entries = row.subspan(1, static_cast<std::size_t>(RowEntryCount(row)));

    if (s_.monitorMode == 0 && category.resetOnZero != 0 && number == 0) {
        RecordItems(k, record);
        record = nullptr;
        if (category.enabled != 0) {
            std::int64_t* series = series_.data() + ItemOffset(k);
            for (const BetItem& item : MutableItemsInUse(k)) {
                if (item.step != -1) *series = 0;
                ++series;
            }
        }
        LockRunningBets(k);
        StopAllBets(k);
    }
    // Flags set for this category's hits and cleared again below: cheaper than
    // clearing a whole table per category on every spin.
    bool* hit = hitScratch_.data();
    std::span<BetItem> all = MutableItems(k);
    std::span<BetItem> items = MutableItemsInUse(k);
    const int inUse = static_cast<int>(items.size());
    // A running bet that is hit wins; the hit list is short, so this is known
    // before the settlement.
    bool won = false;
    for (std::int32_t entry : entries) {
        if (entry < 0 || entry >= kMaxGroups) continue;
        hit[entry] = true;
        if (entry < inUse) {
            if (items[entry].step != -1) won = true;
        } else if (entry < static_cast<int>(all.size())) {
            // Slots beyond the ones in use are cleared too, as a hit clears every listed item.
            all[entry].absenceCount = 0;
            all[entry].lockedUntilHit = 0;
        }
    }

    if (category.enabled == 0) {
        for (int j = 0; j < inUse; ++j) CountItem(items[j], hit[j], record ? record + j : nullptr);
    } else if (s_.monitorMode != 0) {
        for (int j = 0; j < inUse; ++j) {
            CountItem(items[j], hit[j], record ? record + j : nullptr);
            items[j].step = items[j].absenceCount >= items[j].threshold ? 0 : -1;
        }
    } else {
        CategorySpinReport& report = report_.categories[k];
        if (record != nullptr) {
            Settle<true, true>(k, won, hit, record, report);
        } else {
            Settle<true, false>(k, won, hit, nullptr, report);
        }
    }
    for (std::int32_t entry : entries) {
        if (entry >= 0 && entry < kMaxGroups) hit[entry] = false;
    }
}

void Tracker::CountItem(BetItem& item, bool hit, ItemState* record) {
    if (record != nullptr) RecordItem(item, record);
    if (hit) {
        item.absenceCount = 0;
        item.lockedUntilHit = 0;
    } else {
        item.absenceCount += 1;
    }
}

// Settles a category's bets and tells how many are left running. With kCountFirst each item's counter is updated just
// before the item is settled: settling an item reads only its own counter, so
// this equals counting every item first, in one pass over the items. Money and
// tallies are kept in locals so item writes cannot force them back to memory.
// With kCountFirst the running groups are charged for their other numbers too.
// `won` tells whether a running bet is hit.
template <bool kCountFirst, bool kRecord>
int Tracker::Settle(int k, bool won, const bool* hit, ItemState* record, CategorySpinReport& report) {
    BetCategory& category = s_.categories[k];
    std::span<BetItem> items = MutableItemsInUse(k);
    const int count = static_cast<int>(items.size());
    const std::int32_t* sizes = itemSizes_.data() + ItemOffset(k);
    std::int64_t* series = series_.data() + ItemOffset(k);
    // A group's stake counts once per number it holds, any other bet's once.
    static constexpr std::array<std::int32_t, kMaxGroups> kOnce = [] {
        std::array<std::int32_t, kMaxGroups> ones{};
        ones.fill(1);
        return ones;
    }();
    const std::int32_t* multiples = k == kGroups ? sizes : kOnce.data();
    const double chip = s_.chipValue;
    const double payout = category.payout;
    const bool repeat = s_.repeatLast != 0;

    // When a win takes off every bet, what the other running bets would stake
    // next is thrown away, so the pass does not work it out.
    const bool takeOffAll = won && category.takeOffAll != 0;

    float money = s_.score;
    static_assert(std::ranges::max(kCatalogue, {}, &CatalogueEntry::itemCapacity).itemCapacity <= kMaxGroups,
                  "no category has more candidates than the list holds");
    std::array<int, kMaxGroups> candidates;
    int candidateCount = 0;
    int running = 0;
    bool seriesLost = false;
    float nextStakes = 0.0f;
    // The report's tallies of the bets that stay staked; a stop of all bets empties them.
    std::int64_t stakeChips = 0;
    std::int64_t longestSeries = 0;
    std::int32_t wins = 0;
    std::int64_t wonChips = 0;

    BetItem* next = items.data();
    if (takeOffAll) {
        // Every bet ends the spin stopped; the ones still running at the end
        // of the pass stay locked until their next hit, the others unlocked.
        for (int j = 0; j < count; ++j) {
            BetItem& item = *next++;
            if constexpr (kRecord) RecordItem(item, record++);
            if constexpr (kCountFirst) CountItem(item, hit[j], nullptr);
            if (item.step == -1) {
                if (item.absenceCount >= item.threshold && item.lockedUntilHit == 0 && sizes[j] >= 1) {
                    candidates[candidateCount++] = j;
                }
                item.lockedUntilHit = 0;
                continue;
            }
            series[j] = 0;
            if (hit[j]) {
                wins += 1;
                wonChips += category.payout * static_cast<std::int64_t>(StakeOf(item));
                money = AddMoney(money, StakeMoney(payout, item, chip));
                item.step = -1;
                item.lockedUntilHit = 0;
                if (item.randomThreshold != 0) DrawThreshold(item);
                continue;
            }
            if (static_cast<std::int64_t>(item.step) + 1 == item.progression.length && !repeat) {
                seriesLost = true;
                item.step = -1;
                item.lockedUntilHit = 0;
                if (item.randomThreshold != 0) DrawThreshold(item);
                continue;
            }
            item.step = -1;
            item.lockedUntilHit = 1;
        }
    } else {
        for (int j = 0; j < count; ++j) {
            BetItem& item = *next++;
            if constexpr (kRecord) RecordItem(item, record++);
            if constexpr (kCountFirst) CountItem(item, hit[j], nullptr);
            if (item.step == -1) {
                // Every catalogue bet covers numbers; a custom group that holds none never bets.
                if (item.absenceCount >= item.threshold && item.lockedUntilHit == 0 && sizes[j] >= 1) {
                    candidates[candidateCount++] = j;
                }
                continue;
            }
            running += 1;
            if (hit[j]) {
                running -= 1;
                wins += 1;
                wonChips += category.payout * static_cast<std::int64_t>(StakeOf(item));
                series[j] = 0;
                money = AddMoney(money, StakeMoney(payout, item, chip));
                item.step = -1;
                if (item.randomThreshold != 0) DrawThreshold(item);
                continue;
            }
            if (static_cast<std::int64_t>(item.step) + 1 == item.progression.length) {
                if (repeat) {
                    const float stake = StakeOf(item);
                    nextStakes = AddMoney(nextStakes, 1.0 * stake * chip);  // as StakeMoney(1.0, item, chip)
                    stakeChips += multiples[j] * static_cast<std::int64_t>(stake);
                    longestSeries = std::max(longestSeries, ++series[j]);
                } else {
                    running -= 1;
                    seriesLost = true;
                    series[j] = 0;
                    item.step = -1;
                    item.lockedUntilHit = 1;
                    if (item.randomThreshold != 0) DrawThreshold(item);
                }
                continue;
            }
            item.step += 1;
            const float stake = StakeOf(item);
            nextStakes = AddMoney(nextStakes, 1.0 * stake * chip);  // as StakeMoney(1.0, item, chip)
            stakeChips += multiples[j] * static_cast<std::int64_t>(stake);
            longestSeries = std::max(longestSeries, ++series[j]);
        }
    }
    money = AddMoney(money, -static_cast<double>(nextStakes));

    const int free = category.maxBets - running;
    const bool sorted = candidateCount > free && candidateCount > 1;
    if (sorted) {
        std::sort(candidates.begin(), candidates.begin() + candidateCount,
                  [&](int a, int b) { return items[a].absenceCount > items[b].absenceCount; });
    }
    int starting = 0;
    if (candidateCount >= free) {
        starting = free;
    } else {
        starting = s_.alwaysMaxBets != 0 ? 0 : candidateCount;
    }
    for (int c = 0; c < starting; ++c) {
        const int j = candidates[c];
        BetItem& item = items[j];
        item.step = 0;
        money = AddMoney(money, -StakeMoney(1.0, item, chip));
        stakeChips += multiples[j] * static_cast<std::int64_t>(StakeOf(item));
        series[j] = 1;
        longestSeries = std::max<std::int64_t>(longestSeries, 1);
    }
    const int staked = running + std::max(starting, 0);
    report.stakes = staked;
    report.stakeChips = stakeChips;
    report.wins = wins;
    report.wonChips = wonChips;
    report.longestSeries = longestSeries;

    // The settlement above books a group's stake once, as for one bet; a group
    // stakes on each of its numbers, so the rest is charged here, in item order.
    if (kCountFirst && k == kGroups && staked > 0) {
        if (takeOffAll) {
            // Only the bets just started are running.
            if (sorted && starting > 1) std::sort(candidates.begin(), candidates.begin() + starting);
            for (int c = 0; c < starting; ++c) {
                const int j = candidates[c];
                money = AddMoney(money, -StakeMoney(sizes[j] - 1, items[j], chip));
            }
        } else {
            for (int j = 0; j < count; ++j) {
                if (items[j].step == -1) continue;
                money = AddMoney(money, -StakeMoney(sizes[j] - 1, items[j], chip));
            }
        }
    }
    s_.score = money;

    if (s_.asyncReset != 0 && (won || seriesLost)) {
        for (BetItem& item : items) {
            item.absenceCount = 0;
            item.lockedUntilHit = 0;
        }
    }
    return staked;
}

void Tracker::StopAllBets(int category) {
    for (BetItem& item : MutableItemsInUse(category)) item.step = -1;
}

void Tracker::LockRunningBets(int category) {
    for (BetItem& item : MutableItemsInUse(category)) item.lockedUntilHit = item.step != -1 ? 1 : 0;
}

void Tracker::DrawThreshold(BetItem& item) {
    const int r = random_->Next();
    item.threshold = RoundHalfAway(item.threshold1 + (r / 32767.0) * (static_cast<double>(item.threshold2) -
                                                                      static_cast<double>(item.threshold1)));
}

}  // namespace vellantorium
