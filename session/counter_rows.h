#pragma once

#include <array>
#include <string>

#include "bet_types.h"
#include "session_ids.h"
#include "text_source.h"
#include "tracker.h"

namespace vellantorium {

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
