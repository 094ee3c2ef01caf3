/*
 * Turns the text of a resource pack into a map from id to string, one line at a time. Parse drops
 * a byte order mark, cuts the source at each newline and passes over blank and comment lines; the
 * rest goes to ParseEntry, which yields a whole entry or nothing. A refused line only raises the
 * skipped count, so one bad line costs one text.
 */
#include "string_table.h"

#include <optional>

namespace vellantorium {

namespace {

// Resource ids are 16-bit.
constexpr int kMaxId = 65535;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

void SkipBlanks(std::string_view line, std::size_t& i) {
    while (i < line.size() && IsBlank(line[i]))
        ++i;
}

struct Entry {
    int id;
    std::string text;
};

std::optional<Entry> ParseEntry(std::string_view line) {
    std::size_t i = 0;
    SkipBlanks(line, i);
    Entry entry{0, {}};
    const std::size_t idStart = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        entry.id = entry.id * 10 + (line[i] - '0');
        // Tested after every digit, so the id cannot overflow an int however many digits follow:
        // at worst 65535 and a 9 make 655359, which is refused at once.
        if (entry.id > kMaxId)
            return std::nullopt;
        ++i;
    }
    if (i == idStart || i == line.size() || !IsBlank(line[i]))
        return std::nullopt;
    SkipBlanks(line, i);
    if (i == line.size() || line[i] != '"')
        return std::nullopt;
    ++i;
    for (;;) {
        if (i == line.size())
            return std::nullopt;  // no closing quote
        const char c = line[i++];
        if (c == '"')
            break;
        if (c != '\\') {
            entry.text.push_back(c);
            continue;
        }
        if (i == line.size())
            return std::nullopt;
        switch (line[i++]) {
            case '"':
                entry.text.push_back('"');
                break;
            case '\\':
                entry.text.push_back('\\');
                break;
            case 'r':
                entry.text.push_back('\r');
                break;
            case 'n':
                entry.text.push_back('\n');
                break;
            case 't':
                entry.text.push_back('\t');
                break;
            default:
                return std::nullopt;
        }
    }
    // Only blanks may follow the closing quote: 5 "a" # note is refused whole.
    SkipBlanks(line, i);
    if (i != line.size())
        return std::nullopt;
    return entry;
}

}  // namespace

StringTable StringTable::Parse(std::string_view source) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (source.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        source.remove_prefix(kByteOrderMark.size());

    StringTable table;
    while (!source.empty()) {
        const std::size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        // On a last line without a newline, end is npos and npos + 1 would wrap to 0: nothing
        // would be removed and the loop would not end.
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        // Left in place, the \r of a CRLF file would follow the closing quote and ParseEntry would
        // refuse the entry.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        std::size_t first = 0;
        SkipBlanks(line, first);
        if (first == line.size() || line[first] == '#')
            continue;
        if (std::optional<Entry> entry = ParseEntry(line)) {
            table.texts_[entry->id] = std::move(entry->text);
        } else {
            ++table.skippedLines_;
        }
    }
    return table;
}

// An unknown id gives an empty string, just as an entry with an empty text does; Contains tells
// the two apart.
std::string StringTable::Text(int id) const {
    const auto found = texts_.find(id);
    return found == texts_.end() ? std::string() : found->second;
}

}  // namespace vellantorium
