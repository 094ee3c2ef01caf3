#pragma once

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>

#include "background_job.h"
#include "chart_windows.h"
#include "play_stats.h"
#include "spins_reader.h"

class QAbstractSeries;
class QBarSet;
class QCheckBox;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QScatterSeries;
class QTabWidget;
class QTimer;
class QTableWidget;
class QValueAxis;
class QBarCategoryAxis;

namespace vellantorium {

class ActiveResources;
class WheelTab;

// The statistics window: numbers, sleepers and score on three tabs, beside
// the table and never modal. It reads the frame's PlayStats; the frame
// calls Refresh after each spin or command. Only the tab in view is redrawn;
// the others catch up when they are shown.
class StatsWindow final : public ChartWindow {
    Q_OBJECT

public:
    enum Tab { kNumbersTab = 0, kSleepersTab = 1, kScoreTab = 2, kWheelTab = 3 };

    StatsWindow(PlayStats& stats, const ActiveResources& resources, std::filesystem::path logPath,
                QWidget* parent = nullptr);
    ~StatsWindow() override;

    void Refresh() override;
    void Retranslate() override;

    // The switch for every spin of the log. The log is read in the background
    // (its share read said meanwhile), and again when the session changes
    // before it is done; when it cannot be read, the switch goes off.
    void SetUseLog(bool on);
    bool ReadingLog() const { return logJob_.Busy(); }

    // Exports of a tab: its chart as PNG, its table as CSV.
    bool SaveChartPng(int tab, const QString& path);
    bool SaveTableCsv(int tab, const QString& path);
    // Asks for the file name; tests answer it.
    void SetFileChooser(std::function<QString(const QString& filter)> chooser) { chooseFile_ = std::move(chooser); }

    QTabWidget* tabs() const { return tabs_; }
    WheelTab* wheelTab() const { return wheelTab_; }
    QCheckBox* useLogBox() const { return useLog_; }
    QTableWidget* sleepersTable() const { return sleepers_; }
    QLabel* summaryLabel(int tab) const { return summaries_[tab]; }
    // What the log gave when it was switched on, and where it stopped.
    QLabel* logNote() const { return logNote_; }
    QValueAxis* spinAxis() const { return spinAxis_; }
    QBarSet* hitsSet() const { return hits_; }
    // The score curve: its whole buckets, and the spins since.
    QLineSeries* scoreSeries() const { return scoreLine_; }
    QLineSeries* scoreTailSeries() const { return scoreTail_; }
    QScatterSeries* drawdownSeries() const { return drawdownMarks_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Build();
    // Each tab's own file: its chart and table made, its texts, its refresh and its CSV.
    void BuildNumbersTab();
    void BuildSleepersTab();
    void BuildScoreTab();
    void RetranslateNumbersTab();
    void RetranslateSleepersTab();
    void RetranslateScoreTab();
    void RefreshTab(int tab);
    void RefreshNumbers();
    void RefreshSleepers();
    void RefreshHistogram();
    void RefreshScore();
    void ExportChart(int tab);
    void ExportTable(int tab);
    QString Text(int id) const;
    QString Figure(double value) const;
    QString Money(double value) const;
    QString Chance(double p) const;
    QString NumbersOf(const WheelCounts& counts, std::int64_t count) const;
    void ShowLogNote();
    void ReadLog();
    QString BetName(const TrackedBet& bet) const;
    QString NumbersCsv() const;
    QString SleepersCsv() const;
    QString ScoreCsv() const;

    PlayStats& stats_;
    const ActiveResources& resources_;
    std::filesystem::path logPath_;
    std::function<QString(const QString&)> chooseFile_;
    std::array<bool, 3> stale_{true, true, true};

    QTabWidget* tabs_ = nullptr;
    WheelTab* wheelTab_ = nullptr;  // a tab of its own file, refreshed and exported by itself
    QCheckBox* useLog_ = nullptr;
    QLabel* logNote_ = nullptr;
    struct LogRead {
        bool unreadable = false;
        bool readFailed = false;
        std::int64_t spins = 0;
        SpinsReader::Problem problem = SpinsReader::Problem::None;
        std::uint64_t line = 0;
    };
    LogRead logRead_;
    struct LogSpins {
        LogRead read;
        std::vector<std::uint8_t> spins;
    };
    BackgroundJob<LogSpins> logJob_;
    QTimer* logProgress_ = nullptr;  // the share read, in the note
    QLocale locale_ = QLocale::c();  // numbers as the active language writes them
    std::array<QLabel*, 3> summaries_{};
    std::array<QWidget*, 3> summaryBoxes_{};
    std::array<QChartView*, 3> views_{};
    std::array<QWidget*, 3> pages_{};
    std::array<QWidget*, 6> exportButtons_{};

    QBarSet* hits_ = nullptr;
    QLineSeries* expectedLine_ = nullptr;
    QLineSeries* bandLow_ = nullptr;
    QLineSeries* bandHigh_ = nullptr;
    QValueAxis* hitsAxis_ = nullptr;
    QValueAxis* numbersAxis_ = nullptr;
    bool barHolderQuiet_ = false;

    QTableWidget* sleepers_ = nullptr;
    QLabel* sleepersNote_ = nullptr;
    std::vector<int> sleeperBets_;  // the bet of each row
    int chosenBet_ = -1;
    QBarSet* absencesObserved_ = nullptr;
    QLineSeries* absencesExpected_ = nullptr;
    QValueAxis* absenceCountAxis_ = nullptr;
    QBarCategoryAxis* absenceLengthAxis_ = nullptr;
    QChart* histogramChart_ = nullptr;
    AbsenceHistogramBuilder histogram_;  // of the chosen bet, read on from the last spin seen
    std::uint64_t histogramRevision_ = 0;

    // The score tab's whole buckets, kept while the session only grows.
    struct CurveCache {
        std::uint64_t revision = ~std::uint64_t{0};
        std::size_t bucket = 0;
        std::size_t read = 0;  // spins in whole buckets
        double start = 0.0;
        QList<QPointF> curve, mean, low, high;
        double lowest = 0.0;
        double highest = 0.0;
    };
    CurveCache curveCache_;
    QLineSeries* scoreLine_ = nullptr;
    QLineSeries* expectedScore_ = nullptr;
    QLineSeries* scoreLow_ = nullptr;
    QLineSeries* scoreHigh_ = nullptr;
    // The spins since the last whole bucket.
    QLineSeries* scoreTail_ = nullptr;
    QLineSeries* expectedTail_ = nullptr;
    QLineSeries* lowTail_ = nullptr;
    QLineSeries* highTail_ = nullptr;
    QScatterSeries* drawdownMarks_ = nullptr;
    QValueAxis* spinAxis_ = nullptr;
    QValueAxis* moneyAxis_ = nullptr;
};

}  // namespace vellantorium
