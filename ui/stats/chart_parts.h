#pragma once

#include <QColor>

class QAbstractAxis;
class QChart;
class QChartView;
class QLineSeries;
class QWidget;

namespace vellantorium {

// What the statistics window's tabs draw their charts with.
QChartView* MakeView(QChart* chart, QWidget* parent);
QLineSeries* AddLine(QChart* chart, const QColor& color, Qt::PenStyle style, QAbstractAxis* x, QAbstractAxis* y);

}  // namespace vellantorium
