#pragma once

#include <array>
#include <string>

#include "bet_types.h"
#include "text_source.h"
#include "tracker.h"

namespace vellantorium {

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

// A number lies in at most 16 bets of the fixed categories, and every custom
// group may hold it: the store has room for all of them, so no group is cut off.
inline constexpr int kCounterRowCapacity = 16 + kMaxGroups;

// The pop-up's contents: the header of the first column and, per row, the
// bet's name and its absence counter.
struct CounterRows {
    std::string headerText;
    std::array<std::string, kCounterRowCapacity> nameTexts;
    std::array<std::string, kCounterRowCapacity> countTexts;
    int rowCount = 0;
};

// Every bet that holds the number, category by category (only the custom
// groups for zero), switched-off categories included. The number's rows of
// the tracker's tables are sorted into ascending item order on the way; their
// order means nothing elsewhere. Texts come from the active language.
void ShowCountersFor(Tracker& tracker, const TextSource& texts, int number, CounterRows& rows);

}  // namespace vellantorium
