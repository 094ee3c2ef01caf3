#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellantorium {

// Reads one line of the resource description formats (templates, menus):
// blank-separated words, decimal numbers and double-quoted texts with the
// escapes \" \\ \r \n \t. Every read returns nothing rather than guess when the
// line does not hold what is asked for.
class LineReader {
public:
    explicit LineReader(std::string_view line) : rest_(line) {}

    std::optional<std::string_view> Word();
    // A whole word that is a decimal number from low to high.
    std::optional<int> Number(int low, int high);
    std::optional<std::string> Quoted();
    // The remaining words; a quote among them makes the line malformed.
    std::optional<std::vector<std::string>> Flags();
    bool AtEnd();

private:
    void SkipBlanks();

    std::string_view rest_;
};

}  // namespace vellantorium
