/*
 * Turns spins into the distances between successive numbers and holds those against a fair wheel.
 * The counter keeps the last number between calls, so a distance can join two batches. Its counts
 * then go through the chi-square test and the arc scan.
 */
#include "dealer_signature.h"

#include <algorithm>
#include <limits>

#include "wheel_layout.h"

namespace vellantorium {

void SignatureCounter::Reset() {
    *this = {};
}

void SignatureCounter::Extend(std::span<const std::uint8_t> spins) {
    for (; read_ < spins.size(); ++read_) {
        const int number = spins[read_];
        // A value off the wheel leaves last_ alone, so the next distance is measured from the last
        // valid number.
        if (number >= kWheelNumbers) continue;
        if (last_ >= 0) ++distances_[static_cast<std::size_t>(ClockwiseDistance(last_, number))];
        last_ = number;
    }
}

DealerSignature ReadSignature(const WheelCounts& distances, ScanNull& null) {
    DealerSignature signature;
    signature.distances = distances;
    signature.test = TestWheel(distances);
    signature.scan = ScanArcs(distances, null);
    return signature;
}

double SpinsToSeeSignature(int length, double share, double noncentrality) {
    // Both ends are excluded because the shares below divide by length and by the pockets left
    // over.
    if (length <= 0 || length >= kWheelNumbers) return std::numeric_limits<double>::infinity();
    const double fair = 1.0 / kWheelNumbers;
    const double inside = share / length - fair;
    const double outside = (1.0 - share) / (kWheelNumbers - length) - fair;
    // The chi-square's noncentrality per spin: the sum of (p_i - 1/37)^2 / (1/37).
    const double perSpin = (length * inside * inside + (kWheelNumbers - length) * outside * outside) / fair;
    return perSpin > 0.0 ? noncentrality / perSpin : std::numeric_limits<double>::infinity();
}

}  // namespace vellantorium
