#pragma once

#include <memory>
#include <string>
#include <vector>

#include "outside_file.h"

namespace vellantorium {

// The files one run of the tool reads and writes: its inputs, and the
// program's own files in its folder (the log, which the run writes, the
// settings and the limits, which it reads). No output may replace any of them.
class RunFiles {
public:
    RunFiles(const std::string& folder, const std::vector<std::string>& inputs);

    // The output opened for writing, or null with "cannot write PATH" and,
    // where it is a file of the run, why.
    std::unique_ptr<OutputFile> CreateOutput(const std::string& path, std::string& error) const;

private:
    OutputGuard writes_;
    OutputGuard reads_;
};

// What a file's problem means to the player, after "cannot write PATH".
std::string OutputProblemText(FileProblem problem);

}  // namespace vellantorium
