/*
 * Hands out roulette spins one at a time from lines of plain numbers or of a session log. Next
 * settles the mode on the first line that is not empty, then leaves the work to NextPlain or
 * NextLogSpin, which both fetch text through NextLine. The current line, or what is left of it,
 * sits in line_ between calls. After a failure each further call to Next returns false.
 */
#include "spins_reader.h"

#include "log_line.h"
#include "script_line.h"

namespace vellantorium {

namespace {

// No line of a session log comes near this; a longer first line is not one.
constexpr std::size_t kLongestLogLine = 1024;

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';';
}

}  // namespace

SpinsReader::SpinsReader(std::istream& in, std::uint64_t byteLimit) : lines_(in, byteLimit) {}

bool SpinsReader::Fail(std::uint64_t line, Problem kind, const std::string& problem) {
    problem_ = kind;
    errorLine_ = line;
    error_ = "line " + std::to_string(line) + ": " + problem;
    return false;
}

bool SpinsReader::NextLine() {
    switch (lines_.Next()) {
        case LineInput::Status::Line:
            line_ = lines_.Text();
            return true;
        case LineInput::Status::End:
            // The end records nothing, so Failed() stays false and a caller can tell it from an
            // error.
            return false;
        case LineInput::Status::TooLong:
            return Fail(lines_.LineNumber(), Problem::TooLong,
                        "longer than " + std::to_string(LineInput::kMaxLine) + " bytes");
        case LineInput::Status::ReadError:
            readFailed_ = true;
            return false;
    }
    return false;
}

bool SpinsReader::Next(int& number) {
    if (Failed()) return false;
    if (mode_ == Mode::Unknown) {
        // Empty lines first; the first other line tells a log from plain numbers.
        for (;;) {
            if (!NextLine()) return false;
            const LogLine line = ClassifyLogLine(line_);
            if (line.kind == LogLineKind::Empty) continue;
            // An invalid log line is no error here: it makes the file plain, and NextPlain then
            // reads the same line from its start.
            const bool log = line_.size() <= kLongestLogLine && line.kind != LogLineKind::Invalid;
            mode_ = log ? Mode::Log : Mode::Plain;
            break;
        }
        if (mode_ == Mode::Log) {
            // The first line is a frame or a spin of the log.
            const LogLine line = ClassifyLogLine(line_);
            // A frame carries no number, so control falls through to NextLogSpin, which starts at
            // the following line.
            line_ = {};
            if (line.kind == LogLineKind::Spin) {
                number = line.number;
                return true;
            }
        }
    }
    return mode_ == Mode::Plain ? NextPlain(number) : NextLogSpin(number);
}

bool SpinsReader::NextPlain(int& number) {
    for (;;) {
        std::size_t i = 0;
        while (i < line_.size() && IsSeparator(line_[i])) ++i;
        if (i < line_.size()) {
            std::size_t end = i;
            while (end < line_.size() && !IsSeparator(line_[end])) ++end;
            const std::string_view token = line_.substr(i, end - i);
            // What follows the token stays for the next call: "3, 17" gives 3 and leaves ", 17",
            // then gives 17, and the empty rest makes the third call fetch a new line.
            line_.remove_prefix(end);
            if (!ParseSpinNumber(token, number)) {
                return Fail(lines_.LineNumber(), Problem::NotANumber,
                            QuoteForMessage(token) + " is not a number from 0 to 36");
            }
            return true;
        }
        if (!NextLine()) return false;
    }
}

bool SpinsReader::NextLogSpin(int& number) {
    while (NextLine()) {
        // Once the mode is Log, an overlong line is an error, while as the first line it would
        // have chosen plain mode.
        if (line_.size() > kLongestLogLine)
            return Fail(lines_.LineNumber(), Problem::NotALogLine, "not a line of a session log");
        const LogLine line = ClassifyLogLine(line_);
        switch (line.kind) {
            case LogLineKind::Empty:
            case LogLineKind::Frame:
                continue;
            case LogLineKind::Spin:
                number = line.number;
                return true;
            case LogLineKind::Invalid:
                return Fail(lines_.LineNumber(), line.mismatch ? Problem::Mismatch : Problem::NotALogLine,
                            line.problem);
        }
    }
    return false;
}

}  // namespace vellantorium
