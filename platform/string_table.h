#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "text_source.h"

namespace vellantorium {

// Texts by number, read from the resource format: one entry a line,
// ID "TEXT" with the escapes \" \\ \r \n \t; lines starting with # are
// comments, empty lines are skipped. A resource pack is outside input, so a
// malformed line is skipped and counted, never fatal. A later entry with the
// same id replaces an earlier one.
class StringTable final : public TextSource {
public:
    static StringTable Parse(std::string_view source);

    std::string Text(int id) const override;
    bool Contains(int id) const { return texts_.count(id) != 0; }
    std::size_t Size() const { return texts_.size(); }
    int SkippedLines() const { return skippedLines_; }

private:
    std::unordered_map<int, std::string> texts_;
    int skippedLines_ = 0;
};

}  // namespace vellantorium
