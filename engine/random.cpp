/*
 * Takes a seed from the system clock; two calls within the same second get the same one.
 */
#include "random.h"

#include <chrono>

namespace vellantorium {

std::uint32_t ClockSeed() {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(seconds.count()) & 0xffu;
}

}  // namespace vellantorium
