#pragma once

#include <string>
#include <string_view>

namespace vellantorium {

enum class LogLineKind {
    Empty,
    Frame,  // a session header or end: text, then the 20-character time stamp
    Spin,
    Invalid,
};

struct LogLine {
    LogLineKind kind = LogLineKind::Invalid;
    int number = 0;         // Spin
    std::string problem;    // Invalid
    bool mismatch = false;  // Invalid: a number against its half, dozen or column
};

// One line of a session log, without its line end, in either language: only
// the pieces that no language changes are read (the zero line " 0 - ", the
// halves "1-18" and "19-36", the dozen and column digits, the time of day and
// the time stamp), and the number is checked against its half, dozen and
// column.
LogLine ClassifyLogLine(std::string_view line);

}  // namespace vellantorium
