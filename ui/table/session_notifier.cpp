/*
 * Sends a command to its owner: one that belongs to the window leaves as a signal with its menuId,
 * and the rest run in the session at once.
 */
#include "session_notifier.h"

namespace vellantorium {

SessionNotifier::SessionNotifier(TableSession& session, QObject* parent) : QObject(parent), session_(session) {
    session_.SetListener([this](SessionChange change) { emit changed(change); });
}

SessionNotifier::~SessionNotifier() {
    session_.SetListener({});
}

void SessionNotifier::Run(Command command, int menuId) {
    if (EntryOf(command).owner == CommandOwner::Window) {
        emit windowCommand(command, menuId);
        return;
    }
    session_.Run(command);
}

}  // namespace vellantorium
