#pragma once

#include <array>

#include "tracker.h"

namespace vellantorium {

// 500 Hz for the even chances, 1000 for dozens and columns, then 500 more per
// category up to 4000 for the custom groups.
constexpr int ToneFrequency(int category) {
    const int g = category <= 2 ? 0 : (category <= 4 ? 1 : category - 3);
    return 500 * (g + 1);
}

// The tones a spin sounds, in category order: one for each enabled category with
// its sound on that has an open bet. Unused entries are 0.
struct SpinTones {
    // One more than the categories: the window may add the stop tone.
    std::array<int, kCategoryCount + 1> frequencies{};
    int count = 0;
};

SpinTones TonesFor(const Tracker& tracker);

}  // namespace vellantorium
