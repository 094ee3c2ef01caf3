#pragma once

#include <QObject>

#include "command.h"
#include "table_session.h"

namespace vellantorium {

// The session as the windows see it. Every command of the program runs
// through Run, whoever asks (the menu, a key); the session's own commands run
// in the session and the windows' are handed on. The session tells every
// change itself, and it is signalled from here, so the menu's marks, its
// enabling and the status panes follow the tracker rather than the paints.
class TableNotifier final : public QObject {
    Q_OBJECT

public:
    explicit TableNotifier(TableSession& session, QObject* parent = nullptr);
    ~TableNotifier() override;

    TableSession& session() { return session_; }
    const TableSession& session() const { return session_; }

    // menuId tells the styles apart; the other commands ignore it.
    void Run(Command command, int menuId = 0);

signals:
    // Emitted where the session changes, before it goes on: a spin's Stop
    // follows its Spin.
    void changed(vellantorium::TableChange change);
    // A command that a window runs: the table window its dialogs, the frame the rest.
    void windowCommand(vellantorium::Command command, int menuId);

private:
    TableSession& session_;
};

}  // namespace vellantorium
