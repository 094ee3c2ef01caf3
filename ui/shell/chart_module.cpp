/*
 * Finds the chart windows' interface: the linked one if set, else the one loaded earlier, else the
 * first folder whose module loads and answers its entry function.
 */
#include "chart_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace vellantorium {

namespace {

ChartWindows* gLinked = nullptr;
ChartWindows* gLoaded = nullptr;

}  // namespace

ChartWindows* ChartModule::LoadFrom(const QString& dir) {
    QLibrary library(QDir(dir).absoluteFilePath(QStringLiteral("vellantorium-charts")));
    // Kept loaded for good: its windows and their classes live in it.
    if (!library.load()) return nullptr;
    // The entry receives the seam constant and may itself return null, which callers treat like a
    // module that failed to load.
    const auto entry = reinterpret_cast<ChartWindowsEntry>(library.resolve(kChartWindowsEntry));
    return entry != nullptr ? entry(kChartWindowsSeam) : nullptr;
}

ChartWindows* ChartModule::Windows(QString& missing) {
    if (gLinked != nullptr) return gLinked;
    if (gLoaded != nullptr) return gLoaded;
    const QDir programDir(QCoreApplication::applicationDirPath());
    for (const QString& dir : {QStringLiteral("."), QStringLiteral(VT_CHART_MODULE_DIR)}) {
        // A failure is not remembered, so the next call searches both folders again.
        gLoaded = LoadFrom(QDir::cleanPath(programDir.absoluteFilePath(dir)));
        if (gLoaded != nullptr) return gLoaded;
    }
    missing = QStringLiteral("vellantorium-charts");
    return nullptr;
}

void ChartModule::UseLinked(ChartWindows* windows) {
    gLinked = windows;
}

}  // namespace vellantorium
