/*
 * Fills the pop-up with the bets that hold a number and their absence counters. For each category
 * the tracker sorts the number's membership row, and kRows decides whether its first entry or
 * every entry is listed and how it is named. Rows are appended to parallel arrays until they are
 * full; rowCount alone tells which are valid, as older texts beyond it are not cleared.
 */
#include "counter_rows.h"

#include <algorithm>
#include <span>

#include "catalogue.h"
#include "safe_format.h"

namespace vellantorium {

namespace {

enum class RowsOf { First, Every };

struct CategoryRows {
    RowsOf rows;
    int textId;     // the text of the row, or of item 0 of an even chance
    bool numbered;  // formatted with the item index + 1
};

// Indexed by category, so the order must match the tracker's. The line for single numbers keeps
// the one after it at index 10; its -1 is not looked up, because the loop skips that category.
constexpr std::array<CategoryRows, kCategoryCount> kRows{{
    {RowsOf::First, kBlackRowTextId, false},
    {RowsOf::First, kEvenRowTextId, false},
    {RowsOf::First, kLowRowTextId, false},
    {RowsOf::First, kDozenRowTextId, true},
    {RowsOf::First, kColumnRowTextId, true},
    {RowsOf::Every, kSixLineRowTextId, true},
    {RowsOf::Every, kCornerRowTextId, true},
    {RowsOf::First, kStreetRowTextId, true},
    {RowsOf::Every, kSplitRowTextId, true},
    {RowsOf::Every, -1, true},  // single numbers have no row
    {RowsOf::Every, kGroupRowTextId, true},
}};

constexpr int kSingleNumberCategory = 9;

}  // namespace

void ShowCountersFor(Tracker& tracker, const TextSource& texts, int number, CounterRows& rows) {
    // Set before the range check, so a number off the table still gets its header, over an empty
    // list.
    rows.headerText = SafeFormat(texts.Text(kCounterHeaderTextId), {number});
    rows.rowCount = 0;
    if (number < 0 || number >= kNumberCount) return;
    // Zero lies in no bet of the fixed categories that the pop-up lists.
    const int first = number == 0 ? kCustomGroupCategory : 0;
    for (int k = first; k < kCategoryCount; ++k) {
        if (k == kSingleNumberCategory) continue;
        const std::span<const std::int32_t> row = tracker.SortMembershipRow(k, number);
        const int count = RowEntryCount(row);
        if (count == 0) continue;
        const std::span<const std::int32_t> entries = row.subspan(1, static_cast<std::size_t>(count));
        const CategoryRows& kind = kRows[k];
        const std::span<const BetItem> items = tracker.Items(k);
        const int listed = kind.rows == RowsOf::First ? 1 : count;
        for (int e = 0; e < listed && rows.rowCount < kCounterRowCapacity; ++e) {
            const int item = entries[e];
            // Tested before a row is taken, so a skipped entry leaves no gap in the list.
            if (item < 0 || item >= static_cast<int>(items.size())) continue;
            const int i = rows.rowCount++;
            // Items count from 0 but are shown from 1: item 4 is formatted as 5. An even chance
            // has two texts with consecutive ids, item 0 taking the first.
            rows.nameTexts[i] = kind.numbered ? SafeFormat(texts.Text(kind.textId), {item + 1})
                                              : texts.Text(kind.textId + (item == 0 ? 0 : 1));
            rows.countTexts[i] = SafeFormat("%2d", {items[item].absenceCount});
        }
    }
}

}  // namespace vellantorium
