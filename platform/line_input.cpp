#include "line_input.h"

#include <algorithm>
#include <cstring>

namespace vellantorium {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kQuoted = 40;

}  // namespace

LineInput::LineInput(std::istream& in, std::uint64_t byteLimit, std::size_t maxLine)
    : in_(in),
      byteLimit_(byteLimit),
      maxLine_(maxLine),
      // Room for the longest line, its line feed and a read ahead of it.
      capacity_(2 * maxLine),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

bool LineInput::Fill() {
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    std::size_t room = capacity_ - end_;
    const std::uint64_t allowed = byteLimit_ - bytesRead_;
    if (allowed < room) room = static_cast<std::size_t>(allowed);
    if (room == 0) return false;
    // Only what is there already, without waiting for a full buffer: a script
    // on a pipe runs line by line as it comes.
    std::streamsize got = in_.readsome(buffer_.get() + end_, static_cast<std::streamsize>(room));
    if (got == 0 && in_.good()) {
        // Nothing buffered: wait for one byte. A read error sets badbit here
        // (the stream catches what the file's buffer throws).
        const int c = in_.get();
        if (c != std::char_traits<char>::eof()) {
            buffer_[end_] = static_cast<char>(c);
            got = 1;
        }
    }
    if (got <= 0) {
        readError_ = in_.bad();
        return false;
    }
    end_ += static_cast<std::size_t>(got);
    bytesRead_ += static_cast<std::uint64_t>(got);
    return true;
}

LineInput::Status LineInput::Stop(Status status) {
    stopped_ = status;
    begin_ = end_ = 0;
    line_ = {};
    return status;
}

LineInput::Status LineInput::Take(std::size_t lineEnd, std::size_t next) {
    std::string_view line(buffer_.get() + begin_, lineEnd - begin_);
    if (lineNumber_ == 0 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
    begin_ = next;
    ++lineNumber_;
    line_ = line;
    return Status::Line;
}

LineInput::Status LineInput::NextInFull() {
    if (stopped_ != Status::Line) return stopped_;
    // Bytes after begin_ known to hold no line feed.
    std::size_t scanned = 0;
    for (;;) {
        const std::size_t available = end_ - begin_;
        const char* const from = buffer_.get() + begin_;
        if (const void* feed = std::memchr(from + scanned, '\n', available - scanned)) {
            const auto length = static_cast<std::size_t>(static_cast<const char*>(feed) - from);
            if (length > maxLine_) break;
            return Take(begin_ + length, begin_ + length + 1);
        }
        if (available > maxLine_) break;
        scanned = available;
        if (!Fill()) {
            if (readError_) return Stop(Status::ReadError);
            if (end_ == begin_) return Stop(Status::End);
            return Take(end_, end_);  // the last line has no line feed
        }
    }
    ++lineNumber_;
    return Stop(Status::TooLong);
}

std::string EscapeControlBytes(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x20 || c == 0x7f) {
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 0xf];
        } else {
            shown += byte;
        }
    }
    return shown;
}

std::string QuoteForMessage(std::string_view text) {
    std::string quoted = "\"" + EscapeControlBytes(text.substr(0, kQuoted));
    if (text.size() > kQuoted) quoted += "...";
    quoted += '"';
    return quoted;
}

}  // namespace vellantorium
