#pragma once

#include <QString>

#include "chart_windows.h"

namespace vellantorium {

// The chart windows come from the module "vellantorium-charts", looked for
// beside the program and then in the package's library folder, and loaded the
// first time a chart window is opened; the program itself never links the
// chart library.
class ChartModule {
public:
    // Null when the module cannot be found or loaded; `missing` then names it.
    static ChartWindows* Windows(QString& missing);
    // The module in that folder, or null.
    static ChartWindows* LoadFrom(const QString& dir);
    // Windows linked into the running binary instead (the tests); null goes
    // back to the module.
    static void UseLinked(ChartWindows* windows);
};

}  // namespace vellantorium
