#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <functional>
#include <optional>
#include <span>

#include "picture.h"
#include "tracker.h"

namespace vellantorium {

struct TableFonts {
    QFont counter;
    // The stake font is made when a stake is first drawn: finding its size
    // loads its face at several sizes, and most starts show no stake.
    std::function<QFont()> makeStake;
    std::optional<QFont> stake;
    int stakeHeight = 0;

    const QFont& Stake() {
        if (!stake) stake = makeStake ? makeStake() : QFont();
        return *stake;
    }
};

// Paints the table for the tracker's state within the picture's shown bands:
// the clean picture from background, the absence counters (the largest in
// green) and, while stakes are shown, the stake boxes of the even chances,
// straight onto the painter (no picture-sized copy to compose in), clipped to
// the bands as the picture's own edges would clip them. Reads the tracker only.
void DrawTable(QPainter& p, const Picture& background, std::span<const QRect> bands, const Tracker& tracker,
               TableFonts& fonts);

}  // namespace vellantorium
