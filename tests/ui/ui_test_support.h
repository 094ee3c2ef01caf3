#pragma once

#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "active_resources.h"
#include "config_file.h"
#include "log_file.h"
#include "message_boxes.h"
#include "ports.h"
#include "vellantorium_dlg.h"

namespace vellantorium::test {

class FixedClock final : public Clock {
public:
    LocalTime Now() override { return {2024, 3, 9, 14, 5, 7}; }
};

// Tones from any thread, kept in order. A delay makes each tone take time, as
// a real one does.
class RecordingTone final : public TonePort {
public:
    explicit RecordingTone(int delayMs = 0) : delayMs_(delayMs) {}

    void Tone(int frequencyHz, int durationMs) override {
        {
            std::lock_guard lock(mutex_);
            tones_.emplace_back(frequencyHz, durationMs);
        }
        changed_.notify_all();
        if (delayMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
    }

    std::vector<std::pair<int, int>> Tones() const {
        std::lock_guard lock(mutex_);
        return tones_;
    }
    int Count() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(tones_.size());
    }
    // Waits until there are at least count tones; false when the bound passes first.
    bool WaitFor(int count, std::chrono::milliseconds bound = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, bound, [&] { return static_cast<int>(tones_.size()) >= count; });
    }

private:
    int delayMs_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<int, int>> tones_;
};

// Answers the boxes at once and keeps what they said.
class AnsweringBoxes final : public MessageBoxes {
public:
    void Inform(QWidget* /*parent*/, const QString& title, const QString& text) override {
        informed.push_back(title + QStringLiteral(": ") + text);
    }
    bool AskYesNo(QWidget* /*parent*/, const QString& title, const QString& text) override {
        asked.push_back(title + QStringLiteral(": ") + text);
        return answer;
    }

    std::vector<QString> informed;
    std::vector<QString> asked;
    bool answer = false;
};

// A table window over a temporary working directory.
struct WindowHarness {
    explicit WindowHarness(int toneDelayMs = 0)
        : tone(toneDelayMs), configFiles(directory.path().toStdString()), logFile(directory.path().toStdString()) {}

    std::unique_ptr<CVellantoriumDlg> Make(std::unique_ptr<Tracker> tracker = nullptr) {
        auto window = std::make_unique<CVellantoriumDlg>(
            CVellantoriumDlg::Services{resources, tone, boxes, configFiles, logFile, clock}, std::move(tracker));
        return window;
    }

    QString LogPath() const { return directory.filePath(QStringLiteral("log.txt")); }

    QTemporaryDir directory;
    ActiveResources resources;
    RecordingTone tone;
    AnsweringBoxes boxes;
    ConfigFileDirectory configFiles;
    LogFile logFile;
    FixedClock clock;
};

}  // namespace vellantorium::test
