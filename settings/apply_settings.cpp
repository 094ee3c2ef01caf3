/*
 * Carries settings between the running tracker and the editable model. On the way in, progressions
 * become the text that the dialog edits; on the way out, that text is parsed again and gathered
 * with the group rules into one bundle, which the tracker receives in a single call. Dropping
 * changes goes the first way again, after a reset.
 */
#include "apply_settings.h"

#include <memory>

#include "progression_text.h"

namespace vellantorium {

namespace {

constexpr int kEvenChanceCategories = 3;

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
    // The model has one set of thresholds and one text for a category, so item 0 speaks for all
    // its items. Categories from 3 on keep the text and thresholds the model already had.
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

std::unique_ptr<TrackerSettings> TrackerSettingsOf(const SettingsModel& model) {
    // Held on the heap: a hundred groups' progressions make it large.
    auto settings = std::make_unique<TrackerSettings>();
    // Index, payout, width and references are not handed over, so a change to them in the model
    // does not reach the tracker through here.
    for (int k = 0; k < kCategoryCount; ++k) {
        const CategorySettings& from = model.categories[k];
        CategoryRules& to = settings->categories[k];
        to.enabled = from.enabled;
        to.takeOffAll = from.takeOffAll;
        to.resetOnZero = from.resetOnZero;
        to.soundSignal = from.soundSignal;
        to.itemCount = from.itemCount;
        to.maxBets = from.maxBets;
        to.randomThreshold = from.randomThreshold;
        to.threshold1 = from.threshold1;
        to.threshold2 = from.threshold2;
        to.progression = ParseProgression(from.progressionText);
    }
    // Every slot is copied, whatever the number of groups in use.
    for (int g = 0; g < kMaxGroups; ++g) {
        const GroupSettings& from = model.groups[g];
        GroupRules& to = settings->groups[g];
        to.index = from.item.index;
        to.category = from.item.category;
        to.threshold1 = from.item.threshold1;
        to.useGroupProgression = from.useGroupProgression;
        to.useGroupThreshold = from.useGroupThreshold;
        to.progression = from.item.progression;
    }
    settings->groupTable = model.groupTable.words;
    return settings;
}

void ApplySettings(Tracker& tracker, const SettingsModel& model) {
    // The bundle is a temporary that dies when this statement ends, so the tracker must copy what
    // it keeps.
    tracker.ApplySettings(*TrackerSettingsOf(model));
}

void DiscardSettingsChanges(const Tracker& tracker, SettingsModel& model) {
    // The resets must come before the capture: run after it, they would overwrite the tracker's
    // values just copied.
    for (int k = 0; k < kCategoryCount; ++k) ResetCategorySettings(model, k);
    for (int s = 0; s < kMaxGroups; ++s) ResetGroupSettings(model, s);
    CaptureSettings(tracker, model);
}

}  // namespace vellantorium
