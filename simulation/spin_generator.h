#pragma once

#include <array>
#include <cstdint>

namespace vellantorium {

// Spins for a backtest, 0 to 36 with equal chances, the same sequence for
// the same seed on every platform (xoshiro256** seeded through splitmix64).
// Separate from the tracker's own generator, which draws thresholds.
class SpinGenerator {
public:
    explicit SpinGenerator(std::uint64_t seed);
    int Next();

private:
    std::uint64_t NextWord();
    std::array<std::uint64_t, 4> state_{};
};

// A seed for a run that was given none.
std::uint64_t PickSeed();

}  // namespace vellantorium
