#pragma once

// Every text and menu id that the table's logic uses, in one place; the
// windows keep theirs in ui/ui_ids.h.

namespace vellantorium {

// Commands of menu 128; each command's prompt is the text with its id. The
// command table (command.h) is the only place that maps them to commands.
inline constexpr int kExitCommand = 57665;
inline constexpr int kStatusBarCommand = 59393;
inline constexpr int kFirstLookCommand = 205;
inline constexpr int kLastLookCommand = 219;
inline constexpr int kSettingsCommand = 32772;
inline constexpr int kTopMostCommand = 32775;
inline constexpr int kRepeatLastCommand = 32776;
inline constexpr int kAlwaysMaxBetsOffCommand = 32778;
inline constexpr int kAlwaysMaxBetsOnCommand = 32779;
inline constexpr int kResetCommand = 32780;
inline constexpr int kUndoCommand = 32781;
inline constexpr int kShowBetsCommand = 32782;
inline constexpr int kAsyncResetCommand = 32783;
inline constexpr int kMonitorCommand = 32785;
inline constexpr int kLanguageCommand = 32786;
// Beyond the menu of the first versions: the statistics window in "Вид", and
// the limits.
inline constexpr int kStatisticsCommand = 32787;
inline constexpr int kLimitsCommand = 32800;
// The backtest window, after the statistics in "Вид".
inline constexpr int kBacktestCommand = 32801;
// Betting again after a limit, in "Настройки" after the limits.
inline constexpr int kResumeCommand = 32802;
// Spins pasted from a casino's history list.
inline constexpr int kPasteSpinsCommand = 32810;
// The rules of the table (la partage), in "Настройки" after the limits.
inline constexpr int kTableRulesCommand = 32820;
inline constexpr int kManualCommand = 32830;

// A field without a leading number.
inline constexpr int kNotANumberTextId = 61713;

// Texts of the counter pop-up.
inline constexpr int kDozenRowTextId = 131;       // "%2d  Дюжина"
inline constexpr int kColumnRowTextId = 132;      // "%2d  Ряд"
inline constexpr int kSixLineRowTextId = 133;     // "%2d  Сикслайн"
inline constexpr int kCornerRowTextId = 134;      // "%2d  Корнер"
inline constexpr int kStreetRowTextId = 135;      // "%2d  Стрит"
inline constexpr int kSplitRowTextId = 136;       // "%2d  Сплит"
inline constexpr int kGroupRowTextId = 137;       // "%2d  Группа"
inline constexpr int kBlackRowTextId = 138;       // item 0 of the colours; 139 item 1
inline constexpr int kEvenRowTextId = 140;        // item 0 of the parity; 141 item 1
inline constexpr int kLowRowTextId = 142;         // item 0 of the halves; 143 item 1
inline constexpr int kCounterHeaderTextId = 144;  // "Число %d"

}  // namespace vellantorium
