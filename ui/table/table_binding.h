#pragma once

#include <memory>

#include "active_resources.h"
#include "clock.h"
#include "config_file_port.h"
#include "field_edits.h"
#include "log_file_port.h"
#include "message_boxes.h"
#include "ports.h"
#include "question_box.h"
#include "ready_session.h"
#include "table_notifier.h"
#include "table_session.h"

namespace vellantorium {

// What the table window and its session use from outside; all of it outlives both.
struct TableServices {
    ActiveResources& resources;
    TonePort& tone;
    MessageBoxes& messages;
    ConfigFilePort& configFiles;
    LogFilePort& logFile;
    Clock& clock;
};

// The session as the windows hold it: the ready session over the table
// window's fields and question box, and the notifier every command goes
// through. Its owner (the frame) makes it before the table window and hands it
// to the window, which binds the ports to itself; it must outlive the window.
class TableBinding {
public:
    // A null tracker gets the defaults.
    TableBinding(const TableServices& services, std::unique_ptr<Tracker> tracker);
    TableBinding(const TableBinding&) = delete;
    TableBinding& operator=(const TableBinding&) = delete;

    TableSession& session() { return ready_.session(); }
    Tracker& tracker() { return ready_.session().tracker(); }
    ReadySession& ready() { return ready_; }
    FieldEdits& fields() { return fields_; }
    QuestionBox& question() { return question_; }
    TableNotifier& notifier() { return notifier_; }

private:
    FieldEdits fields_;
    QuestionBox question_;
    ReadySession ready_;
    TableNotifier notifier_;
};

}  // namespace vellantorium
