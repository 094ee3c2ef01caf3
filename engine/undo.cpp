#include <algorithm>
#include <cstddef>
#include <cstring>

#include "tracker.h"

namespace vellantorium {

void Tracker::TakeSnapshot() {
    BeginCommand();
    BeginSnapshot().items.CopyFrom(hot_, HotOffset(kCustomGroupCategory) + InUse(kCustomGroupCategory));
    EndCommand();
}

// Everything of a snapshot but the items.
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

void Tracker::RestoreSnapshot() {
    stakesStale_ = true;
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
    // Only the items in use come back; a slot beyond them keeps what a hit did to it.
    for (int k = 0; k < kCategoryCount; ++k) {
        const std::size_t hot = static_cast<std::size_t>(HotOffset(k));
        const int n = InUse(k);
        std::copy_n(snapshot.items.absenceCount.begin() + hot, n, hot_.absenceCount.begin() + hot);
        std::copy_n(snapshot.items.step.begin() + hot, n, hot_.step.begin() + hot);
        std::copy_n(snapshot.items.lockedUntilHit.begin() + hot, n, hot_.lockedUntilHit.begin() + hot);
    }
    s_.spinCount -= 1;
}

void Tracker::Undo() {
    BeginCommand();
    s_.recentCount = std::max(s_.recentCount - 1, s_.recentFirst);
    RebuildRecentText();
    s_.showBets = 1;
    RestoreSnapshot();
    if (s_.snapshotCount == s_.snapshotFirst) {
        if (tone_ != nullptr) tone_->Tone(2000, 100);
        s_.undoUnavailable = 1;
    }
    EndCommand();
}

void Tracker::Reset() {
    BeginCommand();
    if (log_ != nullptr) log_->EndSession();
    for (int k = 0; k < kCategoryCount; ++k) {
        const int hot = HotOffset(k);
        const int n = InUse(k);
        std::fill_n(hot_.absenceCount.data() + hot, n, 0);
        std::fill_n(hot_.step.data() + hot, n, -1);
        std::fill_n(hot_.lockedUntilHit.data() + hot, n, 0);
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
    EndCommand();
}

}  // namespace vellantorium
