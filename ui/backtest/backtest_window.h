#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "backtest_worker.h"
#include "chart_windows.h"

class QChart;
class QChartView;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTimer;
class QValueAxis;

namespace vellantorium {

class ActiveResources;
class ConfigFilePort;

// The backtest window: spins from the log, a file or the generator, settings
// from the current folder or a file, run on a worker thread through the
// replay tool's own code; the score curve, the tool's summary, a comparison
// with a second settings file, and CSV and PNG exports. Never modal; what the
// table does is untouched by it.
class BacktestWindow final : public ChartWindow {
    Q_OBJECT

public:
    enum class SpinsSource { Log, File, Random };

    // currentSettings: the folder's settings, read on this thread when a run starts.
    BacktestWindow(const ActiveResources& resources, ConfigFilePort& currentSettings, std::filesystem::path logPath,
                   QWidget* parent = nullptr);
    ~BacktestWindow() override;

    void Retranslate() override;

    // Choices, as the controls make them.
    void SetSpinsSource(SpinsSource source, const QString& file = QString());
    void SetRandom(int count, int seed);
    // Empty: the current folder.
    void SetSettingsFile(const QString& file);
    void SetStopRules(bool on);

    // "Запустить", and "Сравнить" with the second file given; false when a
    // run goes on already or the choices are incomplete (said in a box).
    bool Run();
    bool Compare(const QString& secondSettings);
    void Cancel();
    bool Busy() const { return job_.Busy(); }

    // Exports of what is shown; CSV runs the same spins again on the worker,
    // one file per curve shown.
    bool SavePng(const QString& path);
    bool SaveCsv(const QStringList& paths);

    // Seams that tests answer: file names asked for, and message boxes.
    void SetFileChooser(std::function<QString(bool save, const QString& title, const QString& filter)> chooser) {
        chooseFile_ = std::move(chooser);
    }
    void SetMessageBox(std::function<void(const QString& text)> box) { showMessage_ = std::move(box); }

    QProgressBar* progressBar() const { return progress_; }
    QPushButton* runButton() const { return runButton_; }
    QPushButton* compareButton() const { return compareButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QLineSeries* curve(int index) const { return curves_[static_cast<std::size_t>(index)]; }
    QLabel* summaryLabel(int index) const { return summaries_[static_cast<std::size_t>(index)]; }
    // The curve's name and colour above its summary.
    QLabel* summaryTitle(int index) const { return summaryTitles_[static_cast<std::size_t>(index)]; }
    QScrollArea* summaryArea() const { return summaryArea_; }
    QLineEdit* spinsFileEdit() const { return spinsFile_; }
    QLineEdit* settingsFileEdit() const { return settingsFile_; }
    QLabel* noteLabel() const { return note_; }
    QChartView* chartView() const { return view_; }
    // The summaries shown, as "--summary" prints them (the labels show the
    // same figures in the program's language).
    const std::vector<std::string>& Summaries() const { return shownSummaries_; }

signals:
    // A run has ended, shown or not.
    void finished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A line of the note above the chart, kept so that it follows the language.
    struct NoteLine {
        int id = 0;
        QString arg;
    };

    struct Choice {
        BacktestSpins spins;
        std::uint64_t seed = 0;
        bool stopRules = false;
        std::optional<std::string> settingsFile;  // none: the current folder
        std::optional<std::string> secondSettings;
    };

    void Build();
    QString Text(int id) const;
    std::optional<Choice> CurrentChoice() const;
    // The text id of what the choices lack, 0 when they are complete.
    int MissingChoice() const;
    QString NoteText(const std::vector<NoteLine>& lines) const;
    void ShowSummaries();
    // file with the extension of the filter when it has none.
    static QString WithSuffix(const QString& file, const QString& suffix);
    BacktestTask MakeTask(const Choice& choice, const std::optional<std::string>& settingsFile,
                          std::vector<NoteLine>& notes, std::string csvFile = std::string());
    bool Start(const Choice& choice, const QStringList& csvFiles);
    void Finished(std::vector<BacktestTaskResult> results);
    void ShowResults();
    void Poll();
    void UpdateEnabled();
    QString CurveName(const std::optional<std::string>& settingsFile) const;

    const ActiveResources& resources_;
    ConfigFilePort& currentSettings_;
    std::filesystem::path logPath_;
    std::function<QString(bool, const QString&, const QString&)> chooseFile_;
    std::function<void(const QString&)> showMessage_;

    BackgroundJob<std::vector<BacktestTaskResult>> job_;
    bool exporting_ = false;  // the run writes CSV files, the shown results stay
    std::optional<Choice> running_;
    std::vector<NoteLine> runningNotes_;
    QStringList runningCsv_;
    // What is shown, and how it was made (for the CSV export).
    std::optional<Choice> shown_;
    std::vector<BacktestTaskResult> shownResults_;
    std::vector<std::string> shownSummaries_;
    std::vector<NoteLine> shownNotes_;
    std::vector<NoteLine> noteShown_;  // what the note says now

    QRadioButton* fromLog_ = nullptr;
    QRadioButton* fromFile_ = nullptr;
    QRadioButton* fromRandom_ = nullptr;
    QLineEdit* spinsFile_ = nullptr;
    QPushButton* browseSpins_ = nullptr;
    QSpinBox* count_ = nullptr;
    QSpinBox* seed_ = nullptr;
    QLabel* seedLabel_ = nullptr;
    QRadioButton* currentFolder_ = nullptr;
    QRadioButton* settingsFromFile_ = nullptr;
    QLineEdit* settingsFile_ = nullptr;
    QPushButton* browseSettings_ = nullptr;
    QCheckBox* stopRules_ = nullptr;
    QPushButton* runButton_ = nullptr;
    QPushButton* compareButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* csvButton_ = nullptr;
    QPushButton* pngButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* note_ = nullptr;
    QChart* chart_ = nullptr;
    QChartView* view_ = nullptr;
    QValueAxis* spinAxis_ = nullptr;
    QValueAxis* scoreAxis_ = nullptr;
    std::array<QLineSeries*, 2> curves_{};
    std::array<QLabel*, 2> summaries_{};
    std::array<QLabel*, 2> summaryTitles_{};
    QScrollArea* summaryArea_ = nullptr;
    QTimer* poll_ = nullptr;
    QGroupBox* spinsGroup_ = nullptr;
    QGroupBox* settingsGroup_ = nullptr;
};

}  // namespace vellantorium
