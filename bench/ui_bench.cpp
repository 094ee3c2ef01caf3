// The table window's paint and click, without a display.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "active_resources.h"
#include "config_file.h"
#include "log_file.h"
#include "message_boxes.h"
#include "system_clock.h"
#include "table_geometry.h"
#include "table_window.h"
#include "tracker_edit.h"
#include "ui_ids.h"

namespace vellantorium {
namespace {

class SilentTone final : public TonePort {
public:
    void Tone(int, int) override {}
};

class NoBoxes final : public MessageBoxes {
public:
    void Inform(QWidget*, const QString&, const QString&) override {}
    bool AskYesNo(QWidget*, const QString&, const QString&) override { return false; }
};

// A window made as the program makes it, over a temporary folder.
struct Bench {
    Bench()
        : configFiles(directory.path().toStdString()),
          logFile(directory.path().toStdString()),
          session(TableWindow::Services{resources, tone, boxes, configFiles, logFile, clock}, nullptr),
          window(TableWindow::Services{resources, tone, boxes, configFiles, logFile, clock}, session) {
        window.MakeFromTemplate();
    }

    QTemporaryDir directory;
    ActiveResources resources;
    SilentTone tone;
    NoBoxes boxes;
    ConfigFileDirectory configFiles;
    LogFile logFile;
    SystemClock clock;
    TableBinding session;
    TableWindow window;
};

// The busiest table: counters of one to three digits, all six stake boxes.
void BM_PaintTable(benchmark::State& state) {
    Bench bench;
    TrackerEdit t = Edit(bench.window.tracker());
    auto numbers = t.Items(static_cast<int>(Category::Numbers));
    for (int n = 0; n < kNumberCount; ++n) numbers[n].absenceCount = n * 7;
    for (int k = 0; k <= 2; ++k) {
        t.categories[k].enabled = 1;
        for (BetItem& item : t.Items(k).first(2)) {
            item.progression.steps[0] = 16;
            item.step = 0;
        }
    }
    QImage image(bench.window.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        bench.window.PaintTable(painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintTable)->Unit(benchmark::kMicrosecond);

// The whole table picture alone, as the window keeps the built-in one
// (1: runs of one colour, expanded as painted) against plain pixels (0).
void BM_PaintPicture(benchmark::State& state) {
    ActiveResources resources;
    const Picture runs = resources.Builtin().BitmapPicture(kTableBitmapId);
    const Picture plain(runs.ToImage());
    const Picture& picture = state.range(0) == 1 ? runs : plain;
    QImage image(runs.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        picture.Draw(painter, QPoint(0, 0), QRect(QPoint(0, 0), picture.size()));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// From the mouse event to the fields written; the signal thread only gets woken.
void BM_ClickToFields(benchmark::State& state) {
    Bench bench;
    const TableRect cell = NumberCell(17);
    const QPointF point(cell.left + 10, cell.top + 10);
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, point, bench.window.mapToGlobal(point), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&bench.window, &press);
    }
    state.counters["spins"] = bench.window.tracker().spinCount;
}
BENCHMARK(BM_ClickToFields)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellantorium

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
