#include "chart_window_place.h"

#include <QString>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "user_store.h"

namespace vellantorium {

namespace {

constexpr int kGap = 8;
// Beyond any desktop; a damaged store's values past it are no place at all.
constexpr int kFarthest = 1000000;

std::int64_t Overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : static_cast<std::int64_t>(common.width()) * common.height();
}

std::string Section(const char* name) {
    return std::string("Workspace/") + name;
}

}  // namespace

QRect ChartWindowPlace(const QRect& table, QSize wanted, QSize least, const std::vector<QRect>& others,
                       const QRect& screen) {
    least = least.boundedTo(wanted);
    const QSize size = wanted.boundedTo(screen.size()).expandedTo(least);
    // Each side of the table, the room there, and the window fitted into it.
    std::vector<QRect> candidates;
    const auto fit = [&](QRect room) {
        room = room.intersected(screen);
        if (room.width() < least.width() || room.height() < least.height()) return;
        const QSize fitted = size.boundedTo(room.size());
        candidates.emplace_back(room.topLeft(), fitted);
        // Also its far corner: where windows must overlap, less of one is hidden.
        candidates.emplace_back(QPoint(room.right() + 1 - fitted.width(), room.bottom() + 1 - fitted.height()), fitted);
    };
    // Either side of the table the whole height of the screen, level with the table first.
    const int top = std::clamp(table.top(), screen.top(), screen.bottom());
    fit(QRect(QPoint(table.right() + 1 + kGap, top), screen.bottomRight()));
    fit(QRect(QPoint(table.right() + 1 + kGap, screen.top()), screen.bottomRight()));
    fit(QRect(QPoint(screen.left(), top), QPoint(table.left() - 1 - kGap, screen.bottom())));
    fit(QRect(screen.topLeft(), QPoint(table.left() - 1 - kGap, screen.bottom())));
    fit(QRect(QPoint(screen.left(), table.bottom() + 1 + kGap), screen.bottomRight()));
    // Beside a chart window already open, on the side away from the table.
    for (const QRect& other : others) {
        fit(QRect(QPoint(other.left(), other.bottom() + 1 + kGap), QPoint(other.right(), screen.bottom())));
        fit(QRect(QPoint(other.right() + 1 + kGap, other.top()), screen.bottomRight()));
        // Left of it, and below the table short of it.
        fit(QRect(screen.topLeft(), QPoint(other.left() - 1 - kGap, screen.bottom())));
        fit(QRect(QPoint(screen.left(), table.bottom() + 1 + kGap), QPoint(other.left() - 1 - kGap, screen.bottom())));
    }
    // Where no room is clear: the right of the table, kept on the screen.
    QRect fallback(QPoint(table.right() + 1 + kGap, table.top()), size);
    fallback.moveLeft(
        std::clamp(fallback.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())));
    fallback.moveTop(
        std::clamp(fallback.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())));
    candidates.push_back(fallback);
    candidates.emplace_back(screen.topLeft(), size);

    const auto cost = [&](const QRect& place) {
        std::int64_t others_ = 0;
        for (const QRect& other : others) others_ += Overlap(place, other);
        // The table first: it is what the player plays on.
        return std::pair(Overlap(place, table), others_);
    };
    QRect best = candidates.front();
    for (const QRect& place : candidates) {
        if (cost(place) < cost(best)) best = place;
    }
    return best;
}

std::optional<QRect> StoredChartWindow(const UserStore& store, const char* name) {
    const std::string section = Section(name);
    const int left = store.ReadInt(section.c_str(), "Left", INT_MIN);
    const int top = store.ReadInt(section.c_str(), "Top", INT_MIN);
    const int width = store.ReadInt(section.c_str(), "Width", 0);
    const int height = store.ReadInt(section.c_str(), "Height", 0);
    const auto far = [](int value) { return value < -kFarthest || value > kFarthest; };
    if (far(left) || far(top) || width <= 0 || height <= 0 || width > kFarthest || height > kFarthest) {
        return std::nullopt;
    }
    return QRect(left, top, width, height);
}

void StoreChartWindow(UserStore& store, const char* name, const QRect& frame) {
    const std::string section = Section(name);
    store.WriteInt(section.c_str(), "Left", frame.left());
    store.WriteInt(section.c_str(), "Top", frame.top());
    store.WriteInt(section.c_str(), "Width", frame.width());
    store.WriteInt(section.c_str(), "Height", frame.height());
}

}  // namespace vellantorium
