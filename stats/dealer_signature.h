#pragma once

#include <cstdint>
#include <span>

#include "sector_scan.h"
#include "wheel_test.h"

namespace vellantorium {

// The pockets, clockwise, from each number to the next, read on as spins
// come. On a fair wheel every distance has the same chance, whoever spins.
class SignatureCounter {
public:
    void Reset();
    // Reads the spins after those read so far. The caller resets first when
    // the spins changed other than at the end.
    void Extend(std::span<const std::uint8_t> spins);

    std::size_t Read() const { return read_; }
    const WheelCounts& Distances() const { return distances_; }

private:
    WheelCounts distances_{};
    std::size_t read_ = 0;
    int last_ = -1;
};

// The distances against a fair wheel: the chi-square test of all 37 and the
// scan of distance arcs, with the same family-wise correction as the sectors.
struct DealerSignature {
    WheelCounts distances{};
    WheelTest test;  // test.spins: the distances, one fewer than the spins
    ArcScan scan;
};

DealerSignature ReadSignature(const WheelCounts& distances, ScanNull& null);

// The spins the chi-square test needs to see, four times in five at the 5 %
// level, a dealer who lands the ball within an arc of `length` distances in
// `share` of spins instead of length / 37, the distances of the arc alike.
double SpinsToSeeSignature(int length, double share, double noncentrality);

}  // namespace vellantorium
