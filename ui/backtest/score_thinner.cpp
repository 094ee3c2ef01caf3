/*
 * Thins a score curve while a run feeds it, keeping the lowest and highest point of each bucket.
 * Add puts a spin in bucket spin / width_ and halves the row while that index is past the limit;
 * Points merges again to fit the columns asked for. The first and last points are held apart,
 * since merging may drop them.
 */
#include "score_thinner.h"

#include <algorithm>

namespace vellantorium {

ScoreThinner::ScoreThinner(std::size_t mostBuckets) : mostBuckets_(std::max<std::size_t>(mostBuckets, 2)) {
    buckets_.reserve(mostBuckets_);
}

void ScoreThinner::Merge(Bucket& into, const Bucket& from) {
    // Ties keep the earlier point, so a flat stretch is drawn from its start.
    if (from.low.score < into.low.score) into.low = from.low;
    if (from.high.score > into.high.score) into.high = from.high;
}

void ScoreThinner::Halve() {
    std::size_t kept = 0;
    // Buckets 2i and 2i + 1 become bucket i, which agrees with spin / width_ once the width has
    // doubled; an odd last bucket moves over alone.
    for (std::size_t i = 0; i < buckets_.size(); i += 2) {
        Bucket merged = buckets_[i];
        if (i + 1 < buckets_.size()) Merge(merged, buckets_[i + 1]);
        buckets_[kept++] = merged;
    }
    buckets_.resize(kept);
    width_ *= 2;
}

void ScoreThinner::Add(std::int64_t spin, double score) {
    lastSpin_ = spin;
    const CurvePoint point{static_cast<double>(spin), score};
    if (buckets_.empty()) first_ = point;
    last_ = point;
    std::size_t index = static_cast<std::size_t>(spin / width_);
    // With 2048 buckets of width 1, spin 2048 leaves 1024 buckets of width 2 and gets index 1024.
    while (index >= mostBuckets_) {
        Halve();
        index = static_cast<std::size_t>(spin / width_);
    }
    if (index < buckets_.size()) {
        Merge(buckets_[index], Bucket{point, point});
        return;
    }
    // A spin past the end of the kept ones opens its bucket (spins come in order).
    buckets_.push_back(Bucket{point, point});
}

std::vector<CurvePoint> ScoreThinner::Points(std::size_t columns) const {
    std::vector<CurvePoint> points;
    if (buckets_.empty()) return points;
    columns = std::max<std::size_t>(columns, 1);
    // Rounded up: 2048 buckets over 1000 columns go three to a column, 683 columns in all.
    const std::size_t perColumn = (buckets_.size() + columns - 1) / columns;
    points.reserve(2 * columns + 2);
    points.push_back(first_);
    for (std::size_t first = 0; first < buckets_.size(); first += perColumn) {
        Bucket column = buckets_[first];
        for (std::size_t i = first + 1; i < std::min(first + perColumn, buckets_.size()); ++i)
            Merge(column, buckets_[i]);
        const bool lowFirst = column.low.spin <= column.high.spin;
        for (const CurvePoint& point : {lowFirst ? column.low : column.high, lowFirst ? column.high : column.low}) {
            // Only strictly later spins, so a point that is both low and high, or is first_ again,
            // goes in once.
            if (point.spin > points.back().spin) points.push_back(point);
        }
    }
    if (last_.spin > points.back().spin) points.push_back(last_);
    return points;
}

}  // namespace vellantorium
