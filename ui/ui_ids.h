#pragma once

// Every text, menu, template and control id that the windows use, in one
// place; the table's logic keeps its own (menu commands included) in
// session/session_ids.h.

#include "session_ids.h"

namespace vellantorium {

// The frame.
inline constexpr int kMenuId = 128;
inline constexpr int kReadyTextId = 57345;
inline constexpr int kSpinCountTextId = 154;
inline constexpr int kShowBetsTextId = 155;
inline constexpr int kHideBetsTextId = 156;
inline constexpr int kCapsTextId = 59137;
inline constexpr int kNumTextId = 59138;
inline constexpr int kScrollTextId = 59139;

// The table window: texts of the string table.
inline constexpr int kTitleTextId = 128;
inline constexpr int kAppTitleTextId = 57344;  // the title of message boxes
// A settings file that could not be written, and why.
inline constexpr int kSaveFailedTextId = 61720;
inline constexpr int kSaveAccessDeniedTextId = 61721;
inline constexpr int kSaveNotAFileTextId = 61722;
inline constexpr int kSaveDiskFullTextId = 61723;
inline constexpr int kSaveReadOnlyDiskTextId = 61724;
inline constexpr int kSaveNoFolderTextId = 61725;
inline constexpr int kSaveSystemErrorTextId = 61726;

// Resources of the table window.
inline constexpr int kTableBitmapId = 2029;
inline constexpr int kAppIconId = 128;
inline constexpr int kTableTemplateId = 102;

// "Лимит достигнут" with the rule's name (408 to 412), and a limits file that
// could not be written.
inline constexpr int kReachedTextId = 407;
inline constexpr int kFirstRuleTextId = 408;
// The idle text of the status bar while a limit holds the bets.
inline constexpr int kHeldTextId = 1100;
inline constexpr int kNotSavedTextId = 418;

// The counter pop-up: template 311 and its list.
inline constexpr int kContextTemplateId = 311;
inline constexpr int kCounterListId = 1002;

// The limits dialog.
inline constexpr int kLimitsTitleTextId = 400;
inline constexpr int kFirstLimitLabelTextId = 401;
inline constexpr int kLimitsHintTextId = 406;
inline constexpr int kRiskHeadTextId = 413;
inline constexpr int kBelowZeroTextId = 415;
inline constexpr int kLimitsExpectedLossTextId = 416;
inline constexpr int kShapeTextId = 417;
// The card's last line at a table with la partage; 414, retired, is not reused.
inline constexpr int kLaPartageShapeTextId = 420;
inline constexpr int kRiskWorkingTextId = 419;
// The language's decimal separator, one character, for the limits' fields.
inline constexpr int kDecimalSeparatorTextId = 1101;
// What is wrong with a field, by LimitField::Status from NotANumber on.
inline constexpr int kNotANumberLimitTextId = 1102;
inline constexpr int kNotAboveZeroLimitTextId = 1103;
inline constexpr int kNotWholeLimitTextId = 1104;
inline constexpr int kTooLargeLimitTextId = 1105;
// The risk card: the share of sessions each limit that is set ended, and the money staked.
inline constexpr int kStoppedByTextId = 1106;
inline constexpr int kStakedTextId = 1107;

// The settings dialog.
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

// The statistics window.
// Texts of the statistics window in the string table.
inline constexpr int kStatsTitleTextId = 600;
inline constexpr int kNumbersTabTextId = 601;
inline constexpr int kSleepersTabTextId = 602;
inline constexpr int kScoreTabTextId = 603;
inline constexpr int kUseLogTextId = 604;
inline constexpr int kSavePngTextId = 605;
inline constexpr int kSaveCsvTextId = 606;
inline constexpr int kHitsTextId = 607;
inline constexpr int kExpectedTextId = 608;
inline constexpr int kBandTextId = 609;
inline constexpr int kChiSquareTextId = 610;
inline constexpr int kFairTextId = 611;
inline constexpr int kUnusualTextId = 612;
inline constexpr int kHottestTextId = 613;
inline constexpr int kColdestTextId = 614;
inline constexpr int kDetectableTextId = 615;
inline constexpr int kNoSpinsTextId = 616;
inline constexpr int kBetTextId = 617;
inline constexpr int kNowTextId = 618;
inline constexpr int kLongestTextId = 619;
inline constexpr int kChanceNowTextId = 620;
inline constexpr int kChanceAnyTextId = 621;
inline constexpr int kIndependentTextId = 622;
inline constexpr int kAbsencesOfTextId = 623;
inline constexpr int kObservedTextId = 624;
inline constexpr int kGeometricTextId = 625;
inline constexpr int kNoBetsTextId = 626;
inline constexpr int kExpectedScoreTextId = 628;
inline constexpr int kTwoSdTextId = 629;
inline constexpr int kDrawdownTextId = 630;
inline constexpr int kExpectedLossTextId = 631;
inline constexpr int kDrawdownLineTextId = 632;
inline constexpr int kWithinLuckTextId = 633;
inline constexpr int kBeyondLuckTextId = 634;
inline constexpr int kSpinTextId = 635;
inline constexpr int kCannotSaveTextId = 637;
inline constexpr int kCannotReadLogTextId = 638;
inline constexpr int kReadingLogTextId = 1520;
inline constexpr int kNumberTextId = 639;
inline constexpr int kAbsenceLengthTextId = 640;

// The backtest window.
// Texts of the backtest window in the string table.
inline constexpr int kBacktestTitleTextId = 700;
inline constexpr int kSpinsGroupTextId = 701;
inline constexpr int kFromLogTextId = 702;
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
inline constexpr int kSettingsMissingTextId = 717;
inline constexpr int kSettingsDamagedTextId = 718;
inline constexpr int kNotSpinsTextId = 719;
inline constexpr int kCannotReadSpinsTextId = 720;
inline constexpr int kCancelledTextId = 721;
inline constexpr int kDoneTextId = 722;
inline constexpr int kChooseCompareTextId = 723;
inline constexpr int kCannotSaveFileTextId = 724;
inline constexpr int kChooseSpinsTextId = 725;
inline constexpr int kChooseSettingsTextId = 726;
inline constexpr int kRunningTextId = 727;
// Counted words, their forms split by '|' (see text_numbers.h).
inline constexpr int kSpinFormsTextId = 1201;
inline constexpr int kChipFormsTextId = 1202;
// The backtest's summary in the window's language.
inline constexpr int kSummarySpinsTextId = 1210;
inline constexpr int kSummarySeedTextId = 1211;
inline constexpr int kSummaryFinalTextId = 1212;
inline constexpr int kSummaryLowestTextId = 1213;
inline constexpr int kSummaryHighestTextId = 1214;
inline constexpr int kSummaryAtSpinTextId = 1215;
inline constexpr int kSummaryFieldTextId = 1290;
inline constexpr int kSummaryDriftedTextId = 1291;
inline constexpr int kSummaryStakesTextId = 1216;
inline constexpr int kSummaryWinsTextId = 1217;
inline constexpr int kSummaryLongestTextId = 1218;
inline constexpr int kSummaryLargestTextId = 1219;
inline constexpr int kSummaryWheelTextId = 1220;
inline constexpr int kSummaryChiSquareTextId = 1221;
inline constexpr int kSummaryHitsTextId = 1222;
inline constexpr int kSummaryExpectedLossTextId = 1223;
inline constexpr int kSummaryOfStakesTextId = 1224;
inline constexpr int kSummaryStoppedTextId = 1225;
inline constexpr int kSummaryRuleAtSpinTextId = 1226;
inline constexpr int kSummaryCategoriesTextId = 1227;
inline constexpr int kSummaryColumnsTextId = 1228;
inline constexpr int kSummaryWithChipsTextId = 1229;
inline constexpr int kSummaryTitleTextId = 1230;
// What is wrong with a spins file.
inline constexpr int kProblemAtLineTextId = 1235;
inline constexpr int kNotANumberProblemTextId = 1236;
inline constexpr int kNotALogLineProblemTextId = 1237;
inline constexpr int kMismatchProblemTextId = 1238;
inline constexpr int kTooLongProblemTextId = 1239;
// Choices left incomplete, and the export dialogs.
inline constexpr int kNoSpinsFileTextId = 1240;
inline constexpr int kNoSettingsFileTextId = 1241;
inline constexpr int kSaveCurveCsvTextId = 1242;
inline constexpr int kSaveChartPngTextId = 1243;
inline constexpr int kCsvFilterTextId = 1244;
inline constexpr int kPngFilterTextId = 1245;
inline constexpr int kSettingsFilterTextId = 1246;
inline constexpr int kSpinsFilterTextId = 1247;
// The statistics: ties, odds, counted words, and what the log gave.
inline constexpr int kOneNumberTextId = 1270;
inline constexpr int kTiedNumbersTextId = 1271;
inline constexpr int kAndMoreTextId = 1272;
inline constexpr int kOddsTextId = 1273;
inline constexpr int kOddsBelowTextId = 1274;
inline constexpr int kHitFormsTextId = 1275;
inline constexpr int kNumberFormsTextId = 1276;
inline constexpr int kBandPerNumberTextId = 1277;
inline constexpr int kTooFewToJudgeTextId = 1278;
inline constexpr int kTooFewToTestTextId = 1279;
inline constexpr int kLogWholeTextId = 1280;
inline constexpr int kLogDamagedTextId = 1281;
inline constexpr int kLogCutTextId = 1282;
// Axis titles with their units.
inline constexpr int kSpinNumberAxisTextId = 1285;
inline constexpr int kMoneyAxisTextId = 1286;
inline constexpr int kHitsAxisTextId = 1287;
inline constexpr int kAbsencesAxisTextId = 1288;
inline constexpr int kAbsenceLengthAxisTextId = 1289;
// A number typed on the table: the digits so far, and one refused.
inline constexpr int kTypedNumberTextId = 1400;
inline constexpr int kTypedRefusedTextId = 1401;
// Spins pasted from the clipboard: the dialog, what the clipboard holds, the progress.
inline constexpr int kPasteTitleTextId = 1402;
inline constexpr int kPasteCountTextId = 1403;
inline constexpr int kPasteFirstTextId = 1404;
inline constexpr int kPasteLastTextId = 1405;
inline constexpr int kPasteNewestFirstTextId = 1406;
inline constexpr int kPasteOldestFirstTextId = 1407;
inline constexpr int kPasteNothingTextId = 1408;
inline constexpr int kPasteBadItemTextId = 1409;
inline constexpr int kPasteTooManyTextId = 1410;
inline constexpr int kPasteProgressTextId = 1411;
inline constexpr int kPasteStopTextId = 1412;
// The table rules dialog: its title, la partage, and a file that could not be saved.
inline constexpr int kTableRulesTitleTextId = 1500;
inline constexpr int kLaPartageTextId = 1501;
inline constexpr int kTableRulesNotSavedTextId = 1502;
// The property a window carries to name its chapter of the manual (an anchor
// of manual.html): F1 there opens the manual at it.
inline constexpr char kManualChapterProperty[] = "manualChapter";
// The manual's window, and the one-line hints that say what a reading means.
inline constexpr int kManualTitleTextId = 1700;
inline constexpr int kFirstSleeperHintTextId = 1710;  // the sleepers' columns, in order
inline constexpr int kFirstLimitHintTextId = 1720;    // the limits' fields, in order
// The chart module could not be loaded; the table goes on.
inline constexpr int kChartModuleMissingTextId = 728;

}  // namespace vellantorium
