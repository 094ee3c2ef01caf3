#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "replay_options.h"
#include "replay_run.h"
#include "risk_run.h"

namespace vellantorium::testing {

// What one run of the tool gave back.
struct Result {
    int status;
    std::string out;
    std::string err;
};

// The tool on the given options, with nothing on its input.
inline Result RunTool(const ReplayOptions& options) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunReplay(options, in, out, err);
    return {status, out.str(), err.str()};
}

// The tool on a command line: a replay, or a risk run when one is asked for.
inline Result RunTool(const std::vector<std::string>& arguments) {
    const ParsedOptions parsed = ParseReplayOptions(arguments);
    if (!parsed.error.empty()) return {kReplayBadInput, "", parsed.error};
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int status =
        parsed.options.risk.Wanted() ? RunRisk(parsed.options, out, err) : RunReplay(parsed.options, in, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace vellantorium::testing
