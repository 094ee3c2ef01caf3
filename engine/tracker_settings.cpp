/*
 * Carries a set of rules into the running tracker and moves it in and out of monitor mode. Both
 * the settings and the entry to monitor mode work on whole items, so each change runs between
 * BeginItemCommand and EndItemCommand. Refunds go straight to the score, priced with the stake,
 * chip value and group size in force when the bet was running. That is why old bets are settled
 * before progressions and the group table are overwritten.
 */
#include <algorithm>

#include "tracker.h"

namespace vellantorium {

namespace {

constexpr int kGroups = kCustomGroupCategory;

// Same stakes: as many entries compared, the greater of length and tokenCount,
// and those entries equal.
bool SameStakes(const Progression& a, const Progression& b) {
    const std::int32_t count = std::max(a.length, a.tokenCount);
    if (count != std::max(b.length, b.tokenCount)) return false;
    // The clamp keeps the comparison inside the array: a length of 3 with a tokenCount of 5
    // compares five entries, a negative count none.
    const int compared = std::clamp<std::int32_t>(count, 0, kMaxProgressionSteps);
    return std::equal(a.steps.begin(), a.steps.begin() + compared, b.steps.begin());
}

}  // namespace

void Tracker::ApplySettings(const TrackerSettings& settings) {
    BeginItemCommand();
    for (int k = 0; k < kCategoryCount; ++k) ApplyCategory(settings, k);
    EndItemCommand();
}

void Tracker::ApplyCategory(const TrackerSettings& settings, int k) {
    BetCategory& category = s_.categories[k];
    const CategoryRules& s = settings.categories[k];
    const int capacity = kCatalogue[k].itemCapacity;
    const std::int32_t oldCount = category.itemCount;
    const std::int32_t newCount = std::clamp<std::int32_t>(s.itemCount, 0, capacity);
    category.itemCount = newCount;
    category.enabled = s.enabled;
    category.soundSignal = s.soundSignal;
    category.resetOnZero = s.resetOnZero;
    category.takeOffAll = s.takeOffAll;
    category.maxBets = s.maxBets;

    std::span<BetItem> items = MutableItems(k);
    for (int j = 0; j < newCount; ++j) {
        BetItem& item = items[j];
        // A starting value only: a group's own threshold or a random draw may replace it further
        // down.
        item.threshold = s.threshold1;
        item.threshold1 = s.threshold1;
        item.threshold2 = s.threshold2;
        item.randomThreshold = s.randomThreshold;
    }

    const auto progressionOf = [&](int j) -> const Progression& {
        const GroupRules& group = settings.groups[j];
        return k == kGroups && group.useGroupProgression != 0 ? group.progression : s.progression;
    };

    // Counted by the old number of items, so bets on items about to be dropped are refunded too.
    const int running = std::clamp<std::int32_t>(oldCount, 0, capacity);
    for (int j = 0; j < running; ++j) {
        BetItem& item = items[j];
        if (item.step == -1) continue;
        // A changed item count refunds every running bet of the category, even where its stakes
        // stay the same.
        if (oldCount == newCount && SameStakes(item.progression, progressionOf(j))) continue;
        // The group's size in the table the bet was staked on, before it is replaced.
        const double multiple = k == kGroups ? GroupSize(kGroups, j) : 1;
        // A stake of 5 on a group of 3 numbers with chips of 2 gives back 3 * 5 * 2 = 30.
        s_.score = static_cast<float>(static_cast<double>(s_.score) + StakeMoney(multiple, item, s_.chipValue));
        item.step = -1;
        item.lockedUntilHit = 1;
    }

    if (k != kGroups) {
        for (int j = 0; j < newCount; ++j) items[j].progression = s.progression;
    } else {
        SetGroupMembership(settings.groupTable);
        // With another number of groups every slot starts afresh, which also clears the locks the
        // refunds above have just set.
        if (oldCount != newCount) {
            for (int j = 0; j < newCount; ++j) {
                items[j].absenceCount = 0;
                items[j].step = -1;
                items[j].lockedUntilHit = 0;
            }
        }
        for (int j = 0; j < newCount; ++j) {
            const GroupRules& group = settings.groups[j];
            BetItem& item = items[j];
            item.index = group.index;
            item.category = group.category;
            item.progression = progressionOf(j);
            // Random thresholds take precedence over the group's own.
            if (group.useGroupThreshold != 0 && item.randomThreshold == 0) item.threshold = group.threshold1;
        }
    }

    if (s_.monitorMode == 0) {
        for (int j = 0; j < newCount; ++j) {
            if (items[j].randomThreshold != 0) DrawThreshold(items[j]);
        }
    }
}

// Unlike a refund through the settings, this one sets no lock, and the absence counts stay as they
// are.
void Tracker::EnterMonitorMode() {
    BeginItemCommand();
    for (int k = 0; k < kCategoryCount; ++k) {
        std::span<BetItem> items = MutableItemsInUse(k);
        for (int j = 0; j < static_cast<int>(items.size()); ++j) {
            BetItem& item = items[j];
            if (item.step != -1) {
                // The stake on the table goes back; a group staked on each of its numbers.
                const int factor = k == kGroups ? GroupSize(k, j) : 1;
                s_.score = static_cast<float>(static_cast<double>(s_.score) + StakeMoney(factor, item, s_.chipValue));
                item.step = -1;
            }
            item.threshold = item.threshold1;
        }
        // The last spin's report then stakes nothing: what went back was never played.
        report_.categories[k].stakes = 0;
        report_.categories[k].stakeChips = 0;
    }
    report_.stakeChips = 0;
    EndItemCommand();
}

void Tracker::LeaveMonitorMode() {
    BeginCommand();
    // Disabled categories are included.
    for (int k = 0; k < kCategoryCount; ++k) StopAllBets(k);
    EndCommand();
}

}  // namespace vellantorium
