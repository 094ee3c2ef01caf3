/*
 * Keeps the frame's position in the user store and brings a wanted position back onto a screen
 * that exists now.
 */
#include "window_placement.h"

#include <algorithm>
#include <climits>

#include "user_store.h"

namespace vellantorium {

namespace {

constexpr int kShowNormal = 1;
// Enough of the title bar to take hold of the window.
constexpr int kGrip = 32;
// Beyond any desktop; a damaged store's values past it are no place at all.
constexpr int kFarthest = 1000000;

}  // namespace

QPoint VisiblePosition(QPoint wanted, QSize size, const std::vector<QRect>& screens) {
    if (screens.empty()) return wanted;
    // The point that must lie on a screen: for a width of 800 it is 32 right and 8 down from the
    // corner.
    const QPoint grip = wanted + QPoint(std::min(kGrip, size.width() / 2), kGrip / 4);
    for (const QRect& screen : screens) {
        if (!screen.contains(grip)) continue;
        QPoint place = wanted;
        // An axis too large for the screen is not clamped, as std::clamp needs low <= high. Screen
        // 0 to 1919, width 800: a wanted 1500 becomes 1919 + 1 - 800 = 1120.
        if (size.width() <= screen.width())
            place.setX(std::clamp(place.x(), screen.left(), screen.right() + 1 - size.width()));
        if (size.height() <= screen.height()) {
            place.setY(std::clamp(place.y(), screen.top(), screen.bottom() + 1 - size.height()));
        }
        return place;
    }
    return screens.front().topLeft();
}

std::optional<QPoint> StoredPosition(const UserStore& store) {
    const int left = store.ReadInt(kPlacementSection, "Left", INT_MIN);
    const int top = store.ReadInt(kPlacementSection, "Top", INT_MIN);
    // A missing value reads as INT_MIN, so this test rejects it too.
    const auto far = [](int value) { return value < -kFarthest || value > kFarthest; };
    if (far(left) || far(top)) return std::nullopt;
    return QPoint(left, top);
}

void StorePlacement(UserStore& store, QPoint position) {
    store.WriteInt(kPlacementSection, "Left", position.x());
    store.WriteInt(kPlacementSection, "Top", position.y());
    store.WriteInt(kPlacementSection, "ShowCmd", kShowNormal);
}

}  // namespace vellantorium
