/*
 * Copies one category's settings into the dialog's controls and back, turning integer flags into
 * switches and numbers into text. The enabled states are derived when showing and ignored when
 * storing. Stored numbers are normalised, so showing the category again can give other text than
 * was typed. The category must be a valid index into the model, as neither function checks it.
 */
#include "category_controls.h"

#include "settings_int.h"

namespace vellantorium {

namespace {

// The even chances always bet one item at a time: their "Max" is never edited.
constexpr int kFirstCategoryWithMax = 3;

}  // namespace

CategoryControls ShowCategory(const SettingsModel& model, int category) {
    const CategorySettings& s = model.categories[category];
    CategoryControls c;
    c.enabled = s.enabled != 0;
    c.randomThreshold = s.randomThreshold != 0;
    c.takeOffAll = s.takeOffAll != 0;
    c.resetOnZero = s.resetOnZero != 0;
    c.soundSignal = s.soundSignal != 0;
    c.threshold1 = std::to_string(s.threshold1);
    c.threshold2 = std::to_string(s.threshold2);
    c.maxBets = std::to_string(s.maxBets);
    c.progressionText = s.progressionText;
    c.switchesEnabled = c.enabled;
    c.threshold2Enabled = c.enabled && c.randomThreshold;
    // Category 2 stays disabled even when switched on; 3 is the first that can be edited.
    c.maxBetsEnabled = c.enabled && category >= kFirstCategoryWithMax;
    return c;
}

void StoreCategory(SettingsModel& model, int category, const CategoryControls& controls) {
    CategorySettings& s = model.categories[category];
    s.enabled = controls.enabled ? 1 : 0;
    s.randomThreshold = controls.randomThreshold ? 1 : 0;
    s.takeOffAll = controls.takeOffAll ? 1 : 0;
    s.resetOnZero = controls.resetOnZero ? 1 : 0;
    s.soundSignal = controls.soundSignal ? 1 : 0;
    s.threshold1 = NormaliseThreshold(ReadSettingsInteger(controls.threshold1));
    s.threshold2 = NormaliseThreshold(ReadSettingsInteger(controls.threshold2));
    // The upper bound is the model's own itemCount, which the controls do not carry, so it must be
    // set before a store.
    s.maxBets = NormaliseMaxBets(ReadSettingsInteger(controls.maxBets), s.itemCount);
    s.progressionText = controls.progressionText;
}

}  // namespace vellantorium
