/*
 * _isatty promises only a nonzero value for a character device, hence the test against 0.
 */
#include <io.h>

#include <cstdio>

#include "terminal.h"

namespace vellantorium {

bool StandardErrorIsTerminal() {
    return ::_isatty(::_fileno(stderr)) != 0;
}

}  // namespace vellantorium
