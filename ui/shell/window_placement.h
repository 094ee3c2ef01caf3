#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

namespace vellantorium {

class UserStore;

// Where a window of this size may go so that it is on a visible screen: the
// wanted place when its title bar is on one of the screens, moved in so the
// whole window shows where it fits; else the first screen's top-left corner.
QPoint VisiblePosition(QPoint wanted, QSize size, const std::vector<QRect>& screens);

// The frame's place at its last close, if one was stored.
std::optional<QPoint> StoredPosition(const UserStore& store);
// At the close: the place, and the frame shown normally.
void StorePlacement(UserStore& store, QPoint position);

}  // namespace vellantorium
