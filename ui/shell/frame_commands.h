#pragma once

namespace vellantorium {

// Command ids of menu 128; each command's prompt is the text with its id.
inline constexpr int kExitCommand = 57665;
inline constexpr int kStatusBarCommand = 59393;
inline constexpr int kFirstLookCommand = 205;
inline constexpr int kLastLookCommand = 219;
inline constexpr int kSettingsCommand = 32772;
inline constexpr int kTopMostCommand = 32775;
inline constexpr int kRepeatLastCommand = 32776;
inline constexpr int kVersion1MenuCommand = 32778;
inline constexpr int kVersion2MenuCommand = 32779;
inline constexpr int kResetCommand = 32780;
inline constexpr int kUndoCommand = 32781;
inline constexpr int kShowBetsCommand = 32782;
inline constexpr int kAsyncResetCommand = 32783;
inline constexpr int kMonitorCommand = 32785;
inline constexpr int kLanguageCommand = 32786;
// The statistics window, an item of "Вид".
inline constexpr int kStatisticsCommand = 32787;
inline constexpr int kLimitsCommand = 32800;
// The backtest window, after the statistics in "Вид".
inline constexpr int kBacktestCommand = 32801;

// Texts of the frame.
inline constexpr int kMenuId = 128;
inline constexpr int kReadyTextId = 57345;
inline constexpr int kSpinCountTextId = 154;
inline constexpr int kShowBetsTextId = 155;
inline constexpr int kHideBetsTextId = 156;
inline constexpr int kCapsTextId = 59137;
inline constexpr int kNumTextId = 59138;
inline constexpr int kScrollTextId = 59139;

}  // namespace vellantorium
