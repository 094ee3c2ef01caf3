/*
 * Checks the wheel table and the functions built on it: positions, clockwise distances,
 * neighbours, sectors and the hits per sector. The first tests establish the order of the pockets
 * and how the sectors divide them. The later ones rely on that order for neighbour lists,
 * distances and expected shares. Much is checked through facts that hold for the wheel as such,
 * like alternating colours or parts that add up to 37, so a slip in the table shows as a
 * contradiction.
 */
#include "wheel_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace vellantorium {
namespace {

std::vector<int> Numbers(WheelSector sector) {
    const auto numbers = SectorNumbers(sector);
    return {numbers.begin(), numbers.end()};
}

// The wheel order as a casino prints it, read by hand apart from the table in the code.
TEST(WheelLayout, OrderHoldsEachNumberOnceAndSpacesColoursAlternately) {
    std::set<int> seen(kWheelOrder.begin(), kWheelOrder.end());
    // The set is sorted, so its last element is the largest.
    EXPECT_EQ(seen.size(), 37u);
    EXPECT_EQ(*seen.rbegin(), 36);
    const std::set<int> reds{1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
    // Starts at 1 because the zero is neither red nor black. Red falls on odd positions: 32, right
    // after the zero, sits at 1 and is red.
    for (int i = 1; i < kWheelNumbers; ++i) {
        const bool red = reds.contains(kWheelOrder[i]);
        EXPECT_EQ(red, i % 2 == 1) << "pocket " << i << " holds " << int(kWheelOrder[i]);
        EXPECT_EQ(WheelPosition(kWheelOrder[i]), i);
    }
    // 37 and -1 lie just outside the numbers 0 to 36 and must give -1, not an index.
    EXPECT_EQ(WheelPosition(37), -1);
    EXPECT_EQ(WheelPosition(-1), -1);
}

TEST(WheelLayout, SectorsSplitTheWheelAndJeuZeroLiesInVoisins) {
    const std::vector<int> voisins = Numbers(WheelSector::Voisins);
    const std::vector<int> tiers = Numbers(WheelSector::Tiers);
    const std::vector<int> orphelins = Numbers(WheelSector::Orphelins);
    const std::vector<int> jeu = Numbers(WheelSector::JeuZero);
    EXPECT_EQ(voisins.size(), 17u);
    EXPECT_EQ(tiers.size(), 12u);
    EXPECT_EQ(orphelins.size(), 8u);
    EXPECT_EQ(jeu.size(), 7u);
    std::set<int> all;
    // 17 + 12 + 8 is 37, so a union of 37 means that no number is missing or in two parts. Jeu
    // zéro stays out, as it repeats numbers of Voisins.
    for (const auto* part : {&voisins, &tiers, &orphelins}) all.insert(part->begin(), part->end());
    EXPECT_EQ(all.size(), 37u);
    for (const int n : jeu) EXPECT_NE(std::find(voisins.begin(), voisins.end(), n), voisins.end()) << n;
    // Voisins, Tiers and Jeu zéro are arcs: their numbers follow each other on the wheel.
    for (const auto* arc : {&voisins, &tiers, &jeu}) {
        // A distance of 1 between list neighbours proves both clockwise order and no gap.
        // Orphelins is left out because it lies in two separate stretches of the wheel.
        for (std::size_t i = 1; i < arc->size(); ++i) EXPECT_EQ(ClockwiseDistance((*arc)[i - 1], (*arc)[i]), 1);
    }
}

struct NeighbourCase {
    int number;
    // Pockets taken on one side, so a full list has 2 * each + 1 numbers: 17 with 4 gives nine.
    int each;
    std::vector<int> numbers;
};

class Neighbours : public testing::TestWithParam<NeighbourCase> {};

TEST_P(Neighbours, TakeEachSideInWheelOrder) {
    EXPECT_EQ(NeighbourNumbers(GetParam().number, GetParam().each), GetParam().numbers);
}

// 26 with 1 crosses the zero, 5 with 0 gives the number alone, and 40 is not on the wheel and
// gives an empty list.
INSTANTIATE_TEST_SUITE_P(Cases, Neighbours,
                         testing::Values(NeighbourCase{0, 2, {3, 26, 0, 32, 15}}, NeighbourCase{26, 1, {3, 26, 0}},
                                         NeighbourCase{17, 4, {4, 21, 2, 25, 17, 34, 6, 27, 13}},
                                         NeighbourCase{5, 0, {5}}, NeighbourCase{40, 2, {}}));

TEST(WheelLayout, ClockwiseDistanceWrapsPastZero) {
    EXPECT_EQ(ClockwiseDistance(0, 32), 1);
    // The distance has a direction: one step there is 37 - 1 = 36 steps back.
    EXPECT_EQ(ClockwiseDistance(32, 0), 36);
    EXPECT_EQ(ClockwiseDistance(26, 0), 1);
    EXPECT_EQ(ClockwiseDistance(17, 17), 0);
    EXPECT_EQ(ClockwiseDistance(0, 10), 18);
    // Half the wheel each side is the whole wheel, each pocket once.
    const std::vector<int> all = NeighbourNumbers(12, 30);
    EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), all.size());
    EXPECT_EQ(all.size(), 37u);
}

TEST(WheelLayout, SectorHitsAgainstTheirShare) {
    WheelCounts counts{};
    counts[0] = 5;   // Voisins and Jeu zéro
    counts[17] = 3;  // Orphelins
    counts[36] = 2;  // Tiers
    const auto sectors = HitsBySector(counts);
    const int voisins = static_cast<int>(WheelSector::Voisins);
    const int orphelins = static_cast<int>(WheelSector::Orphelins);
    const int tiers = static_cast<int>(WheelSector::Tiers);
    const int jeu = static_cast<int>(WheelSector::JeuZero);
    EXPECT_EQ(sectors[voisins].hits, 5);
    // The zero counts for Voisins and for Jeu zéro, so the four hit counts add up to 15 for 10
    // spins.
    EXPECT_EQ(sectors[jeu].hits, 5);
    EXPECT_EQ(sectors[orphelins].hits, 3);
    EXPECT_EQ(sectors[tiers].hits, 2);
    // Expected hits are spins times pockets over 37, here about 4.59.
    EXPECT_DOUBLE_EQ(sectors[voisins].expected, 10.0 * 17 / 37);
    EXPECT_DOUBLE_EQ(sectors[jeu].expected, 10.0 * 7 / 37);
    EXPECT_DOUBLE_EQ(sectors[orphelins].share, 0.3);
    // Without spins the share would be 0 / 0; it must be 0, not NaN.
    EXPECT_EQ(HitsBySector(WheelCounts{})[tiers].share, 0.0);
}

}  // namespace
}  // namespace vellantorium
