#include "dealer_signature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "distributions.h"
#include "wheel_test.h"

namespace vellantorium {
namespace {

// Reference values from tests/stats/arc_reference.py.
const std::vector<std::uint8_t> kSpins{0, 32, 15, 0, 26, 3, 17, 17, 34, 5, 0, 0, 20, 14, 31};

TEST(Signature, DistancesClockwiseAndTheirTest) {
    SignatureCounter counter;
    counter.Extend(std::span(kSpins).first(7));
    counter.Extend(kSpins);  // read on from where it stopped
    EXPECT_EQ(counter.Read(), kSpins.size());
    WheelCounts want{};
    want[0] = 2;
    want[1] = 5;
    want[10] = 2;
    want[18] = 1;
    want[24] = 1;
    want[35] = 1;
    want[36] = 2;
    EXPECT_EQ(counter.Distances(), want);
    ScanNull null;
    const DealerSignature signature = ReadSignature(counter.Distances(), null);
    EXPECT_EQ(signature.test.spins, 14);
    EXPECT_NEAR(signature.test.chiSquare, 91.714285714285714, 1e-9);
    EXPECT_NEAR(signature.test.pValue, 9.3438737429757863e-7, 1e-15);
    // The arc of two distances 0 and 1: 7 of 14 where 14 * 2 / 37 are expected.
    EXPECT_EQ(signature.scan.best[0].start, 0);
    EXPECT_EQ(signature.scan.best[0].hits, 7);
    counter.Reset();
    counter.Extend(std::span(kSpins).first(1));
    EXPECT_EQ(counter.Distances(), WheelCounts{});
}

struct EffectCase {
    int length;
    double share;
};

class SpinsToSee : public testing::TestWithParam<EffectCase> {};

// At the spins promised, a dealer with that habit gives a chi-square whose
// noncentral law exceeds the 5 % critical value four times in five.
TEST_P(SpinsToSee, ReachesThePowerAsked) {
    const EffectCase& c = GetParam();
    const double lambda = DetectableNoncentrality();
    const double spins = SpinsToSeeSignature(c.length, c.share, lambda);
    ASSERT_TRUE(std::isfinite(spins));
    // The expected counts of that many spins, worked out cell by cell.
    double noncentrality = 0.0;
    const double fair = spins / kWheelNumbers;
    for (int d = 0; d < kWheelNumbers; ++d) {
        const double expected =
            d < c.length ? spins * c.share / c.length : spins * (1.0 - c.share) / (kWheelNumbers - c.length);
        noncentrality += (expected - fair) * (expected - fair) / fair;
    }
    EXPECT_NEAR(noncentrality, lambda, 1e-6);
    EXPECT_NEAR(NoncentralChiSquareUpperTail(ChiSquareCriticalValue(0.05, 36), 36, noncentrality), 0.8, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Effects, SpinsToSee,
                         testing::Values(EffectCase{9, 1.0 / 3.0}, EffectCase{1, 0.05}, EffectCase{18, 0.6}));

TEST(Signature, NoEffectNeedsForever) {
    EXPECT_FALSE(std::isfinite(SpinsToSeeSignature(9, 9.0 / 37.0, 26.5)));
    EXPECT_FALSE(std::isfinite(SpinsToSeeSignature(0, 0.5, 26.5)));
}

}  // namespace
}  // namespace vellantorium
