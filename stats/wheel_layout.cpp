/*
 * Translates between the numbers of the wheel and their places on it, and counts hits by sector.
 * One table holds the numbers in wheel order and a second, its inverse, is worked out from it at
 * compile time, so the two can't disagree. Distances, neighbours and reordered counts go through
 * these tables, with indices taken modulo 37 to close the circle.
 */
#include "wheel_layout.h"

#include <algorithm>

namespace vellantorium {

namespace {

constexpr std::array<std::uint8_t, 17> kVoisins{22, 18, 29, 7, 28, 12, 35, 3, 26, 0, 32, 15, 19, 4, 21, 2, 25};
constexpr std::array<std::uint8_t, 12> kTiers{27, 13, 36, 11, 30, 8, 23, 10, 5, 24, 16, 33};
constexpr std::array<std::uint8_t, 8> kOrphelins{1, 20, 14, 31, 9, 17, 34, 6};
constexpr std::array<std::uint8_t, 7> kJeuZero{12, 35, 3, 26, 0, 32, 15};

constexpr std::array<std::uint8_t, kWheelNumbers> MakePositions() {
    std::array<std::uint8_t, kWheelNumbers> positions{};
    for (int i = 0; i < kWheelNumbers; ++i) positions[kWheelOrder[i]] = static_cast<std::uint8_t>(i);
    return positions;
}

constexpr std::array<std::uint8_t, kWheelNumbers> kPositions = MakePositions();

}  // namespace

int WheelPosition(int number) {
    return number >= 0 && number < kWheelNumbers ? kPositions[number] : -1;
}

int ClockwiseDistance(int from, int to) {
    // The added 37 keeps the remainder from going negative: from 26 (position 36) to 32 (position
    // 1) it is (1 - 36 + 37) % 37 = 2. Both numbers must be on the wheel, as the -1 of another
    // would be reckoned as a position.
    return (WheelPosition(to) - WheelPosition(from) + kWheelNumbers) % kWheelNumbers;
}

std::span<const std::uint8_t> SectorNumbers(WheelSector sector) {
    switch (sector) {
        case WheelSector::Voisins:
            return kVoisins;
        case WheelSector::Tiers:
            return kTiers;
        case WheelSector::Orphelins:
            return kOrphelins;
        case WheelSector::JeuZero:
            return kJeuZero;
    }
    return {};
}

std::vector<int> NeighbourNumbers(int number, int each) {
    const int at = WheelPosition(number);
    if (at < 0) return {};
    each = std::clamp(each, 0, (kWheelNumbers - 1) / 2);
    std::vector<int> numbers;
    // Adding 37 keeps the index from going negative: from zero, d = -2 gives index 35, the number
    // 3.
    for (int d = -each; d <= each; ++d) numbers.push_back(kWheelOrder[(at + d + kWheelNumbers) % kWheelNumbers]);
    return numbers;
}

WheelCounts CountsByPosition(const WheelCounts& byNumber) {
    WheelCounts byPosition{};
    for (int i = 0; i < kWheelNumbers; ++i) byPosition[i] = byNumber[kWheelOrder[i]];
    return byPosition;
}

// The first three sectors split the wheel, 17 + 12 + 8 pockets, while JeuZero lies wholly inside
// Voisins: the hits of all four can add up to more than the spins.
std::array<SectorHits, kWheelSectors> HitsBySector(const WheelCounts& byNumber) {
    std::int64_t spins = 0;
    for (const std::int64_t c : byNumber) spins += c;
    std::array<SectorHits, kWheelSectors> sectors{};
    for (int s = 0; s < kWheelSectors; ++s) {
        SectorHits& hits = sectors[s];
        // The cast needs the enum's values to run from 0 without gaps.
        const std::span<const std::uint8_t> numbers = SectorNumbers(static_cast<WheelSector>(s));
        hits.pockets = static_cast<int>(numbers.size());
        for (const std::uint8_t n : numbers) hits.hits += byNumber[n];
        hits.expected = static_cast<double>(spins) * hits.pockets / kWheelNumbers;
        hits.share = spins > 0 ? static_cast<double>(hits.hits) / static_cast<double>(spins) : 0.0;
    }
    return sectors;
}

}  // namespace vellantorium
