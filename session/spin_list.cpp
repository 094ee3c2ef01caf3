/*
 * Reads pasted text into table numbers in one pass, all or nothing: a bad item or one number too
 * many empties the list and ends the reading. Blank text gives an empty list too, so badPosition
 * and tooMany tell these cases apart.
 */
#include "spin_list.h"

namespace vellantorium {

namespace {

bool IsSeparator(char c) {
    return c == ' ' || c == ',' || c == ';' || c == '\t' || c == '\n' || c == '\r';
}

// 0 to 36 in one or two digits ("05" as a board may show it); -1 otherwise.
int TableNumber(std::string_view item) {
    // Two characters at most also keep the value below 100; "007" is refused.
    if (item.empty() || item.size() > 2) return -1;
    int value = 0;
    for (const char c : item) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value <= 36 ? value : -1;
}

constexpr std::size_t kShownItemLength = 20;

}  // namespace

SpinList ReadSpinList(std::string_view text, std::size_t limit) {
    SpinList list;
    std::size_t position = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsSeparator(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        const std::string_view item = text.substr(i, end - i);
        i = end;
        ++position;
        // Checked before the limit: with a limit of 2, "1 2 99" reports item 3 as bad, while "1 2
        // 3" is too many.
        const int number = TableNumber(item);
        if (number < 0) {
            list.numbers.clear();
            list.badPosition = position;
            list.badItem = std::string(item.substr(0, kShownItemLength));
            if (item.size() > kShownItemLength) list.badItem += "...";
            return list;
        }
        if (list.numbers.size() == limit) {
            list.numbers.clear();
            list.tooMany = true;
            return list;
        }
        list.numbers.push_back(number);
    }
    return list;
}

}  // namespace vellantorium
