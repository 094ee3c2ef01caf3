#pragma once

#include <string_view>

namespace vellantorium {

// The one integer reading of every settings text: leading blanks, one sign,
// digits up to the first non-digit; no digits read as 0. Values beyond the
// 32-bit range stop at its ends.
int ReadSettingsInteger(std::string_view text);

// What the dialog stores for a typed threshold ("Порог 1", "Порог 2"): at least 1.
int NormaliseThreshold(int value);

// What the dialog stores for "Max": at least 1, at most the category's item
// count (so 0 for custom groups while there are none).
int NormaliseMaxBets(int value, int itemCount);

}  // namespace vellantorium
