/*
 * Judges the hits of each number against a fair wheel, and works out how large a bias a given
 * number of spins could reveal. The tests turn counts into chi-square or binomial tails. The
 * planning functions work in two steps: the noncentrality needed for a level and power is found
 * once, then turned into a chance for given spins or into spins for a given chance.
 */
#include "wheel_test.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "distributions.h"

namespace vellantorium {

namespace {

constexpr double kFair = 1.0 / kWheelNumbers;

std::int64_t Total(const WheelCounts& counts) {
    std::int64_t total = 0;
    for (const std::int64_t c : counts) total += c;
    return total;
}

// 1 - (1 - p)^37 without losing a small p to rounding.
double Sidak(double p) {
    // The cap keeps the logarithm defined if rounding lifts a tail above 1; p = 1 itself comes out
    // as 1.
    return -std::expm1(kWheelNumbers * std::log1p(-std::min(p, 1.0)));
}

// The noncentrality per spin of one number with this chance: the sum of
// (p_i - 1/37)^2 / (1/37), with the other 36 at (1 - chance) / 36 each.
double NoncentralityPerSpin(double chance) {
    const double d = chance - kFair;
    // With d the number's excess, it adds 37 d^2, and the other 36, each off by d / 36, add 37 d^2
    // / 36 together: 37 * 37 d^2 / 36 in all.
    return static_cast<double>(kWheelNumbers) * kWheelNumbers * d * d / kWheelDegreesOfFreedom;
}

}  // namespace

WheelTest TestWheel(const WheelCounts& counts) {
    WheelTest test;
    test.spins = Total(counts);
    // Without spins the expected count is zero and would be divided by below.
    if (test.spins == 0) return test;
    const double expected = static_cast<double>(test.spins) * kFair;
    double sum = 0.0;
    for (const std::int64_t c : counts) {
        const double d = static_cast<double>(c) - expected;
        sum += d * d / expected;
    }
    test.chiSquare = sum;
    test.pValue = ChiSquareUpperTail(sum, kWheelDegreesOfFreedom);
    return test;
}

ExtremeNumber HottestNumber(const WheelCounts& counts) {
    ExtremeNumber hottest;
    const std::int64_t spins = Total(counts);
    if (spins == 0) return hottest;
    hottest.number = 0;
    for (int n = 1; n < kWheelNumbers; ++n) {
        // The strict comparison leaves a tie with the lowest number.
        if (counts[n] > counts[hottest.number]) hottest.number = n;
    }
    hottest.count = counts[hottest.number];
    hottest.tail = BinomialUpperTail(hottest.count, spins, kFair);
    hottest.familyWiseP = Sidak(hottest.tail);
    return hottest;
}

ExtremeNumber ColdestNumber(const WheelCounts& counts) {
    ExtremeNumber coldest;
    const std::int64_t spins = Total(counts);
    if (spins == 0) return coldest;
    coldest.number = 0;
    for (int n = 1; n < kWheelNumbers; ++n) {
        if (counts[n] < counts[coldest.number]) coldest.number = n;
    }
    coldest.count = counts[coldest.number];
    coldest.tail = BinomialLowerTail(coldest.count, spins, kFair);
    coldest.familyWiseP = Sidak(coldest.tail);
    return coldest;
}

ExpectedBand ExpectedCountBand(std::int64_t spins) {
    const double n = static_cast<double>(std::max<std::int64_t>(spins, 0));
    const double expected = n * kFair;
    // The binomial spread by its normal approximation: 3700 spins expect 100 hits, give or take
    // 19.3.
    const double spread = 1.959963984540054 * std::sqrt(n * kFair * (1.0 - kFair));
    return {expected, std::max(0.0, expected - spread), expected + spread};
}

double DetectableNoncentrality(double alpha, double power) {
    const double critical = ChiSquareCriticalValue(alpha, kWheelDegreesOfFreedom);
    double low = 0.0;
    double high = 1000.0;
    // The power rises with the noncentrality, so halving the interval closes in on the one sought.
    for (int i = 0; i < 100; ++i) {
        const double middle = (low + high) / 2.0;
        if (NoncentralChiSquareUpperTail(critical, kWheelDegreesOfFreedom, middle) < power) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return (low + high) / 2.0;
}

double DetectableChance(std::int64_t spins, double noncentrality) {
    if (spins <= 0) return std::numeric_limits<double>::infinity();
    // NoncentralityPerSpin times the spins, solved for d: 26.5 over 1000 spins gives d of about
    // 0.0264, a chance near 0.0534.
    const double d = std::sqrt(noncentrality * kWheelDegreesOfFreedom / static_cast<double>(spins)) / kWheelNumbers;
    return kFair + d;
}

double SpinsToDetect(double chance, double noncentrality) {
    const double perSpin = NoncentralityPerSpin(chance);
    // A fair chance has no noncentrality to gather, so no number of spins suffices. The deviation
    // is squared, so chances below 1/37 work too.
    return perSpin > 0.0 ? noncentrality / perSpin : std::numeric_limits<double>::infinity();
}

}  // namespace vellantorium
