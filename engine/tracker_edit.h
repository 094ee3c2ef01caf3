#pragma once

#include <span>
#include <utility>

#include "settle_pass.h"
#include "tracker.h"

namespace vellantorium {

// Write access to a tracker's state, for tests and benchmarks that need a
// state the commands would take many spins to reach. The program never uses it.
class TrackerEdit {
    Tracker& tracker_;

public:
    // Categories written through it take effect from the next spin on.
    explicit TrackerEdit(Tracker& tracker) : tracker_(tracker) { tracker_.MarkCategoriesEdited(); }

    std::array<BetCategory, kCategoryCount>& categories = tracker_.s_.categories;
    float& score = tracker_.s_.score;
    float& chipValue = tracker_.s_.chipValue;
    std::int32_t& repeatLast = tracker_.s_.repeatLast;
    std::int32_t& asyncReset = tracker_.s_.asyncReset;
    std::int32_t& alwaysMaxBets = tracker_.s_.alwaysMaxBets;
    std::int32_t& monitorMode = tracker_.s_.monitorMode;
    std::int32_t& showBets = tracker_.s_.showBets;
    std::int32_t& undoUnavailable = tracker_.s_.undoUnavailable;
    std::int32_t& spinCount = tracker_.s_.spinCount;
    std::array<std::int32_t, 6>& recentNumbers = tracker_.s_.recentNumbers;
    std::int32_t& recentCount = tracker_.s_.recentCount;
    std::int32_t& recentFirst = tracker_.s_.recentFirst;
    std::int32_t& snapshotCount = tracker_.s_.snapshotCount;
    std::int32_t& snapshotFirst = tracker_.s_.snapshotFirst;

    std::span<BetItem> Items(int category) {
        tracker_.MarkItemsEdited();
        return tracker_.MutableItems(category);
    }
    std::span<BetItem> ItemsInUse(int category) {
        tracker_.MarkItemsEdited();
        return tracker_.MutableItemsInUse(category);
    }
    std::span<std::int32_t> MembershipRow(int category, int number) {
        const std::span<const std::int32_t> row = std::as_const(tracker_).MembershipRow(category, number);
        return {const_cast<std::int32_t*>(row.data()), row.size()};  // the tracker's own words
    }
    void SetGroupMembership(std::span<const std::int32_t> table) { tracker_.SetGroupMembership(table); }
    void DrawThreshold(BetItem& item) { tracker_.DrawThreshold(item); }
    void StopAllBets(int category) {
        tracker_.BeginCommand();
        tracker_.StopAllBets(category);
        tracker_.EndCommand();
    }
    void LockRunningBets(int category) {
        tracker_.BeginCommand();
        tracker_.LockRunningBets(category);
        tracker_.EndCommand();
    }
    void SetSeries(int category, int item, std::int32_t spins) { tracker_.SetSeries(category, item, spins); }
    void RestoreSnapshot() {
        tracker_.BeginCommand();
        tracker_.RestoreSnapshot();
        tracker_.EndCommand();
    }
    // The settlement of every bet item by item and every category's counters
    // on their own, or the checked settlement, the few items' loop and the
    // sweep over categories that only count (eight items at a time only
    // where `wide` and the processor allow).
    void UseSettlement(bool checked, bool wide) { tracker_.UseSettlement(checked, wide); }
};

inline TrackerEdit Edit(Tracker& tracker) {
    return TrackerEdit(tracker);
}

}  // namespace vellantorium
