#pragma once

#include <ostream>

#include "replay_options.h"

namespace vellantorium {

// A risk run (--runs) or the merge of its shards (--merge), with the exit
// statuses of the tool. Nothing is written when the command line, the sweep
// file or a shard is wrong.
int RunRisk(const ReplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vellantorium
