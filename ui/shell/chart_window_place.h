#pragma once

#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

namespace vellantorium {

class UserStore;

// Where a chart window first opens: beside the table (right, then left, then
// below), clear of the table and of the other chart windows where the screen
// has the room, narrowed or lowered down to its least size to get there;
// where nothing is clear, the place that hides the least of the table, then of
// the others. Frames, all of them, in screen coordinates.
QRect ChartWindowPlace(const QRect& table, QSize wanted, QSize least, const std::vector<QRect>& others,
                       const QRect& screen);

// A chart window's frame as the player left it, per window (name); none when
// never stored or damaged.
std::optional<QRect> StoredChartWindow(const UserStore& store, const char* name);
void StoreChartWindow(UserStore& store, const char* name, const QRect& frame);

}  // namespace vellantorium
