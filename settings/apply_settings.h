#pragma once

#include <memory>

#include "settings_model.h"
#include "tracker.h"

namespace vellantorium {

// Tracker to model: the category words, and for the even chances also the
// thresholds and progression of their first item. The group table is emptied.
void CaptureSettings(const Tracker& tracker, SettingsModel& model);

// Model to tracker. Running bets whose progression changes are refunded,
// stopped and locked. A count beyond a category's item array is clamped to it.
void ApplySettings(Tracker& tracker, const SettingsModel& model);
// The rules the model gives the tracker, as ApplySettings hands them over.
std::unique_ptr<TrackerSettings> TrackerSettingsOf(const SettingsModel& model);

// After a cancelled dialog: defaults, then the tracker's values again.
void DiscardSettingsChanges(const Tracker& tracker, SettingsModel& model);

}  // namespace vellantorium
