/*
 * Gives names to the string table ids that StatsWindow looks up through Text, so each value must
 * match its entry in the table; the run has gaps at 627 and 636, so an id cannot be reached by
 * counting on from another.
 */
#pragma once

namespace vellantorium {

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
// The text needs a %1, which RefreshSleepers fills with the number of tracked bets.
inline constexpr int kChanceAnyTextId = 621;
inline constexpr int kIndependentTextId = 622;
// Its %1 takes the bet's name, for the title of the histogram.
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
// Its %1 takes the path that could not be written.
inline constexpr int kCannotSaveTextId = 637;
inline constexpr int kCannotReadLogTextId = 638;
inline constexpr int kNumberTextId = 639;
inline constexpr int kAbsenceLengthTextId = 640;

}  // namespace vellantorium
