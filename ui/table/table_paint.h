#pragma once

#include <QFont>
#include <QImage>

#include "tracker.h"

namespace vellantorium {

struct TableFonts {
    QFont counter;
    QFont stake;
    int stakeHeight = 0;
};

// Composes the table for the tracker's state in work: the clean picture from
// background, the absence counters (the largest in green) and, while stakes
// are shown, the stake boxes of the even chances. Reads the tracker only.
// Both images are the picture's size and format.
void ComposeTable(QImage& work, const QImage& background, const Tracker& tracker, const TableFonts& fonts);

}  // namespace vellantorium
