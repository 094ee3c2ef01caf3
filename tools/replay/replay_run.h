#pragma once

#include <istream>
#include <ostream>

#include "replay_options.h"

namespace vellantorium {

// Exit statuses of the tool.
inline constexpr int kReplayOk = 0;
inline constexpr int kReplayFileError = 1;  // a file that cannot be read or written
inline constexpr int kReplayBadInput = 2;   // a wrong line or command line

// A whole run: start-up as the table window's, the scripts, the spins, the
// end of the log session and the summary.
int RunReplay(const ReplayOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace vellantorium
