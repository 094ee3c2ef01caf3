#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "clock.h"
#include "config_file_port.h"
#include "field_port.h"
#include "log_file_port.h"
#include "ports.h"
#include "question_port.h"
#include "session_log.h"
#include "settings_model.h"
#include "stop_rules.h"
#include "table_session.h"
#include "text_source.h"
#include "tracker_settings.h"

namespace vellantorium {

// What a session is made over; all of it outlives the session.
struct SessionServices {
    FieldPort& fields;
    QuestionPort& question;
    ConfigFilePort& configFiles;
    LogFilePort& logFile;
    const TextSource& texts;  // the log's texts, of the active language
    Clock& clock;
    TonePort* tone = nullptr;  // null: the signals stay silent
    bool logSpins = true;      // false: the log file is never touched
    // Milliseconds for the minutes of play; empty: no time passes.
    std::function<std::int64_t()> milliseconds;
};

// A table as a simulation plays it, made once per configuration and shared by
// every session played on it: the tracker's rules as the settings give them,
// and the player's limits.
struct TableSetup {
    std::shared_ptr<const TrackerSettings> rules;
    StopLimits limits;
    bool laPartage = false;  // the table's rule, kept beside the settings
};

TableSetup MakeTableSetup(const SettingsModel& model, const StopLimits& limits, bool laPartage = false);

// The one way to make a table session ready to play, for the window, the
// replay tool and the simulations alike: the tracker wired to its log and
// tones, the settings model and the stop rules with their clock.
class ReadySession {
public:
    // A null tracker gets the defaults.
    ReadySession(std::unique_ptr<Tracker> tracker, const SessionServices& services);
    // A simulated table, ready to play at once: no fields, log, tones, clock
    // or files; the setup's rules applied and its limits set. Its settings
    // model stays unloaded: nothing runs the settings command on it.
    ReadySession(std::unique_ptr<Tracker> tracker, const TableSetup& setup);
    // The same simulated table ready for another session, as a new one made
    // over `setup` with a tracker drawing from `random` would be.
    void Restart(const TableSetup& setup, std::unique_ptr<RandomSource> random);
    ReadySession(const ReadySession&) = delete;
    ReadySession& operator=(const ReadySession&) = delete;

    TableSession& session() { return session_; }
    const TableSession& session() const { return session_; }
    // Not for a simulated table, which has no log.
    CSessionLog& log() { return *log_; }

    // As the window starts: the settings captured, loaded and applied, the
    // limits read from their file, the fields showing the tracker.
    void Start();
    // As the window ends: the log's session ends.
    void End() {
        if (log_) log_->EndSession();
    }

private:
    void Deal(const TableSetup& setup);

    std::unique_ptr<CSessionLog> log_;
    TableSession session_;
    ConfigFilePort& configFiles_;
};

}  // namespace vellantorium
