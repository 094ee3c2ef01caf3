/*
 * Reads spin numbers one at a time from a stream that holds either a session log or plain numbers.
 * The first call to Next finds the first line that is not empty, picks the mode from it and pushes
 * the line back through pending_, so NextPlain or NextLogSpin reads it again. Next returns false
 * both at the end and after an error, which Failed() tells apart.
 */
#include "spins_reader.h"

#include <utility>

#include "log_line.h"
#include "script_line.h"

namespace vellantorium {

namespace {

// No line of a session log comes near this; a longer first line is not one.
constexpr std::size_t kLongestLogLine = 1024;
// How much of a wrong token an error shows.
constexpr std::size_t kShownToken = 40;

bool IsSeparator(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';';
}

}  // namespace

SpinsReader::SpinsReader(std::istream& in, std::uint64_t byteLimit) : in_(in.rdbuf()), byteLimit_(byteLimit) {}

int SpinsReader::Get() {
    // Pushed-back characters were counted when first read, so they skip the byte limit. The cast
    // keeps byte 0xFF from turning into -1, the end mark.
    if (pendingAt_ < pending_.size()) return static_cast<unsigned char>(pending_[pendingAt_++]);
    if (in_ == nullptr || bytesRead_ >= byteLimit_) return -1;
    const int c = in_->sbumpc();
    if (c == std::char_traits<char>::eof()) return -1;
    ++bytesRead_;
    return c;
}

bool SpinsReader::ReadLine(std::string& line) {
    line.clear();
    int c = Get();
    if (c < 0) return false;
    while (c >= 0 && c != '\n') {
        // Up to 1025 characters are kept, one over the limit, so that the caller can see the line
        // was too long; the remainder is read and dropped.
        if (line.size() <= kLongestLogLine) line += static_cast<char>(c);
        c = Get();
    }
    return true;
}

bool SpinsReader::Fail(std::uint64_t line, const std::string& problem) {
    error_ = "line " + std::to_string(line) + ": " + problem;
    return false;
}

bool SpinsReader::Next(int& number) {
    if (Failed()) return false;
    if (mode_ == Mode::Unknown) {
        // Empty lines first; the first other line tells a log from plain numbers.
        std::string first;
        bool more = false;
        for (;;) {
            first.clear();
            int c = Get();
            if (c < 0) return false;
            while (c >= 0 && c != '\n' && first.size() < kLongestLogLine) {
                first += static_cast<char>(c);
                c = Get();
            }
            more = c == '\n';
            if (c >= 0 && c != '\n') first += static_cast<char>(c);  // the line goes on
            const LogLine line = ClassifyLogLine(first);
            if (line.kind != LogLineKind::Empty) {
                // A line of 1024 characters can still be a log line; a longer one holds 1025 here
                // and means plain numbers.
                firstLineIsLog_ = first.size() <= kLongestLogLine && line.kind != LogLineKind::Invalid;
                break;
            }
            ++lineNumber_;
        }
        mode_ = firstLineIsLog_ ? Mode::Log : Mode::Plain;
        pending_ = std::move(first);
        // The line feed goes back too, so the chosen mode counts this line itself.
        if (more) pending_ += '\n';
        pendingAt_ = 0;
    }
    return mode_ == Mode::Plain ? NextPlain(number) : NextLogSpin(number);
}

bool SpinsReader::NextPlain(int& number) {
    int c = Get();
    while (c >= 0 && IsSeparator(c)) {
        if (c == '\n') ++lineNumber_;
        c = Get();
    }
    if (c < 0) return false;
    std::string token;
    bool cut = false;
    while (c >= 0 && !IsSeparator(c)) {
        if (token.size() < kShownToken) {
            token += static_cast<char>(c);
        } else {
            cut = true;
        }
        c = Get();
    }
    // Taken before the line feed that ends the token is counted; otherwise a wrong token at a
    // line's end would be reported one line late.
    const std::uint64_t tokenLine = lineNumber_;
    if (c == '\n') ++lineNumber_;
    if (cut || !ParseSpinNumber(token, number)) {
        return Fail(tokenLine, "\"" + token + (cut ? "..." : "") + "\" is not a number from 0 to 36");
    }
    return true;
}

bool SpinsReader::NextLogSpin(int& number) {
    while (ReadLine(line_)) {
        const std::uint64_t at = lineNumber_++;
        if (line_.size() > kLongestLogLine) return Fail(at, "not a line of a session log");
        const LogLine line = ClassifyLogLine(line_);
        switch (line.kind) {
            case LogLineKind::Empty:
            case LogLineKind::Frame:
                continue;
            case LogLineKind::Spin:
                number = line.number;
                return true;
            case LogLineKind::Invalid:
                return Fail(at, line.problem);
        }
    }
    return false;
}

}  // namespace vellantorium
