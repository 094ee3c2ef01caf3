#pragma once

#include <optional>
#include <string>

namespace vellantorium {

// The digits of a number typed on the table window's keyboard, up to its
// Enter. Only numbers of the table can stand: a digit that would make any
// other clears the whole entry, so that Enter after it enters nothing the
// player did not mean.
class TypedNumber {
public:
    enum class Result { Kept, Refused };

    // Adds one digit (0 to 9); Refused when the number would be no number of
    // the table, and then nothing is kept.
    Result AddDigit(int digit);
    // Takes back the last digit; false when there was none.
    bool Backspace();
    void Clear() { digits_.clear(); }

    // The number typed so far, for Enter: none without digits. Clears.
    std::optional<int> Take();

    bool Empty() const { return digits_.empty(); }
    const std::string& Digits() const { return digits_; }
    // The digits a refused AddDigit would have made, for its message.
    const std::string& RefusedDigits() const { return refused_; }

private:
    std::string digits_;
    std::string refused_;
};

}  // namespace vellantorium
