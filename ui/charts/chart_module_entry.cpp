// The entry of the module "vellantorium-charts", the only symbol it exports.

#include <QtGlobal>

#include "linked_chart_windows.h"

extern "C" Q_DECL_EXPORT vellantorium::ChartWindows* vellantorium_chart_windows(int seam) {
    if (seam != vellantorium::kChartWindowsSeam) return nullptr;
    return &vellantorium::LinkedChartWindows();
}
