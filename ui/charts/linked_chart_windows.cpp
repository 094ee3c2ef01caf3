/*
 * Makes the statistics and backtest windows for callers that see only the ChartWindows interface,
 * so the concrete classes stay on this side of the seam.
 */
#include "linked_chart_windows.h"

#include "backtest_window.h"
#include "stats_window.h"

namespace vellantorium {

namespace {

class Linked final : public ChartWindows {
public:
    ChartWindow* MakeStatsWindow(PlayStats& stats, const ActiveResources& resources,
                                 const std::filesystem::path& logPath, QWidget* parent) override {
        return new StatsWindow(stats, resources, logPath, parent);
    }
    ChartWindow* MakeBacktestWindow(const ActiveResources& resources, ConfigFilePort& currentSettings,
                                    const std::filesystem::path& logPath, QWidget* parent) override {
        return new BacktestWindow(resources, currentSettings, logPath, parent);
    }
};

}  // namespace

ChartWindows& LinkedChartWindows() {
    // Made on the first call and shared by later ones; it holds no state of its own.
    static Linked windows;
    return windows;
}

}  // namespace vellantorium
