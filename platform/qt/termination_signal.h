#pragma once

class QCoreApplication;

namespace vellantorium {

// SIGTERM and SIGINT end the event loop as a normal close does, so the
// program still ends its log session when the desktop or a script stops it.
// Nothing to do where the system closes windows by messages.
void QuitOnTerminationSignal(QCoreApplication& app);

}  // namespace vellantorium
