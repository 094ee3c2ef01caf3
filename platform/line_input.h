#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

namespace vellantorium {

// Lines of an outside text file (script, spins, sweep, shard), read into one
// buffer of fixed size that is taken once: no line costs an allocation, and no file, however hostile (one
// endless line, /dev/zero), takes more memory than the buffer. A UTF-8
// byte-order mark before the first line is skipped, as editors write one.
class LineInput {
public:
    // The longest line taken by default, without its line feed.
    static constexpr std::size_t kMaxLine = 64 * 1024;

    enum class Status {
        Line,       // a line, in Text(), without its line feed
        End,        // the end of the input
        TooLong,    // a line longer than the longest taken: reading stops there
        ReadError,  // the input could not be read: reading stops there
    };

    // Reads at most byteLimit bytes of the input, and never more than twice
    // maxLine ahead of the line it returns.
    explicit LineInput(std::istream& in, std::uint64_t byteLimit = UINT64_MAX, std::size_t maxLine = kMaxLine);

    Status Next() {
        // A short line whole in the buffer, found without a call: most lines of
        // a script are a spin of a digit or two.
        if (stopped_ == Status::Line && lineNumber_ > 0) {
            const char* const from = buffer_.get() + begin_;
            const std::size_t available = end_ - begin_;
            for (std::size_t i = 0; i < available && i < kShortLine; ++i) {
                if (from[i] != '\n') continue;
                line_ = std::string_view(from, i);
                begin_ += i + 1;
                ++lineNumber_;
                return Status::Line;
            }
        }
        return NextInFull();
    }
    // The line that Next() returned; valid until the next call.
    std::string_view Text() const { return line_; }
    // The number of that line (or of the overlong one), from 1.
    std::uint64_t LineNumber() const { return lineNumber_; }
    // Bytes taken from the input so far, line feeds included.
    std::uint64_t BytesRead() const { return bytesRead_; }

private:
    static constexpr std::size_t kShortLine = 4;

    Status NextInFull();
    // Moves what is left to the front and reads more; false when nothing more came.
    bool Fill();
    Status Take(std::size_t lineEnd, std::size_t next);
    Status Stop(Status status);

    std::istream& in_;
    std::uint64_t byteLimit_;
    std::size_t maxLine_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool readError_ = false;
    // Line while reading goes on; what ended it afterwards.
    Status stopped_ = Status::Line;
    std::string_view line_;
    std::uint64_t lineNumber_ = 0;
    std::uint64_t bytesRead_ = 0;
};

// A piece of outside text as an error message quotes it: at most 40 bytes,
// then "...", control bytes written as \xHH, in double quotes.
std::string QuoteForMessage(std::string_view text);
// Outside text shown whole but safe for a terminal: control bytes as \xHH.
std::string EscapeControlBytes(std::string_view text);

}  // namespace vellantorium
