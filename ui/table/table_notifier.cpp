/*
 * Turns session changes into a Qt signal and routes each command by its owner.
 */
#include "table_notifier.h"

namespace vellantorium {

TableNotifier::TableNotifier(TableSession& session, QObject* parent) : QObject(parent), session_(session) {
    session_.SetListener([this](TableChange change) { emit changed(change); });
}

TableNotifier::~TableNotifier() {
    // The listener captures this, so it must be gone before the object is.
    session_.SetListener({});
}

void TableNotifier::Run(Command command, int menuId) {
    if (EntryOf(command).owner == CommandOwner::Window) {
        emit windowCommand(command, menuId);
        return;
    }
    session_.Run(command);
}

}  // namespace vellantorium
