#pragma once

#include <QWidget>
#include <filesystem>

namespace vellantorium {

class ActiveResources;
class ConfigFilePort;
class PlayStats;

// A window that draws charts: the statistics and the backtest windows. They
// live in a module of their own ("vellantorium-charts"), loaded when one is
// first opened, so that the chart library costs nothing at start.
class ChartWindow : public QWidget {
public:
    using QWidget::QWidget;
    // Every text again, in the active language.
    virtual void Retranslate() = 0;
    // The statistics changed (only the statistics window shows them).
    virtual void Refresh() {}
};

// What the module gives the frame. Everything crossing the seam is a type of
// the program itself or of Qt Widgets, never of the chart library.
class ChartWindows {
public:
    virtual ~ChartWindows() = default;
    virtual ChartWindow* MakeStatsWindow(PlayStats& stats, const ActiveResources& resources,
                                         const std::filesystem::path& logPath, QWidget* parent) = 0;
    virtual ChartWindow* MakeBacktestWindow(const ActiveResources& resources, ConfigFilePort& currentSettings,
                                            const std::filesystem::path& logPath, QWidget* parent) = 0;
};

// The module's one entry: extern "C" ChartWindows* vellantorium_chart_windows(int seam).
// A module built against another shape of this seam answers null.
inline constexpr int kChartWindowsSeam = 1;
inline constexpr char kChartWindowsEntry[] = "vellantorium_chart_windows";
using ChartWindowsEntry = ChartWindows* (*)(int seam);

}  // namespace vellantorium
