#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

#include "active_resources.h"
#include "config_file.h"
#include "fixed_clock.h"
#include "log_file.h"
#include "message_boxes.h"
#include "ports.h"
#include "recording_tone.h"
#include "table_window.h"

namespace vellantorium::test {

using testing::FixedClock;
using testing::RecordingTone;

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

    // The harness owns each window's session, as the frame does: the window
    // must go before the harness.
    std::unique_ptr<TableWindow> Make(std::unique_ptr<Tracker> tracker = nullptr) {
        const TableWindow::Services services{resources, tone, boxes, configFiles, logFile, clock};
        sessions.push_back(std::make_unique<TableBinding>(services, std::move(tracker)));
        return std::make_unique<TableWindow>(services, *sessions.back());
    }

    QString LogPath() const { return directory.filePath(QStringLiteral("log.txt")); }

    QTemporaryDir directory;
    ActiveResources resources;
    RecordingTone tone;
    AnsweringBoxes boxes;
    ConfigFileDirectory configFiles;
    LogFile logFile;
    FixedClock clock{{2024, 3, 9, 14, 5, 7}};
    std::vector<std::unique_ptr<TableBinding>> sessions;
};

}  // namespace vellantorium::test
