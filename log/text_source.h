#pragma once

#include <string>

namespace vellantorium {

// Numbered texts of the active language.
class TextSource {
public:
    virtual ~TextSource() = default;
    // UTF-8; empty when the table has no such text.
    virtual std::string Text(int id) const = 0;
};

}  // namespace vellantorium
