#pragma once

#include "chart_windows.h"

namespace vellantorium {

// The chart windows as linked into this binary: what the module hands out,
// and what tests use without loading it.
ChartWindows& LinkedChartWindows();

}  // namespace vellantorium
