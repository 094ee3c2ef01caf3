#pragma once

#include <cmath>

namespace vellantorium {

// Nearest integer, halves away from zero.
inline int RoundHalfAway(double x) {
    if (x >= 0.0) {
        const double f = std::floor(x);
        return static_cast<int>(x - f >= 0.5 ? std::ceil(x) : f);
    }
    const double c = std::ceil(x);
    return static_cast<int>(x - c > -0.5 ? c : std::floor(x));
}

}  // namespace vellantorium
