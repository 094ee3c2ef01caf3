#pragma once

#include <cstdint>

#include "settings_model.h"

namespace vellantorium {

// Where the settings dialog stands: what it shows, not what the file holds.
// Every opening starts on category 0 with no group and the numbers in adding mode.
struct SettingsDialogState {
    std::int32_t currentCategory = 0;
    std::int32_t currentGroup = -1;
    std::int32_t addMode = 1;
};

// What one opening of the settings dialog edits: a copy of the session's model
// that "Сохранить" commits and "Отмена" drops, and the dialog's own state.
struct SettingsDraft {
    SettingsModel model;
    SettingsDialogState dialog;
};

}  // namespace vellantorium
