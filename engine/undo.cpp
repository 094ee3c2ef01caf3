#include <algorithm>
#include <cstddef>
#include <cstring>

#include "tracker.h"

namespace vellantorium {

void Tracker::TakeSnapshot() {
    UndoSnapshot& snapshot = BeginSnapshot();
    for (int k = 0; k < kCategoryCount; ++k) RecordItems(k, snapshot.items.data() + ItemOffset(k));
}

// Everything of a snapshot but the items; a spin records those as it visits them.
UndoSnapshot& Tracker::BeginSnapshot() {
    UndoSnapshot& snapshot = undoSnapshots_[static_cast<std::size_t>(s_.snapshotCount % kUndoDepth)];
    // Blocks are fixed-size; only the layout of custom groups they describe changes.
    snapshot.made = true;
    snapshot.groupCount = s_.categories[kCustomGroupCategory].itemCount;
    snapshot.score = s_.score;
    snapshot.hasLogPosition = log_ != nullptr && log_->IsOpen();
    if (snapshot.hasLogPosition) {
        snapshot.logPosition = log_->GetPosition();
        snapshot.logSession = log_->SessionSerial();
    }
    s_.snapshotCount += 1;
    if (s_.snapshotCount - s_.snapshotFirst > kUndoDepth) s_.snapshotFirst += 1;
    return snapshot;
}

void Tracker::RecordItems(int category, ItemState* record) const {
    for (const BetItem& item : ItemsInUse(category)) RecordItem(item, record++);
}

void Tracker::RestoreSnapshot() {
    s_.snapshotCount -= 1;
    if (s_.snapshotCount < s_.snapshotFirst) {
        s_.snapshotCount = s_.snapshotFirst;
        return;
    }
    const UndoSnapshot& snapshot = undoSnapshots_[static_cast<std::size_t>(s_.snapshotCount % kUndoDepth)];
    // Groups added or removed since: the item layout no longer matches, so the
    // snapshot is used up without restoring anything.
    if (!snapshot.made || snapshot.groupCount != s_.categories[kCustomGroupCategory].itemCount) return;
    s_.score = snapshot.score;
    if (log_ != nullptr && log_->IsOpen() && snapshot.hasLogPosition && snapshot.logSession == log_->SessionSerial()) {
        log_->TruncateTo(snapshot.logPosition);
    }
    for (int k = 0; k < kCategoryCount; ++k) {
        const ItemState* in = snapshot.items.data() + ItemOffset(k);
        for (BetItem& item : MutableItemsInUse(k)) {
            item.absenceCount = in->absenceCount;
            item.step = in->step;
            item.lockedUntilHit = in->lockedUntilHit;
            ++in;
        }
    }
    s_.spinCount -= 1;
}

void Tracker::Undo() {
    s_.recentCount = std::max(s_.recentCount - 1, s_.recentFirst);
    RebuildRecentText();
    s_.showBets = 1;
    RestoreSnapshot();
    if (s_.snapshotCount == s_.snapshotFirst) {
        if (tone_ != nullptr) tone_->Tone(2000, 100);
        s_.undoUnavailable = 1;
    }
}

void Tracker::Reset() {
    if (log_ != nullptr) log_->EndSession();
    for (int k = 0; k < kCategoryCount; ++k) {
        for (BetItem& item : MutableItemsInUse(k)) {
            item.absenceCount = 0;
            item.step = -1;
            item.lockedUntilHit = 0;
        }
    }
    s_.spinCount = 0;
    s_.score = 0.0f;
    s_.recentCount = 0;
    s_.recentFirst = 0;
    s_.snapshotCount = 0;
    s_.snapshotFirst = 0;
    RebuildRecentText();
    s_.undoUnavailable = 1;
    s_.showBets = 1;
}

}  // namespace vellantorium
