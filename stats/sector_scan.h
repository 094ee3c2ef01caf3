#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <optional>
#include <vector>

#include "wheel_test.h"

namespace vellantorium {

// Arcs of adjacent pockets that the scan looks at: 2 to 18, half the wheel.
inline constexpr int kShortestArc = 2;
inline constexpr int kLongestArc = 18;
inline constexpr int kArcLengths = kLongestArc - kShortestArc + 1;
// Every arc of every length: the count a bound for the whole scan multiplies by.
inline constexpr int kArcsScanned = kArcLengths * kWheelNumbers;

// A chance estimated from fair wheels. Where too few of them went that far
// out to estimate it, p is a bound that the chance lies below.
struct FamilyWiseP {
    double p = 1.0;
    bool below = false;
};

// The arc of one length with the most hits.
struct ArcHits {
    int start = 0;  // its first cell clockwise: a position on the wheel, or a distance
    int length = 0;
    std::int64_t hits = 0;
    double expected = 0.0;
    double tail = 1.0;       // the chance of this many hits in this one arc
    FamilyWiseP familyWise;  // the chance of some arc of some length lying that far out
};

struct ArcScan {
    std::int64_t trials = 0;
    std::array<ArcHits, kArcLengths> best{};  // by length, the shortest first
    int strongest = 0;                        // the index in best with the smallest tail
    const ArcHits& Strongest() const { return best[static_cast<std::size_t>(strongest)]; }
};

// The smallest excess the scan would find, four times in five at the 5 %
// level: an arc of `length` cells that takes `share` of the trials instead of
// length / 37. Infinite share when no excess could be found.
struct DetectableArc {
    int length = kLongestArc;
    double share = 1.0;
    double fairShare = static_cast<double>(kLongestArc) / kWheelNumbers;
    double Excess() const { return share / fairShare - 1.0; }
};

// The smallest arc tail of a fair wheel, simulated with a fixed seed and
// kept for a range of trial counts: the simulation runs once per range, not
// per spin. The ranges kept are the few seen last.
class ScanNull {
public:
    static constexpr int kSamples = 20000;
    static constexpr std::uint64_t kSeed = 0x5eed'a5c0'0037'0001ULL;
    // Fewer samples than this beyond a tail give only a bound.
    static constexpr int kFewestBeyond = 20;

    explicit ScanNull(int samples = kSamples, std::uint64_t seed = kSeed);

    // The chance that a fair wheel's trials have, somewhere, an arc of some
    // length whose tail is this small or smaller.
    FamilyWiseP FamilyWise(std::int64_t trials, double tail);
    DetectableArc Detectable(std::int64_t trials, double alpha = 0.05, double power = 0.8);

    // The trial count that stands for every count of its range: each count
    // up to 400 alone, then ranges 5 % wide.
    static std::int64_t RangeTrials(std::int64_t trials);
    // The simulated smallest tails for this count's range, sorted.
    const std::vector<double>& Minima(std::int64_t trials);

private:
    struct Range {
        std::int64_t trials = 0;
        std::vector<double> minima;
        std::optional<DetectableArc> detectable;
    };
    Range& Find(std::int64_t trials);

    int samples_;
    std::uint64_t seed_;
    std::list<Range> ranges_;  // the latest first
};

// The smallest binomial tail of any arc of 2 to 18 cells of a circle of 37.
double SmallestArcTail(const WheelCounts& cells, std::int64_t trials);

// The arcs of a circle of 37 cells (counts by wheel position, or by distance)
// with the most hits for each length, judged against a fair wheel.
ArcScan ScanArcs(const WheelCounts& cells, ScanNull& null);

}  // namespace vellantorium
