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
    UndoSnapshot& snapshot = undoSnapshots_[static_cast<std::size_t>(snapshotCount % kUndoDepth)];
    // Blocks are fixed-size; only the layout of custom groups they describe changes.
    snapshot.made = true;
    snapshot.groupCount = categories[kCustomGroupCategory].itemCount;
    snapshot.score = score;
    snapshot.hasLogPosition = log_ != nullptr && log_->IsOpen();
    if (snapshot.hasLogPosition) {
        snapshot.logPosition = log_->GetPosition();
        snapshot.logSession = log_->SessionSerial();
    }
    snapshotCount += 1;
    if (snapshotCount - snapshotFirst > kUndoDepth) snapshotFirst += 1;
    return snapshot;
}

void Tracker::RecordItems(int category, ItemState* record) const {
    for (const BetItem& item : ItemsInUse(category)) RecordItem(item, record++);
}

void Tracker::RestoreSnapshot() {
    snapshotCount -= 1;
    if (snapshotCount < snapshotFirst) {
        snapshotCount = snapshotFirst;
        return;
    }
    const UndoSnapshot& snapshot = undoSnapshots_[static_cast<std::size_t>(snapshotCount % kUndoDepth)];
    // Groups added or removed since: the item layout no longer matches, so the
    // snapshot is used up without restoring anything.
    if (!snapshot.made || snapshot.groupCount != categories[kCustomGroupCategory].itemCount) return;
    score = snapshot.score;
    if (log_ != nullptr && log_->IsOpen() && snapshot.hasLogPosition && snapshot.logSession == log_->SessionSerial()) {
        log_->TruncateTo(snapshot.logPosition);
    }
    for (int k = 0; k < kCategoryCount; ++k) {
        const ItemState* in = snapshot.items.data() + ItemOffset(k);
        for (BetItem& item : ItemsInUse(k)) {
            item.absenceCount = in->absenceCount;
            item.step = in->step;
            item.lockedUntilHit = in->lockedUntilHit;
            ++in;
        }
    }
    spinCount -= 1;
}

void Tracker::Undo() {
    recentCount = std::max(recentCount - 1, recentFirst);
    RebuildRecentText();
    showBets = 1;
    RestoreSnapshot();
    if (snapshotCount == snapshotFirst) {
        if (tone_ != nullptr) tone_->Tone(2000, 100);
        undoUnavailable = 1;
    }
}

void Tracker::Reset() {
    if (log_ != nullptr) log_->EndSession();
    for (int k = 0; k < kCategoryCount; ++k) {
        for (BetItem& item : ItemsInUse(k)) {
            item.absenceCount = 0;
            item.step = -1;
            item.lockedUntilHit = 0;
        }
    }
    spinCount = 0;
    score = 0.0f;
    recentCount = 0;
    recentFirst = 0;
    snapshotCount = 0;
    snapshotFirst = 0;
    RebuildRecentText();
    undoUnavailable = 1;
    showBets = 1;
}

}  // namespace vellantorium
