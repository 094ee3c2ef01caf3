/*
 * Tells what one line of a session log is, mostly from its end, where a time stamp or time of day
 * of fixed length stands. ClassifyLogLine tries the empty line, the frame and the zero line, then
 * leaves the rest to NumberLine, which checks the number against the half, dozen and column beside
 * it. Words are not compared, but digits where only words belong make the line invalid.
 */
#include "log_line.h"

namespace vellantorium {

namespace {

constexpr std::size_t kTimeLength = 8;    // "14:03:27"
constexpr std::size_t kStampLength = 20;  // "14:03:27  05:11:2024"

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsTimeOfDay(std::string_view t) {
    // The length is compared first, which keeps the indexes in range.
    return t.size() == kTimeLength && IsDigit(t[0]) && IsDigit(t[1]) && t[2] == ':' && IsDigit(t[3]) && IsDigit(t[4]) &&
           t[5] == ':' && IsDigit(t[6]) && IsDigit(t[7]);
}

// The year is written "%4d": blanks before a short year.
bool IsYear(std::string_view y) {
    std::size_t i = 0;
    while (i < y.size() && y[i] == ' ') ++i;
    // Blanks alone are no year; after them only digits may follow, so "20 4" fails below.
    if (i == y.size()) return false;
    for (; i < y.size(); ++i) {
        if (!IsDigit(y[i])) return false;
    }
    return true;
}

bool IsTimeStamp(std::string_view s) {
    // The time takes places 0 to 7, two blanks 8 and 9, two pairs of digits with their colons 10
    // to 15, and the year the last four.
    return s.size() == kStampLength && IsTimeOfDay(s.substr(0, 8)) && s.substr(8, 2) == "  " && IsDigit(s[10]) &&
           IsDigit(s[11]) && s[12] == ':' && IsDigit(s[13]) && IsDigit(s[14]) && s[15] == ':' && IsYear(s.substr(16));
}

bool HasDigit(std::string_view text) {
    for (char c : text) {
        if (IsDigit(c)) return true;
    }
    return false;
}

LogLine Invalid(std::string problem) {
    LogLine line;
    line.problem = std::move(problem);
    return line;
}

// For a line of the right form that contradicts itself; the flag sets it apart from text that is
// no log line.
LogLine Mismatch(std::string problem) {
    LogLine line = Invalid(std::move(problem));
    line.mismatch = true;
    return line;
}

LogLine Spin(int number) {
    LogLine line;
    line.kind = LogLineKind::Spin;
    line.number = number;
    return line;
}

// Single digits standing alone in text, in order; false when another number
// is there.
bool SingleDigits(std::string_view text, int& first, int& second) {
    int found = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsDigit(text[i])) continue;
        // The first digit of a longer number, such as 12, which can be neither a dozen nor a
        // column.
        if (i + 1 < text.size() && IsDigit(text[i + 1])) return false;
        const int value = text[i] - '0';
        if (found == 0) first = value;
        if (found == 1) second = value;
        ++found;
    }
    // A third lone digit makes found 3 and fails too. The outputs may have been set even then, so
    // they count only on true.
    return found == 2;
}

LogLine NumberLine(std::string_view body) {
    // "%2d" then the colour, the parity, the half, the dozen and the column.
    if (body.size() < 2 || !IsDigit(body[1]) || !(body[0] == ' ' || IsDigit(body[0]))) {
        return Invalid("not a line of a session log");
    }
    const int number = (body[0] == ' ' ? 0 : (body[0] - '0') * 10) + (body[1] - '0');
    // "%2d" pads with a blank, so "07" is refused. Zero has its own line, taken before this
    // function is called.
    if (number < 1 || number > 36 || (body[0] == '0')) return Invalid("not a line of a session log");

    // The half is written "%5s" between a comma and ", ".
    constexpr std::string_view kLow = ", 1-18, ";
    constexpr std::string_view kHigh = ",19-36, ";
    const std::size_t low = body.find(kLow);
    const std::size_t high = body.find(kHigh);
    // The two tests are equal when neither half or both are found; exactly one must be there.
    if ((low == std::string_view::npos) == (high == std::string_view::npos)) {
        return Invalid("not a line of a session log");
    }
    const bool isLow = low != std::string_view::npos;
    const std::size_t halfAt = isLow ? low : high;
    // The first two characters are a digit or a blank and a digit, so the half's comma stands at 2
    // or later and the length cannot wrap.
    if (HasDigit(body.substr(2, halfAt - 2))) return Invalid("not a line of a session log");
    int dozen = 0;
    int column = 0;
    // Both half texts are eight characters long, so kLow's size serves for either.
    if (!SingleDigits(body.substr(halfAt + kLow.size()), dozen, column)) {
        return Invalid("not a line of a session log");
    }

    const std::string n = std::to_string(number);
    if (isLow != (number <= 18)) return Mismatch(n + " does not match its half " + (isLow ? "1-18" : "19-36"));
    // For 23 the dozen is 22 / 12 + 1 = 2 and the column 22 % 3 + 1 = 2.
    if (dozen != (number - 1) / 12 + 1) return Mismatch(n + " does not match its dozen " + std::to_string(dozen));
    if (column != (number - 1) % 3 + 1) return Mismatch(n + " does not match its column " + std::to_string(column));
    return Spin(number);
}

}  // namespace

LogLine ClassifyLogLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) {
        LogLine empty;
        empty.kind = LogLineKind::Empty;
        return empty;
    }
    if (line.size() > kStampLength && IsTimeStamp(line.substr(line.size() - kStampLength)) &&
        !HasDigit(line.substr(0, line.size() - kStampLength))) {
        LogLine frame;
        frame.kind = LogLineKind::Frame;
        return frame;
    }
    // Something must stand before the time, so a bare time of day is invalid.
    if (line.size() <= kTimeLength || !IsTimeOfDay(line.substr(line.size() - kTimeLength))) {
        return Invalid("not a line of a session log");
    }
    const std::string_view body = line.substr(0, line.size() - kTimeLength);
    if (body == " 0 - ") return Spin(0);
    return NumberLine(body);
}

}  // namespace vellantorium
