/*
 * Spreads one seed over the generator's four state words, and makes a seed below 1000000000 from
 * the random device and the clock.
 */
#include "spin_generator.h"

#include <chrono>
#include <random>

namespace vellantorium {

namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

SpinGenerator::SpinGenerator(std::uint64_t seed) {
    // SplitMix advances seed itself, so the four words differ and cannot all be zero, a state
    // xoshiro never leaves.
    for (std::uint64_t& word : state_) word = SplitMix(seed);
}

std::uint64_t PickSeed() {
    std::random_device device;
    const std::uint64_t high = device();
    const std::uint64_t low = device();
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Small enough to type back in.
    return ((high << 32) ^ low ^ ticks) % 1000000000ull;
}

}  // namespace vellantorium
