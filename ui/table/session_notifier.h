#pragma once

#include <QObject>

#include "command.h"
#include "table_session.h"

namespace vellantorium {

// What changed in the session, for whoever follows it.
enum class SessionChange {
    Spin,   // a click entered a spin
    Undo,   // "Откат"
    Reset,  // "Сброс"
    Other,  // any other command, the settings, a reached limit
};

// The session as the windows see it. Every command of the program runs
// through Run, whoever asks (the menu, a key); the session's own commands run
// here and the windows' are handed on. Whatever changes the session is
// signalled once it is done, so the menu's marks, its enabling and the status
// panes follow the tracker rather than the paints.
class SessionNotifier final : public QObject {
    Q_OBJECT

public:
    explicit SessionNotifier(TableSession& session, QObject* parent = nullptr) : QObject(parent), session_(session) {}

    TableSession& session() { return session_; }
    const TableSession& session() const { return session_; }

    // menuId tells the styles apart; the other commands ignore it.
    void Run(Command command, int menuId = 0);
    // A change made outside Run: a spin, the settings, a reached limit.
    void Changed(SessionChange change) { emit changed(change); }

signals:
    void changed(vellantorium::SessionChange change);
    // A command that a window runs: the table window its dialogs, the frame the rest.
    void windowCommand(vellantorium::Command command, int menuId);

private:
    TableSession& session_;
};

}  // namespace vellantorium
