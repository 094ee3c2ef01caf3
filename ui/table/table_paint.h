#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <span>

#include "tracker.h"

namespace vellantorium {

struct TableFonts {
    QFont counter;
    QFont stake;
    int stakeHeight = 0;
};

// Paints the table for the tracker's state within the picture's shown bands:
// the clean picture from background, the absence counters (the largest in
// green) and, while stakes are shown, the stake boxes of the even chances,
// straight onto the painter (no picture-sized copy to compose in), clipped to
// the bands as the picture's own edges would clip them. Reads the tracker only.
void DrawTable(QPainter& p, const QImage& background, std::span<const QRect> bands, const Tracker& tracker,
               const TableFonts& fonts);

}  // namespace vellantorium
