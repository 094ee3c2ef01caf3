/*
 * Keeps a number being typed as its digits, so that each entry left standing is empty or reads as
 * 0 to 36.
 */
#include "typed_number.h"

namespace vellantorium {

namespace {

constexpr int kHighestNumber = 36;

}  // namespace

TypedNumber::Result TypedNumber::AddDigit(int digit) {
    if (digit < 0 || digit > 9) return Result::Kept;
    std::string next = digits_ + static_cast<char>('0' + digit);
    // Two digits at most: "05" is 5, as a dealer's board may show it.
    const int value = next.size() <= 2 ? std::stoi(next) : kHighestNumber + 1;
    // After "3" a 7 makes 37, which is refused; a third digit is refused whatever it is, so "005"
    // never reaches stoi.
    if (value > kHighestNumber) {
        refused_ = std::move(next);
        digits_.clear();
        return Result::Refused;
    }
    digits_ = std::move(next);
    return Result::Kept;
}

bool TypedNumber::Backspace() {
    if (digits_.empty()) return false;
    digits_.pop_back();
    return true;
}

std::optional<int> TypedNumber::Take() {
    if (digits_.empty()) return std::nullopt;
    const int value = std::stoi(digits_);
    digits_.clear();
    return value;
}

}  // namespace vellantorium
