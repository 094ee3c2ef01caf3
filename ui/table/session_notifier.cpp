#include "session_notifier.h"

namespace vellantorium {

void SessionNotifier::Run(Command command, int menuId) {
    if (EntryOf(command).owner == CommandOwner::Window) {
        emit windowCommand(command, menuId);
        return;
    }
    session_.Run(command);
    switch (command) {
        case Command::Undo:
            emit changed(SessionChange::Undo);
            break;
        case Command::Reset:
            emit changed(SessionChange::Reset);
            break;
        default:
            emit changed(SessionChange::Other);
            break;
    }
}

}  // namespace vellantorium
