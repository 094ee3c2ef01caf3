#pragma once

#include <cstdint>

#include "ports.h"

namespace vellantorium {

// The classic C run-time linear congruential generator: 0 to 32767.
class CrtRandom final : public RandomSource {
public:
    explicit CrtRandom(std::uint32_t seed) : state_(seed) {}
    int Next() override {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7fffu);
    }

private:
    std::uint32_t state_;
};

// The calendar time in seconds, low 8 bits: one of 256 seeds.
std::uint32_t ClockSeed();

}  // namespace vellantorium
