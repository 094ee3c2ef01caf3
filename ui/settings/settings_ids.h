#pragma once

namespace vellantorium {

inline constexpr int kSettingsTemplateId = 3000;

// Texts of the settings dialog.
inline constexpr int kGroupNameTextId = 127;     // "Группа %d"
inline constexpr int kAddingModeTextId = 129;    // "Добавление чисел в группу"
inline constexpr int kRemovingModeTextId = 130;  // "Удаление чисел из группы"

// Controls of template 3000.
enum SettingsControl : int {
    kSaveButton = 1,
    kCancelButton = 2,
    kCategoryList = 3002,
    kEnabledCheck = 3003,
    kRandomThresholdCheck = 3004,
    kTakeOffAllCheck = 3005,
    kResetOnZeroCheck = 3006,
    kSoundSignalCheck = 3007,
    kUseGroupProgressionCheck = 3008,
    kUseGroupThresholdCheck = 3009,
    kThreshold1Edit = 3010,
    kThreshold2Edit = 3011,
    kMaxBetsEdit = 3012,
    kGroupThresholdEdit = 3013,
    kProgressionEdit = 3014,
    kGroupProgressionEdit = 3015,
    kGroupListControl = 3016,
    kGroupProgressionLabel = 3017,
    kModeLabel = 3018,
    kAddGroupButton = 3021,
    kRemoveGroupButton = 3022,
    kAddModeButton = 3023,
    kRemoveModeButton = 3024,
    kFirstNumberButton = 3025,  // "1"; "36" is 3060
    kZeroButton = 3061,
};

// The button of a number, 0 to 36.
constexpr int NumberButtonId(int number) {
    return number == 0 ? kZeroButton : kFirstNumberButton + number - 1;
}

}  // namespace vellantorium
