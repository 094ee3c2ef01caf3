/*
 * isatty gives 1 for a terminal and 0 otherwise, errors included.
 */
#include <unistd.h>

#include "terminal.h"

namespace vellantorium {

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

}  // namespace vellantorium
