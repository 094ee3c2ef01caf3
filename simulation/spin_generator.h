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
    int Next() {
        // Words from the incomplete last block of 37 are drawn again, so every
        // number is equally likely.
        constexpr std::uint64_t kLimit = UINT64_MAX - UINT64_MAX % 37;
        std::uint64_t word = NextWord();
        while (word >= kLimit) word = NextWord();
        return static_cast<int>(word % 37);
    }

private:
    static std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t NextWord() {
        const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = RotateLeft(state_[3], 45);
        return result;
    }
    std::array<std::uint64_t, 4> state_{};
};

// A seed for a run that was given none.
std::uint64_t PickSeed();

}  // namespace vellantorium
