#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vellantorium {

// A point of a score curve: the spin and the score after it.
struct CurvePoint {
    double spin = 0.0;
    double score = 0.0;
};

// Keeps a score curve of any length in bounded memory: spins fall into
// buckets of equal width, each keeping its lowest and highest point, and when
// there are too many buckets neighbours merge and the width doubles. Drawn as
// the lows and highs in order, a million spins look as they would in full.
class ScoreThinner {
public:
    explicit ScoreThinner(std::size_t mostBuckets = 2048);

    // Spins come in order, from 0 for the score before the first spin.
    void Add(std::int64_t spin, double score);

    // At most two points per column over columns equal parts of the run, in
    // the order of the spins, with the first and the last point always.
    std::vector<CurvePoint> Points(std::size_t columns) const;
    std::int64_t LastSpin() const { return lastSpin_; }
    bool Empty() const { return buckets_.empty(); }

private:
    struct Bucket {
        CurvePoint low;
        CurvePoint high;
    };

    static void Merge(Bucket& into, const Bucket& from);
    void Halve();

    std::size_t mostBuckets_;
    std::int64_t width_ = 1;
    std::int64_t lastSpin_ = -1;
    CurvePoint first_;
    CurvePoint last_;
    std::vector<Bucket> buckets_;
};

}  // namespace vellantorium
