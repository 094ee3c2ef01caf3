/*
 * Paints the table in layers: background bands first, then the absence counters, then the stake
 * boxes. DrawTable is the entry and clips counters and stakes to the bands it has just drawn.
 * Positions are in picture pixels, so the caller translates the painter to the picture's origin
 * beforehand.
 */
#include "table_paint.h"

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QString>
#include <algorithm>

#include "table_geometry.h"

namespace vellantorium {

namespace {

const QColor kCounterColour(255, 255, 255);
const QColor kLargestCounterColour(0, 255, 0);
const QColor kStakeFill(255, 255, 255);
const QColor kStakeText(0, 0, 0);
const QColor kStakeFrame(0, 0, 200);

// Offsets of the counter's text top-left in its cell.
constexpr int kCounterX = 29;
// With these offsets the counter of number 5, whose cell starts at (96, 48), has its text's
// top-left at (125, 83).
constexpr int kCounterY = 35;
// Room for texts that run past their cell; nothing clips them.
constexpr int kTextRoom = 1000;

// The first pass finds the largest count, the second draws. Every number that ties for the largest
// is green, so with all counts at 0 all are.
void DrawCounters(QPainter& p, const Tracker& tracker, const TableFonts& fonts) {
    const auto numbers = tracker.Items(static_cast<int>(Category::Numbers));
    int largest = 0;
    for (int n = 0; n < kNumberCount; ++n) largest = std::max(largest, numbers[n].absenceCount);
    p.setFont(fonts.counter);
    p.setBackgroundMode(Qt::TransparentMode);
    for (int n = 0; n < kNumberCount; ++n) {
        const int count = numbers[n].absenceCount;
        const TableRect cell = NumberCell(n);
        p.setPen(count == largest ? kLargestCounterColour : kCounterColour);
        p.drawText(QRect(cell.left + kCounterX, cell.top + kCounterY, kTextRoom, kTextRoom),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::number(count));
    }
}

void DrawStakes(QPainter& p, const Tracker& tracker, TableFonts& fonts) {
    bool fontSet = false;
    p.setPen(kStakeText);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(kStakeFill);
    for (int k = 0; k <= 2; ++k) {
        if (tracker.categories[k].enabled == 0) continue;
        const auto items = tracker.Items(k);
        for (int j = 0; j <= 1; ++j) {
            const float stake = Tracker::StakeOf(items[j]);
            // A negative stake means no box; a stake of 0 still gets one.
            if (stake < 0.0f) continue;
            const TableRect box = StakeBox(k, j);
            const QRect rect(box.left, box.top, box.width, box.height);
            p.fillRect(rect, kStakeFill);
            const int centre = box.left + box.width / 2;
            const int top = box.top + box.height / 2 - fonts.stakeHeight / 2;
            if (!fontSet) {
                p.setFont(fonts.Stake());
                fontSet = true;
            }
            // The cast drops the fraction: 12.9 is shown as 12.
            p.drawText(QRect(centre - kTextRoom, top, 2 * kTextRoom, kTextRoom),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, QString::number(static_cast<int>(stake)));
            // A one-pixel frame inside the box's edges.
            p.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), kStakeFrame);
            // QRect's bottom() and right() are the last pixels inside: for the box at top 205 and
            // height 22, bottom() is 226.
            p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), kStakeFrame);
            p.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), kStakeFrame);
            p.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), kStakeFrame);
        }
    }
}

}  // namespace

void DrawTable(QPainter& p, const Picture& background, std::span<const QRect> bands, const Tracker& tracker,
               TableFonts& fonts) {
    QRegion shown;
    for (const QRect& band : bands) {
        background.Draw(p, band.topLeft(), band);
        shown += band;
    }
    p.save();
    // IntersectClip keeps a clip the painter already has, such as that of a paint event; save and
    // restore undo the clip, pen and font set here.
    p.setClipRegion(shown, Qt::IntersectClip);
    DrawCounters(p, tracker, fonts);
    if (tracker.showBets != 0) DrawStakes(p, tracker, fonts);
    p.restore();
}

}  // namespace vellantorium
