#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vellantorium {

// A list of spins as a casino's history shows it, read from pasted text:
// numbers apart by spaces, commas, semicolons, tabs or line ends.
struct SpinList {
    std::vector<int> numbers;  // in the text's order
    // The first item that is no number of the table, counted from 1; 0 when
    // every item is one. Nothing is read then.
    std::size_t badPosition = 0;
    std::string badItem;   // cut short when long
    bool tooMany = false;  // more than the limit; nothing is read then
};

inline constexpr std::size_t kMaxPastedSpins = 10000;

SpinList ReadSpinList(std::string_view text, std::size_t limit = kMaxPastedSpins);

}  // namespace vellantorium
