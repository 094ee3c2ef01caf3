// One backtest in the backtest window, for bench/backtest_bench.sh: random
// spins with a seed on the settings of a folder, on the offscreen platform.
// Prints the summary shown (to compare with the tool's), then on standard
// error the wall time from "Запустить" to the curve drawn and how many times
// the window was repainted meanwhile.
//
//   backtest_window_run FOLDER SPINS SEED
#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QProgressBar>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "active_resources.h"
#include "backtest_window.h"
#include "config_file.h"

namespace {

// Counts the paints of the window's progress bar during the run.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: backtest_window_run FOLDER SPINS SEED\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vellantorium::ActiveResources resources;
    vellantorium::ConfigFileDirectory folder(argv[1]);
    vellantorium::BacktestWindow window(resources, folder, std::string(argv[1]) + "/log.txt");
    window.resize(900, 700);
    window.show();
    QApplication::processEvents();
    window.SetRandom(std::atoi(argv[2]), std::atoi(argv[3]));

    PaintCounter counter;
    window.progressBar()->installEventFilter(&counter);
    QEventLoop loop;
    QObject::connect(&window, &vellantorium::BacktestWindow::finished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    if (!window.Run()) return 1;
    loop.exec();
    window.chartView()->repaint();  // the curve drawn
    const qint64 ms = timer.elapsed();
    for (const std::string& summary : window.Summaries()) std::fputs(summary.c_str(), stdout);
    std::fprintf(stderr, "window run: %lld ms, progress bar painted %d times\n", static_cast<long long>(ms),
                 counter.paints);
    return 0;
}
