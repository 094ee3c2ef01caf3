#include "apply_settings.h"

#include <algorithm>

#include "progression_text.h"

namespace vellantorium {

namespace {

constexpr int kGroups = kCustomGroupCategory;
constexpr int kEvenChanceCategories = 3;

// Same stakes: as many entries compared, the greater of length and tokenCount,
// and those entries equal.
bool SameStakes(const Progression& a, const Progression& b) {
    const std::int32_t count = std::max(a.length, a.tokenCount);
    if (count != std::max(b.length, b.tokenCount)) return false;
    const int compared = std::clamp<std::int32_t>(count, 0, kMaxProgressionSteps);
    return std::equal(a.steps.begin(), a.steps.begin() + compared, b.steps.begin());
}

void ApplyCategory(Tracker& t, const SettingsModel& model, int k) {
    BetCategory& category = t.categories[k];
    const CategorySettings& s = model.categories[k];
    const int capacity = kCatalogue[k].itemCapacity;
    const std::int32_t oldCount = category.itemCount;
    const std::int32_t newCount = std::clamp<std::int32_t>(s.itemCount, 0, capacity);
    category.itemCount = newCount;
    category.enabled = s.enabled;
    category.soundSignal = s.soundSignal;
    category.resetOnZero = s.resetOnZero;
    category.takeOffAll = s.takeOffAll;
    category.maxBets = s.maxBets;

    const Progression common = ParseProgression(s.progressionText);
    std::span<BetItem> items = t.Items(k);
    for (int j = 0; j < newCount; ++j) {
        BetItem& item = items[j];
        item.threshold = s.threshold1;
        item.threshold1 = s.threshold1;
        item.threshold2 = s.threshold2;
        item.randomThreshold = s.randomThreshold;
    }

    const auto progressionOf = [&](int j) -> const Progression& {
        const GroupSettings& group = model.groups[j];
        return k == kGroups && group.useGroupProgression != 0 ? group.item.progression : common;
    };

    const int running = std::clamp<std::int32_t>(oldCount, 0, capacity);
    for (int j = 0; j < running; ++j) {
        BetItem& item = items[j];
        if (item.step == -1) continue;
        if (oldCount == newCount && SameStakes(item.progression, progressionOf(j))) continue;
        // The group's size in the table the bet was staked on, before it is replaced.
        const double multiple = k == kGroups ? t.GroupSize(kGroups, j) : 1;
        t.score = static_cast<float>(static_cast<double>(t.score) + multiple * Tracker::StakeOf(item) * t.chipValue);
        item.step = -1;
        item.lockedUntilHit = 1;
    }

    if (k != kGroups) {
        for (int j = 0; j < newCount; ++j) items[j].progression = common;
    } else {
        t.SetGroupMembership(model.groupTable.words);
        if (oldCount != newCount) {
            for (int j = 0; j < newCount; ++j) {
                items[j].absenceCount = 0;
                items[j].step = -1;
                items[j].lockedUntilHit = 0;
            }
        }
        for (int j = 0; j < newCount; ++j) {
            const GroupSettings& group = model.groups[j];
            BetItem& item = items[j];
            item.index = group.item.index;
            item.category = group.item.category;
            item.progression = progressionOf(j);
            if (group.useGroupThreshold != 0 && item.randomThreshold == 0) {
                item.threshold = group.item.threshold1;
            }
        }
    }

    if (t.monitorMode == 0) {
        for (int j = 0; j < newCount; ++j) {
            if (items[j].randomThreshold != 0) t.DrawThreshold(items[j]);
        }
    }
}

}  // namespace

void CaptureSettings(const Tracker& tracker, SettingsModel& model) {
    for (int k = 0; k < kCategoryCount; ++k) {
        const BetCategory& from = tracker.categories[k];
        CategorySettings& to = model.categories[k];
        to.index = from.index;
        to.enabled = from.enabled;
        to.takeOffAll = from.takeOffAll;
        to.resetOnZero = from.resetOnZero;
        to.soundSignal = from.soundSignal;
        to.itemCount = from.itemCount;
        to.payout = from.payout;
        to.maxBets = from.maxBets;
        to.membershipWidth = from.membershipWidth;
        to.itemsRef = from.itemsRef;
    }
    for (int k = 0; k < kEvenChanceCategories; ++k) {
        const BetItem& first = tracker.Items(k)[0];
        CategorySettings& to = model.categories[k];
        to.progressionText = FormatProgression(first.progression);
        to.randomThreshold = first.randomThreshold;
        to.threshold1 = first.threshold1;
        to.threshold2 = first.threshold2;
    }
    for (int n = 0; n < kNumberCount; ++n) model.groupTable.Row(n)[0] = 0;
}

void ApplySettings(Tracker& tracker, const SettingsModel& model) {
    for (int k = 0; k < kCategoryCount; ++k) ApplyCategory(tracker, model, k);
}

void DiscardSettingsChanges(const Tracker& tracker, SettingsModel& model) {
    for (int k = 0; k < kCategoryCount; ++k) ResetCategorySettings(model, k);
    for (int s = 0; s < kMaxGroups; ++s) ResetGroupSettings(model, s);
    CaptureSettings(tracker, model);
}

}  // namespace vellantorium
