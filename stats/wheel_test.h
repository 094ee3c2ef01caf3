#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vellantorium {

inline constexpr int kWheelNumbers = 37;
inline constexpr int kWheelDegreesOfFreedom = kWheelNumbers - 1;

using WheelCounts = std::array<std::int64_t, kWheelNumbers>;

// The chi-square test of a fair wheel over the hits of each number.
struct WheelTest {
    std::int64_t spins = 0;
    double chiSquare = 0.0;
    double pValue = 1.0;  // 1 with no spins: nothing speaks against the wheel
};

WheelTest TestWheel(const WheelCounts& counts);

// The hottest or coldest number judged as the most extreme of all 37, not as
// if it had been named before the spins: the binomial tail of its count,
// corrected for the 37 chances to find one that far out (Šidák).
struct ExtremeNumber {
    int number = -1;  // -1 with no spins
    std::int64_t count = 0;
    double tail = 1.0;         // the tail of this one number alone
    double familyWiseP = 1.0;  // the chance that any of the 37 lies that far out
};

ExtremeNumber HottestNumber(const WheelCounts& counts);
ExtremeNumber ColdestNumber(const WheelCounts& counts);

// The expected hits of one number in n spins, and the 95 % band around it.
struct ExpectedBand {
    double expected = 0.0;
    double low = 0.0;
    double high = 0.0;
};

ExpectedBand ExpectedCountBand(std::int64_t spins);

// The noncentrality at which the chi-square test at level alpha finds a bias
// with the given power (about 26.5 for 80 % at 5 %).
double DetectableNoncentrality(double alpha = 0.05, double power = 0.8);

// The smallest chance of one number (the others sharing the rest alike) that
// the test would find in this many spins with that power: the number comes up
// once in 1 / chance spins instead of once in 37. Infinity for no spins.
double DetectableChance(std::int64_t spins, double noncentrality);

// The spins needed to find one number that comes up with this chance.
double SpinsToDetect(double chance, double noncentrality);

}  // namespace vellantorium
