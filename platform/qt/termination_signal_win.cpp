#include "termination_signal.h"

namespace vellantorium {

void QuitOnTerminationSignal(QCoreApplication& /*app*/) {}

}  // namespace vellantorium
