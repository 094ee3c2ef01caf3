/*
 * Checks the statistics drawn from wheel counts: the chi-square test, the hottest and coldest
 * number, the binomial tails, the band of expected counts and the bias that a number of spins can
 * reveal. Small builders make the counts, and the one with a hot and a cold number serves both the
 * chi-square cases and the extremes. Results are held against fixed reference values or against
 * identities such as two tails adding up to 1.
 */
#include "wheel_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "distributions.h"

namespace vellantorium {
namespace {

// Reference values were worked out apart from this code, with arbitrary
// precision sums of the binomial and Poisson series and the regularised
// incomplete gamma function.

WheelCounts Flat(std::int64_t each) {
    WheelCounts counts;
    counts.fill(each);
    return counts;
}

// With no spins the expected count is 0, so a plain chi-square would divide by zero. The result
// must be 0 with p = 1, and -1 for the hottest number.
TEST(WheelTest, NoSpinsSpeakAgainstNothing) {
    const WheelTest test = TestWheel(Flat(0));
    EXPECT_EQ(test.spins, 0);
    EXPECT_EQ(test.chiSquare, 0.0);
    EXPECT_EQ(test.pValue, 1.0);
    EXPECT_EQ(HottestNumber(Flat(0)).number, -1);
    EXPECT_EQ(ColdestNumber(Flat(0)).familyWiseP, 1.0);
}

struct ChiSquareCase {
    const char* name;
    WheelCounts counts;
    std::int64_t spins;
    double chiSquare;
    double pValue;
};

class WheelChiSquare : public testing::TestWithParam<ChiSquareCase> {};

TEST_P(WheelChiSquare, MatchesWorkedValues) {
    const ChiSquareCase& c = GetParam();
    const WheelTest test = TestWheel(c.counts);
    EXPECT_EQ(test.spins, c.spins);
    EXPECT_NEAR(test.chiSquare, c.chiSquare, 1e-9);
    EXPECT_NEAR(test.pValue, c.pValue, 1e-12);
}

// Number 7 gains the 10 hits that 8 loses, so the total stays 370 and the expected count 10.
// Chi-square is then (10² + 10²) / 10 = 20.
WheelCounts OneHotOneCold() {
    WheelCounts counts = Flat(10);
    counts[7] = 20;
    counts[8] = 0;
    return counts;
}

// Counts run from 3 to 13 and add up to 296, so 8 are expected for each number. The squared
// differences sum to 388, and 388 / 8 = 48.5.
WheelCounts Uneven() {
    WheelCounts counts;
    for (int n = 0; n < kWheelNumbers; ++n) counts[n] = (n * 7) % 11 + 3;
    return counts;
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelChiSquare,
                         testing::Values(ChiSquareCase{"OneEach", Flat(1), 37, 0.0, 1.0},
                                         ChiSquareCase{"OneHotOneCold", OneHotOneCold(), 370, 20.0,
                                                       0.985722386402950387},
                                         ChiSquareCase{"Uneven", Uneven(), 296, 48.5, 0.0796872197616662309}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tail is compared as a ratio, since an absolute tolerance of 1e-9 would accept 0 for a value
// near 5.8e-11. The 36 degrees of freedom are the 37 numbers less one.
TEST(WheelTest, ChiSquareTailFarOutStaysAccurate) {
    // Q(18, 60): a wheel this far off; the tail is small, not rounded to zero.
    EXPECT_NEAR(ChiSquareUpperTail(120.0, 36) / 5.76465223045587935e-11, 1.0, 1e-9);
    EXPECT_NEAR(ChiSquareCriticalValue(0.05, 36), 50.998460165710646, 1e-7);
}

TEST(WheelTest, HottestAndColdestAreJudgedAmongAll37) {
    const WheelCounts counts = OneHotOneCold();
    const ExtremeNumber hot = HottestNumber(counts);
    EXPECT_EQ(hot.number, 7);
    EXPECT_EQ(hot.count, 20);
    // This is the chance for one number named beforehand. The family-wise value below is 1 - (1 -
    // 0.003015)^37, about 0.1057.
    EXPECT_NEAR(hot.tail, 0.00301489239637055320, 1e-14);
    // Picked as the hottest of 37, the same count is far less unusual.
    EXPECT_NEAR(hot.familyWiseP, 0.105704940944318577, 1e-12);

    const ExtremeNumber cold = ColdestNumber(counts);
    EXPECT_EQ(cold.number, 8);
    // No hit in 370 spins has the chance (36/37)^370.
    EXPECT_NEAR(cold.tail, 0.0000395628326609998229, 1e-16);
    EXPECT_NEAR(cold.familyWiseP, 0.00146278285444122917, 1e-14);
}

TEST(WheelTest, BinomialTailsAreComplementary) {
    // The upper tail includes its own count, so it starts at k + 1 to share no outcome with the
    // lower one.
    for (const std::int64_t k : {0, 5, 10, 11, 30}) {
        EXPECT_NEAR(BinomialUpperTail(k + 1, 370, 1.0 / 37) + BinomialLowerTail(k, 370, 1.0 / 37), 1.0, 1e-12) << k;
    }
    EXPECT_EQ(BinomialUpperTail(371, 370, 1.0 / 37), 0.0);
    EXPECT_EQ(BinomialLowerTail(370, 370, 1.0 / 37), 1.0);
}

TEST(WheelTest, ExpectedBandIsTheNormalNinetyFivePercent) {
    const ExpectedBand band = ExpectedCountBand(3700);
    EXPECT_DOUBLE_EQ(band.expected, 100.0);
    const double spread = 1.959963984540054 * std::sqrt(3700.0 * (1.0 / 37) * (36.0 / 37));
    EXPECT_NEAR(band.low, 100.0 - spread, 1e-9);
    EXPECT_NEAR(band.high, 100.0 + spread, 1e-9);
    // For one spin, 1/37 less a spread of about 0.32 would be negative.
    EXPECT_EQ(ExpectedCountBand(1).low, 0.0);  // never below no hits
}

TEST(WheelTest, DetectableBiasNeedsAbout39000SpinsForOneIn32) {
    const double lambda = DetectableNoncentrality();
    EXPECT_NEAR(lambda, 26.405059692620036, 1e-6);
    // The value fits lambda / (d² * 37² / 36) with d = 1/32 - 1/37, the other 36 numbers sharing
    // the loss evenly.
    EXPECT_NEAR(SpinsToDetect(1.0 / 32, lambda), 38935.84482034980, 1e-3);
    // And back: in that many spins the smallest bias found is one in 32.
    EXPECT_NEAR(DetectableChance(38936, lambda), 1.0 / 32, 1e-8);
    // No bias can show without spins, so the answer is infinity.
    EXPECT_TRUE(std::isinf(DetectableChance(0, lambda)));
}

}  // namespace
}  // namespace vellantorium
