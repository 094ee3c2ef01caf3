#include "sector_scan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "distributions.h"

namespace vellantorium {

namespace {

constexpr std::int64_t kExactUpTo = 400;
constexpr double kRangeWidth = 1.05;
constexpr std::size_t kRangesKept = 4;

double FairShare(int length) {
    return static_cast<double>(length) / kWheelNumbers;
}

// The most hits of an arc of each length, and where the first such arc starts.
struct ArcMaxima {
    std::array<std::int64_t, kArcLengths> hits{};
    std::array<int, kArcLengths> start{};
};

ArcMaxima MostHits(const WheelCounts& cells) {
    // Sums of the circle read twice, so that an arc may wrap past the last cell.
    std::array<std::int64_t, 2 * kWheelNumbers + 1> sums{};
    for (int i = 0; i < 2 * kWheelNumbers; ++i) sums[i + 1] = sums[i] + cells[i % kWheelNumbers];
    ArcMaxima maxima;
    for (int k = kShortestArc; k <= kLongestArc; ++k) {
        const int at = k - kShortestArc;
        maxima.hits[at] = -1;
        for (int s = 0; s < kWheelNumbers; ++s) {
            const std::int64_t hits = sums[s + k] - sums[s];
            if (hits > maxima.hits[at]) {
                maxima.hits[at] = hits;
                maxima.start[at] = s;
            }
        }
    }
    return maxima;
}

// Tails met once are met again and again in a simulation: kept by length and
// count. The most hits of an arc never fall below its mean, so each length
// keeps the counts from there up.
class TailMemo {
public:
    explicit TailMemo(std::int64_t trials) : trials_(trials) {
        for (int k = kShortestArc; k <= kLongestArc; ++k) {
            floor_[k - kShortestArc] =
                static_cast<std::int64_t>(std::floor(static_cast<double>(trials) * FairShare(k)));
        }
    }
    double Tail(int length, std::int64_t hits) {
        const int at = length - kShortestArc;
        if (hits < floor_[at]) return BinomialUpperTail(hits, trials_, FairShare(length));
        std::vector<double>& kept = kept_[at];
        const auto i = static_cast<std::size_t>(hits - floor_[at]);
        if (i >= kept.size()) kept.resize(i + 16, -1.0);
        if (kept[i] < 0.0) kept[i] = BinomialUpperTail(hits, trials_, FairShare(length));
        return kept[i];
    }

private:
    std::int64_t trials_;
    std::array<std::int64_t, kArcLengths> floor_{};
    std::array<std::vector<double>, kArcLengths> kept_;
};

// Below this many trials a fair wheel is played spin by spin; above, cell by cell.
constexpr std::int64_t kSpinBySpinBelow = 20 * kWheelNumbers;

// A fair wheel's hits by cell: spin by spin, or one binomial draw a cell from
// what the cells before it left.
void DrawFairWheel(std::mt19937_64& random, std::int64_t trials, WheelCounts& cells) {
    if (trials < kSpinBySpinBelow) {
        cells.fill(0);
        for (std::int64_t i = 0; i < trials; ++i) {
            // Lemire's multiply-shift: unbiased enough at 37 cells of 2^64 (off by under 1e-17).
            const auto cell =
                static_cast<std::size_t>((static_cast<unsigned __int128>(random()) * kWheelNumbers) >> 64);
            ++cells[cell];
        }
        return;
    }
    std::int64_t left = trials;
    for (int i = 0; i < kWheelNumbers - 1; ++i) {
        if (left == 0) {
            cells[i] = 0;
            continue;
        }
        std::binomial_distribution<std::int64_t> draw(left, 1.0 / (kWheelNumbers - i));
        cells[i] = draw(random);
        left -= cells[i];
    }
    cells[kWheelNumbers - 1] = left;
}

}  // namespace

ScanNull::ScanNull(int samples, std::uint64_t seed) : samples_(std::max(samples, 1)), seed_(seed) {}

std::int64_t ScanNull::RangeTrials(std::int64_t trials) {
    if (trials <= kExactUpTo) return std::max<std::int64_t>(trials, 0);
    const double steps = std::floor(std::log(static_cast<double>(trials) / kExactUpTo) / std::log(kRangeWidth));
    return std::llround(kExactUpTo * std::pow(kRangeWidth, steps + 0.5));
}

ScanNull::Range& ScanNull::Find(std::int64_t trials) {
    const std::int64_t stand = RangeTrials(trials);
    for (auto it = ranges_.begin(); it != ranges_.end(); ++it) {
        if (it->trials != stand) continue;
        ranges_.splice(ranges_.begin(), ranges_, it);
        return ranges_.front();
    }
    Range range;
    range.trials = stand;
    range.minima.resize(static_cast<std::size_t>(samples_));
    // The seed and the count alone decide the draws: the same figures whatever ran before.
    std::mt19937_64 random(seed_ ^ (static_cast<std::uint64_t>(stand) * 0x9e3779b97f4a7c15ULL));
    TailMemo memo(stand);
    WheelCounts cells{};
    for (double& minimum : range.minima) {
        DrawFairWheel(random, stand, cells);
        const ArcMaxima maxima = MostHits(cells);
        minimum = 1.0;
        for (int at = 0; at < kArcLengths; ++at) {
            minimum = std::min(minimum, memo.Tail(at + kShortestArc, maxima.hits[at]));
        }
    }
    std::sort(range.minima.begin(), range.minima.end());
    ranges_.push_front(std::move(range));
    if (ranges_.size() > kRangesKept) ranges_.pop_back();
    return ranges_.front();
}

const std::vector<double>& ScanNull::Minima(std::int64_t trials) {
    return Find(trials).minima;
}

FamilyWiseP ScanNull::FamilyWise(std::int64_t trials, double tail) {
    if (trials <= 0 || tail >= 1.0) return {};
    const std::vector<double>& minima = Minima(trials);
    // A small relative allowance: the same count's tail worked out twice may differ in the last bits.
    const auto beyond = std::upper_bound(minima.begin(), minima.end(), tail * (1.0 + 1e-9)) - minima.begin();
    if (beyond >= kFewestBeyond) return {static_cast<double>(beyond) / samples_, false};
    // Too far out to count: the simulation's resolution, or the plain bound over every arc if lower.
    const double resolution = static_cast<double>(kFewestBeyond) / samples_;
    return {std::min(resolution, kArcsScanned * tail), true};
}

DetectableArc ScanNull::Detectable(std::int64_t trials, double alpha, double power) {
    DetectableArc none;
    none.share = std::numeric_limits<double>::infinity();
    if (trials <= 0) return none;
    Range& range = Find(trials);
    if (range.detectable) return *range.detectable;
    const std::int64_t n = range.trials;
    // The scan speaks when the smallest tail lies below what a fair wheel
    // goes beneath alpha of the time.
    const auto at = static_cast<std::size_t>(std::floor(alpha * static_cast<double>(range.minima.size())));
    const double critical = at == 0 ? 0.0 : range.minima[at - 1];
    DetectableArc found = none;
    for (int k = kShortestArc; k <= kLongestArc; ++k) {
        // The fewest hits of one arc that would be found.
        std::int64_t low = 0;
        std::int64_t high = n + 1;
        while (low < high) {
            const std::int64_t middle = low + (high - low) / 2;
            if (BinomialUpperTail(middle, n, FairShare(k)) <= critical) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        if (low > n) continue;
        // The share at which the arc reaches that many with the power asked.
        double a = FairShare(k);
        double b = 1.0;
        for (int i = 0; i < 60; ++i) {
            const double middle = (a + b) / 2.0;
            if (BinomialUpperTail(low, n, middle) < power) {
                a = middle;
            } else {
                b = middle;
            }
        }
        DetectableArc arc;
        arc.length = k;
        arc.share = b;
        arc.fairShare = FairShare(k);
        if (!std::isfinite(found.share) || arc.Excess() < found.Excess()) found = arc;
    }
    range.detectable = found;
    return found;
}

double SmallestArcTail(const WheelCounts& cells, std::int64_t trials) {
    const ArcMaxima maxima = MostHits(cells);
    double smallest = 1.0;
    for (int at = 0; at < kArcLengths; ++at) {
        smallest = std::min(smallest, BinomialUpperTail(maxima.hits[at], trials, FairShare(at + kShortestArc)));
    }
    return smallest;
}

ArcScan ScanArcs(const WheelCounts& cells, ScanNull& null) {
    ArcScan scan;
    for (const std::int64_t c : cells) scan.trials += c;
    const ArcMaxima maxima = MostHits(cells);
    for (int at = 0; at < kArcLengths; ++at) {
        ArcHits& arc = scan.best[static_cast<std::size_t>(at)];
        arc.length = at + kShortestArc;
        arc.start = maxima.start[at];
        arc.hits = maxima.hits[at];
        arc.expected = static_cast<double>(scan.trials) * FairShare(arc.length);
        arc.tail = scan.trials > 0 ? BinomialUpperTail(arc.hits, scan.trials, FairShare(arc.length)) : 1.0;
        arc.familyWise = null.FamilyWise(scan.trials, arc.tail);
        if (arc.tail < scan.Strongest().tail) scan.strongest = at;
    }
    return scan;
}

}  // namespace vellantorium
