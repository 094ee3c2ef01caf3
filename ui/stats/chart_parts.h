#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <filesystem>

class QAbstractAxis;
class QChart;
class QChartView;
class QLineSeries;
class QWidget;

namespace vellantorium {

// What the statistics window's tabs draw their charts with.
QChartView* MakeView(QChart* chart, QWidget* parent);
QLineSeries* AddLine(QChart* chart, const QColor& color, Qt::PenStyle style, QAbstractAxis* x, QAbstractAxis* y);
// An export of a tab, written whole or not at all, never over the program's
// own files beside the log.
bool WriteBytes(const QString& path, const QByteArray& bytes, const std::filesystem::path& logPath);

}  // namespace vellantorium
