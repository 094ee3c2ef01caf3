#pragma once

#include <QValueAxis>
#include <cmath>

namespace vellantorium {

// Ticks on whole numbers of a round step (1, 2 or 5 times a power of ten),
// about six of them, from zero to the first tick at or above top: counts and
// spins read as whole numbers, and the plot has no empty quarter beyond them.
inline void RoundAxis(QValueAxis* axis, double top) {
    if (!(top >= 1.0)) top = 1.0;
    double step = 1.0;
    for (double magnitude = 1.0; top / step > 6.0; magnitude *= 10.0) {
        for (const double m : {1.0, 2.0, 5.0}) {
            step = m * magnitude;
            if (top / step <= 6.0) break;
        }
    }
    // Set only when they change: each setting lays the whole chart out again.
    const double max = std::ceil(top / step) * step;
    if (axis->tickType() == QValueAxis::TicksDynamic && axis->tickAnchor() == 0.0 && axis->tickInterval() == step &&
        axis->min() == 0.0 && axis->max() == max) {
        return;
    }
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0.0);
    axis->setTickInterval(step);
    axis->setRange(0.0, max);
    // "%d" draws no labels at all once the chart localizes its numbers (Qt 6.4).
    axis->setLabelFormat(QStringLiteral("%.0f"));
}

}  // namespace vellantorium
