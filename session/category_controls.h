#pragma once

#include <string>

#include "settings_model.h"

namespace vellantorium {

// The left part of the settings dialog for one category: its switches, the
// three number edits and the progression edit, and which of them are enabled.
struct CategoryControls {
    bool enabled = false;          // "Вкл/Выкл"
    bool randomThreshold = false;  // "Случайный порог"
    bool takeOffAll = false;       // "Снимать всё"
    bool resetOnZero = false;      // "Сброс по зеро"
    bool soundSignal = false;      // "Звуковой сигнал"
    std::string threshold1;        // "Порог 1"
    std::string threshold2;        // "Порог 2"
    std::string maxBets;           // "Max"
    std::string progressionText;   // "Общая прогрессия"

    bool switchesEnabled = false;  // the four other switches and "Порог 1"
    bool threshold2Enabled = false;
    bool maxBetsEnabled = false;
};

// What the controls show for a category of the model.
CategoryControls ShowCategory(const SettingsModel& model, int category);

// Takes the controls back into the model, disabled ones included: the numbers
// read as the settings read integers, thresholds and "Max" at least 1, "Max"
// at most the category's item count.
void StoreCategory(SettingsModel& model, int category, const CategoryControls& controls);

}  // namespace vellantorium
