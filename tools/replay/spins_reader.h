#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace vellantorium {

// Spins from a file, read as they are needed: either plain numbers separated
// by blanks, commas, semicolons or line ends, or a session log whose spin
// lines are taken in order and whose header and end lines are skipped. The
// first line that is not empty decides which.
class SpinsReader {
public:
    // Reads at most byteLimit bytes: a log that grows while it is read (the
    // run's own log, when it replays that very file) ends where it ended at
    // the start.
    explicit SpinsReader(std::istream& in, std::uint64_t byteLimit = UINT64_MAX);

    // The next spin; false at the end of the file or at a line that is wrong.
    bool Next(int& number);
    bool Failed() const { return !error_.empty(); }
    // "line N: " and what is wrong.
    const std::string& Error() const { return error_; }
    std::uint64_t BytesRead() const { return bytesRead_; }

private:
    enum class Mode { Unknown, Plain, Log };

    int Get();
    // Reads up to the line feed, which it takes; false at the end of the file.
    bool ReadLine(std::string& line);
    bool NextPlain(int& number);
    bool NextLogSpin(int& number);
    bool Fail(std::uint64_t line, const std::string& problem);

    std::streambuf* in_;
    Mode mode_ = Mode::Unknown;
    // The first line, read to decide the mode, handed out again in plain mode.
    std::string pending_;
    std::size_t pendingAt_ = 0;
    std::string line_;
    std::uint64_t lineNumber_ = 1;
    std::uint64_t bytesRead_ = 0;
    std::uint64_t byteLimit_;
    bool firstLineIsLog_ = false;
    std::string error_;
};

}  // namespace vellantorium
