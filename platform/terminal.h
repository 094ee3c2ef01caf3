#pragma once

namespace vellantorium {

// Whether standard error goes to a terminal, where a progress bar can be
// redrawn in place, rather than to a file or a pipe.
bool StandardErrorIsTerminal();

}  // namespace vellantorium
