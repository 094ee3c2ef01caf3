#pragma once

#include <array>
#include <optional>

namespace vellantorium {

// The table picture: 14 columns by 5 rows of 48-pixel cells.
inline constexpr int kCellSize = 48;
inline constexpr int kTableWidth = 14 * kCellSize;  // 672
inline constexpr int kTableHeight = 5 * kCellSize;  // 240

struct TablePoint {
    int x = 0;
    int y = 0;
};

struct TableRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TableRect&, const TableRect&) = default;
};

// The number clicked at a point of the window: zero's column or one of the
// 36 number cells. Every other point, the picture's other cells and all
// points outside it, gives none.
std::optional<int> NumberAtPoint(int x, int y, TablePoint origin = {});

// The 48-pixel square where a number's absence counter is drawn; for zero the
// lowest third of its column. n from 0 to 36.
TableRect NumberCell(int n);

// The stake boxes of the even chances (categories 0 to 2, items 0 and 1):
// 22 pixels square, centred on their cells, 13 pixels inside row 4.
inline constexpr int kStakeBoxSize = 22;
inline constexpr int kStakeBoxTop = 205;
inline constexpr std::array<std::array<int, 2>, 3> kEvenChanceCentres{{
    {288, 384},  // colours: black, red
    {192, 480},  // parity: even, odd
    {96, 576},   // halves: low, high
}};

constexpr TableRect StakeBox(int category, int item) {
    return {kEvenChanceCentres[category][item] - kStakeBoxSize / 2, kStakeBoxTop, kStakeBoxSize, kStakeBoxSize};
}

}  // namespace vellantorium
