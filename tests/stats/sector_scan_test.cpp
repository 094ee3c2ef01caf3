#include "sector_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "distributions.h"
#include "wheel_layout.h"

namespace vellantorium {
namespace {

// The reference values come from tests/stats/arc_reference.py: every arc
// summed by hand and its binomial tail summed exactly in arbitrary precision.

// 148 spins by number, an arc from 17 to 27 well above its share.
constexpr WheelCounts kSectorFixture{1, 2, 4, 4, 4, 2, 8, 4, 4, 3, 4, 4, 4, 3, 4, 4, 4, 9, 4,
                                     4, 2, 4, 4, 4, 4, 5, 4, 6, 4, 4, 2, 3, 4, 4, 7, 4, 3};

struct ArcCase {
    int length;
    int start;
    std::int64_t hits;
    double tail;
};

class BestArc : public testing::TestWithParam<ArcCase> {};

TEST_P(BestArc, MatchesExactSums) {
    static ScanNull null;
    const ArcCase& c = GetParam();
    const ArcScan scan = ScanArcs(CountsByPosition(kSectorFixture), null);
    const ArcHits& arc = scan.best[static_cast<std::size_t>(c.length - kShortestArc)];
    EXPECT_EQ(scan.trials, 148);
    EXPECT_EQ(arc.length, c.length);
    EXPECT_EQ(arc.start, c.start);
    EXPECT_EQ(arc.hits, c.hits);
    EXPECT_NEAR(arc.expected, 148.0 * c.length / 37, 1e-12);
    EXPECT_NEAR(arc.tail, c.tail, c.tail * 1e-9);
    // The strongest arc of the fixture is the one of four pockets.
    EXPECT_EQ(scan.Strongest().length, 4);
}

INSTANTIATE_TEST_SUITE_P(Fixture, BestArc,
                         testing::Values(ArcCase{2, 8, 16, 0.0065882284750283285},
                                         ArcCase{4, 8, 30, 0.00052947481161743308},
                                         ArcCase{5, 7, 35, 0.00059912861322236179},
                                         ArcCase{12, 1, 62, 0.0098662113596680947},
                                         ArcCase{15, 34, 72, 0.027793583154469868},  // wraps past zero
                                         ArcCase{18, 31, 84, 0.029237944604689304}));

// The smallest tail of a fair wheel played spin by spin, with another
// generator and seed than the program's.
std::vector<double> SlowMinima(std::int64_t spins, int samples, std::uint32_t seed) {
    std::minstd_rand random(seed);
    std::uniform_int_distribution<int> pocket(0, kWheelNumbers - 1);
    std::vector<double> minima;
    for (int s = 0; s < samples; ++s) {
        WheelCounts cells{};
        for (std::int64_t i = 0; i < spins; ++i) ++cells[static_cast<std::size_t>(pocket(random))];
        minima.push_back(SmallestArcTail(cells, spins));
    }
    std::sort(minima.begin(), minima.end());
    return minima;
}

class FamilyWise : public testing::TestWithParam<std::int64_t> {};

// The cached chance, worked out at the range's own count, agrees with a
// slow simulation at the exact count within its sampling error.
TEST_P(FamilyWise, AgreesWithASlowSimulation) {
    const std::int64_t spins = GetParam();
    constexpr int kSlowSamples = 3000;
    const std::vector<double> slow = SlowMinima(spins, kSlowSamples, 20261218);
    ScanNull null;
    for (const double quantile : {0.02, 0.1, 0.3, 0.6}) {
        const double tail = slow[static_cast<std::size_t>(quantile * kSlowSamples)];
        const double want =
            static_cast<double>(std::upper_bound(slow.begin(), slow.end(), tail) - slow.begin()) / kSlowSamples;
        const FamilyWiseP got = null.FamilyWise(spins, tail);
        const double error = std::sqrt(want * (1.0 - want) * (1.0 / kSlowSamples + 1.0 / ScanNull::kSamples));
        EXPECT_FALSE(got.below);
        EXPECT_NEAR(got.p, want, 4.0 * error + 1e-9) << spins << " spins, tail " << tail;
    }
}

INSTANTIATE_TEST_SUITE_P(Spins, FamilyWise, testing::Values(40, 148, 600, 1500));

TEST(FamilyWise, TheFixtureIsUnusualButNotRare) {
    ScanNull null;
    const ArcScan scan = ScanArcs(CountsByPosition(kSectorFixture), null);
    const FamilyWiseP p = scan.Strongest().familyWise;
    EXPECT_FALSE(p.below);
    // Far above the tail of the one arc (5e-4): 629 arcs were looked at.
    EXPECT_GT(p.p, 0.02);
    EXPECT_LT(p.p, 0.2);
    // Every length's best arc is judged on the same scale: a smaller tail, a smaller chance.
    for (const ArcHits& arc : scan.best) EXPECT_GE(arc.familyWise.p, p.p);
}

TEST(FamilyWise, BeyondTheSimulationIsABound) {
    ScanNull null;
    const FamilyWiseP far = null.FamilyWise(1000, 1e-12);
    EXPECT_TRUE(far.below);
    EXPECT_DOUBLE_EQ(far.p, kArcsScanned * 1e-12);
    const FamilyWiseP rare = null.FamilyWise(1000, 3e-6);
    EXPECT_TRUE(rare.below);
    EXPECT_DOUBLE_EQ(rare.p, static_cast<double>(ScanNull::kFewestBeyond) / ScanNull::kSamples);
    EXPECT_EQ(null.FamilyWise(0, 0.5).p, 1.0);
}

TEST(FamilyWise, SameFiguresWhateverRanBefore) {
    ScanNull fresh;
    ScanNull used;
    for (const std::int64_t n : {10, 3000, 700}) used.Minima(n);
    EXPECT_EQ(fresh.Minima(512), used.Minima(512));
    EXPECT_EQ(ScanNull::RangeTrials(399), 399);
    EXPECT_EQ(ScanNull::RangeTrials(401), ScanNull::RangeTrials(410));
    EXPECT_NE(ScanNull::RangeTrials(401), ScanNull::RangeTrials(430));
}

// A wheel whose arc takes the share called detectable: the scan finds it
// about four times in five, and a fair wheel's about once in twenty.
TEST(Detectable, FoundFourTimesInFiveAtTheSharePromised) {
    constexpr std::int64_t kSpins = 1000;
    ScanNull null;
    const DetectableArc arc = null.Detectable(kSpins);
    ASSERT_TRUE(std::isfinite(arc.share));
    EXPECT_GT(arc.Excess(), 0.1);
    EXPECT_LT(arc.Excess(), 1.0);
    std::mt19937 random(7);
    std::bernoulli_distribution inArc(arc.share);
    std::uniform_int_distribution<int> inside(0, arc.length - 1);
    std::uniform_int_distribution<int> outside(arc.length, kWheelNumbers - 1);
    std::uniform_int_distribution<int> fair(0, kWheelNumbers - 1);
    constexpr int kRuns = 400;
    int found = 0;
    int falseAlarms = 0;
    for (int run = 0; run < kRuns; ++run) {
        WheelCounts biased{};
        WheelCounts even{};
        for (std::int64_t i = 0; i < kSpins; ++i) {
            ++biased[static_cast<std::size_t>(inArc(random) ? inside(random) : outside(random))];
            ++even[static_cast<std::size_t>(fair(random))];
        }
        if (ScanArcs(biased, null).Strongest().familyWise.p <= 0.05) ++found;
        if (ScanArcs(even, null).Strongest().familyWise.p <= 0.05) ++falseAlarms;
    }
    // The other arcs overlapping the biased one can only help to find it.
    EXPECT_GE(found, static_cast<int>(0.8 * kRuns) - 35);
    EXPECT_LE(found, static_cast<int>(0.8 * kRuns) + 60);
    EXPECT_NEAR(falseAlarms, 0.05 * kRuns, 15);
    EXPECT_FALSE(std::isfinite(null.Detectable(0).share));
}

}  // namespace
}  // namespace vellantorium
