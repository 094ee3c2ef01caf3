// The statistics window over a long history, without a display: its update
// after one spin, and its opening over a long log with the log switch on.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "active_resources.h"
#include "log_file.h"
#include "play_stats.h"
#include "session_log.h"
#include "stats_window.h"
#include "system_clock.h"
#include "tracker.h"
#include "tracker_edit.h"

namespace vellantorium {
namespace {

constexpr int kHistory = 100000;

// A tracker with every fixed category on and stakes running, after
// kHistory spins that were also written to a log in a temporary folder.
struct History {
    History() : logFile(directory.path().toStdString()), log(logFile, resources, clock) {
        TrackerEdit edit(tracker);
        for (int k = 0; k < kCustomGroupCategory; ++k) edit.categories[k].enabled = 1;
        for (int k = 0; k < kCategoryCount; ++k) {
            for (BetItem& item : edit.ItemsInUse(k)) item.threshold = item.threshold1 = 10;
        }
        stats = std::make_unique<PlayStats>(tracker);
        stats->Sync(tracker, PlayStats::Command::Other);
        tracker.SetSessionLog(&log);
        for (int i = 0; i < kHistory; ++i) Spin();
        log.EndSession();
        tracker.SetSessionLog(nullptr);
    }
    void Spin() {
        tracker.EnterNumber(static_cast<int>(random() % 37));
        stats->Sync(tracker, PlayStats::Command::Spin);
    }

    QTemporaryDir directory;
    ActiveResources resources;
    SystemClock clock;
    LogFile logFile;
    CSessionLog log;
    Tracker tracker;
    std::mt19937 random{12345};
    std::unique_ptr<PlayStats> stats;
};

History& SharedHistory() {
    static History history;
    return history;
}

// Paint events that reach the statistics window or any widget inside it.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* window) : window_(window) { QApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QApplication::instance()->removeEventFilter(this); }
    std::int64_t paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            paints += 1;
        }
        return false;
    }

private:
    QWidget* window_;
};

// The chart's scene, the view and the window each hand their repaint on
// through a posted event: a few passes of the event loop see it painted.
void LetItPaint() {
    for (int pass = 0; pass < 4; ++pass) QApplication::processEvents();
}

// The window's part of a measured spin: callgrind counts this alone
// (--toggle-collect on this function).
std::int64_t measuredRefreshes = 0;  // over every run, to divide callgrind's count by

[[gnu::noinline]] void RefreshAndPaint(StatsWindow& window, bool paint) {
    measuredRefreshes += 1;
    window.Refresh();
    if (paint) LetItPaint();
}

enum class Paint { None, Changed, Whole };

// One spin entered and the window brought up to date, the given tab in view:
// without its paint, with what changed painted as the event loop does after
// a spin, or with the whole window painted again.
void AfterSpin(benchmark::State& state, Paint paint) {
    History& history = SharedHistory();
    StatsWindow window(*history.stats, history.resources, history.logFile.Path());
    window.tabs()->setCurrentIndex(static_cast<int>(state.range(0)));
    window.show();
    LetItPaint();
    // The window settles first: the summaries' heights, Qt's caches of glyphs and layouts.
    for (int spin = 0; spin < 20; ++spin) {
        history.Spin();
        window.Refresh();
        LetItPaint();
    }
    PaintCounter counter(&window);
    for (auto _ : state) {
        history.Spin();
        RefreshAndPaint(window, paint == Paint::Changed);
        if (paint == Paint::Whole) window.repaint();
    }
    state.counters["history"] = static_cast<double>(history.stats->WheelSpins().size());
    state.counters["paints"] =
        benchmark::Counter(static_cast<double>(counter.paints), benchmark::Counter::kAvgIterations);
}

void BM_StatsAfterSpin(benchmark::State& state) {
    AfterSpin(state, Paint::None);
}
BENCHMARK(BM_StatsAfterSpin)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_StatsAfterSpinPainted(benchmark::State& state) {
    AfterSpin(state, Paint::Changed);
}
BENCHMARK(BM_StatsAfterSpinPainted)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_StatsAfterSpinWholeRepaint(benchmark::State& state) {
    AfterSpin(state, Paint::Whole);
}
BENCHMARK(BM_StatsAfterSpinWholeRepaint)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The window made, every spin of the log read, shown and painted once.
void BM_StatsOpenOverLog(benchmark::State& state) {
    History& history = SharedHistory();
    std::int64_t read = 0;
    for (auto _ : state) {
        auto window = std::make_unique<StatsWindow>(*history.stats, history.resources, history.logFile.Path());
        window->SetUseLog(true);
        window->show();
        // The log is read in the background: until it comes, then painted.
        while (window->ReadingLog()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
        read = static_cast<std::int64_t>(history.stats->WheelSpins().size());
        state.PauseTiming();
        window.reset();
        history.stats->DropLogSpins();
        state.ResumeTiming();
    }
    state.counters["logSpins"] = static_cast<double>(read);
}
BENCHMARK(BM_StatsOpenOverLog)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace vellantorium

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::fprintf(stderr, "window refreshes measured, every run: %lld\n",
                 static_cast<long long>(vellantorium::measuredRefreshes));
    benchmark::Shutdown();
    return 0;
}
