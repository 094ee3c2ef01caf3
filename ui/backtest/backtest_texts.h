/*
 * Numbers the backtest window's texts, 700 to 727 without a gap, for lookup in the string table.
 * Some of them are patterns that the window completes with a file name or a count before showing
 * them.
 */
#pragma once

namespace vellantorium {

// Texts of the backtest window in the string table.
inline constexpr int kBacktestTitleTextId = 700;
inline constexpr int kSpinsGroupTextId = 701;
inline constexpr int kFromLogTextId = 702;
// Labels both file choices, the one for spins and the one for settings.
inline constexpr int kFromFileTextId = 703;
inline constexpr int kRandomTextId = 704;
inline constexpr int kSeedTextId = 705;
inline constexpr int kSettingsGroupTextId = 706;
inline constexpr int kCurrentFolderTextId = 707;
inline constexpr int kStopRulesTextId = 708;
inline constexpr int kRunTextId = 709;
inline constexpr int kCompareTextId = 710;
inline constexpr int kCancelTextId = 711;
inline constexpr int kSaveCsvButtonTextId = 712;
inline constexpr int kSavePngButtonTextId = 713;
inline constexpr int kSpinAxisTextId = 714;
inline constexpr int kScoreAxisTextId = 715;
inline constexpr int kCurrentSettingsTextId = 716;
// This text and the next take the settings file's path as their argument.
inline constexpr int kSettingsMissingTextId = 717;
inline constexpr int kSettingsDamagedTextId = 718;
inline constexpr int kNotSpinsTextId = 719;
inline constexpr int kCannotReadSpinsTextId = 720;
inline constexpr int kCancelledTextId = 721;
// Takes the number of spins, already worded in the current language.
inline constexpr int kDoneTextId = 722;
inline constexpr int kChooseCompareTextId = 723;
inline constexpr int kCannotSaveFileTextId = 724;
inline constexpr int kChooseSpinsTextId = 725;
inline constexpr int kChooseSettingsTextId = 726;
inline constexpr int kRunningTextId = 727;

}  // namespace vellantorium
