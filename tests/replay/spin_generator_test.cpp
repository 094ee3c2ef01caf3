#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "spin_generator.h"

namespace vellantorium {
namespace {

std::vector<int> Draw(std::uint64_t seed, int count) {
    SpinGenerator generator(seed);
    std::vector<int> spins;
    for (int i = 0; i < count; ++i) spins.push_back(generator.Next());
    return spins;
}

// A seed names the same spins on every platform and in every build; these were
// computed apart from this code, from the published generator.
TEST(SpinGenerator, ASeedAlwaysGivesTheSameSpins) {
    EXPECT_EQ(Draw(0, 12), (std::vector<int>{6, 35, 10, 31, 26, 2, 27, 14, 35, 8, 31, 14}));
    EXPECT_EQ(Draw(42, 12), (std::vector<int>{15, 30, 19, 35, 0, 1, 21, 15, 24, 34, 11, 19}));
    EXPECT_NE(Draw(1, 12), Draw(2, 12));
}

TEST(SpinGenerator, EveryNumberComesUpAsOftenAsAnother) {
    constexpr int kSpins = 370000;
    std::array<int, 37> counts{};
    SpinGenerator generator(12345);
    for (int i = 0; i < kSpins; ++i) {
        const int n = generator.Next();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 36);
        ++counts[static_cast<std::size_t>(n)];
    }
    // Chi-square with 36 degrees of freedom: 80 is far beyond chance (p < 1e-4).
    double chiSquare = 0.0;
    for (int c : counts) chiSquare += (c - 10000.0) * (c - 10000.0) / 10000.0;
    EXPECT_LT(chiSquare, 80.0);
}

}  // namespace
}  // namespace vellantorium
