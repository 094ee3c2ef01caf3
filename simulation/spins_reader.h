#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "line_input.h"

namespace vellantorium {

// Spins from a file, read as they are needed: either plain numbers separated
// by blanks, commas, semicolons or line ends, or a session log whose spin
// lines are taken in order and whose header and end lines are skipped. The
// first line that is not empty decides which.
class SpinsReader {
public:
    // What was wrong at ErrorLine(), for a message in the reader's language.
    enum class Problem { None, NotANumber, NotALogLine, Mismatch, TooLong };

    // Reads at most byteLimit bytes: a log that grows while it is read (the
    // run's own log, when it replays that very file) ends where it ended at
    // the start.
    explicit SpinsReader(std::istream& in, std::uint64_t byteLimit = UINT64_MAX);

    // The next spin; false at the end of the file, at a line that is wrong or
    // when the file cannot be read.
    bool Next(int& number);
    bool Failed() const { return !error_.empty() || readFailed_; }
    // "line N: " and what is wrong; empty after a read error.
    const std::string& Error() const { return error_; }
    bool ReadFailed() const { return readFailed_; }
    Problem ErrorProblem() const { return problem_; }
    std::uint64_t ErrorLine() const { return errorLine_; }
    std::uint64_t BytesRead() const { return lines_.BytesRead(); }

private:
    enum class Mode { Unknown, Plain, Log };

    // The next line into line_; false at the end or at a failure, recorded.
    bool NextLine();
    bool NextPlain(int& number);
    bool NextLogSpin(int& number);
    bool Fail(std::uint64_t line, Problem kind, const std::string& problem);

    LineInput lines_;
    Mode mode_ = Mode::Unknown;
    // The rest of the current line in plain mode.
    std::string_view line_;
    bool readFailed_ = false;
    std::string error_;
    Problem problem_ = Problem::None;
    std::uint64_t errorLine_ = 0;
};

}  // namespace vellantorium
