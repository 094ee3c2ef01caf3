#include "chart_parts.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPen>

#include "outside_file.h"

namespace vellantorium {

QChartView* MakeView(QChart* chart, QWidget* parent) {
    chart->setAnimationOptions(QChart::NoAnimation);
    // Grid and axis lines one pixel wide as before, but cosmetic: a line item
    // of any other width works out its outline with a stroker each time the
    // scene looks for what to repaint.
    for (QAbstractAxis* axis : chart->axes()) {
        QPen grid = axis->gridLinePen();
        grid.setWidth(0);
        axis->setGridLinePen(grid);
        QPen line = axis->linePen();
        line.setWidth(0);
        axis->setLinePen(line);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing, false);
    view->setMinimumSize(520, 260);
    return view;
}

QLineSeries* AddLine(QChart* chart, const QColor& color, Qt::PenStyle style, QAbstractAxis* x, QAbstractAxis* y) {
    auto* line = new QLineSeries(chart);
    QPen pen(color);
    pen.setWidth(2);
    pen.setStyle(style);
    line->setPen(pen);
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
    return line;
}

bool WriteBytes(const QString& path, const QByteArray& bytes, const std::filesystem::path& logPath) {
    OutputGuard kept;
    const std::u8string folder = logPath.parent_path().u8string();
    kept.AddOwnFiles(folder.empty() ? std::string(".") : std::string(folder.begin(), folder.end()));
    return WriteWholeFile(path.toUtf8().toStdString(),
                          std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                          kept) == FileProblem::None;
}

}  // namespace vellantorium
