#include "table_geometry.h"

namespace vellantorium {

std::optional<int> NumberAtPoint(int x, int y, TablePoint origin) {
    const int dx = x - origin.x;
    const int dy = y - origin.y;
    // Points left of or above the picture are outside it, not in its first cell.
    if (dx < 0 || dy < 0) return std::nullopt;
    const int column = dx / kCellSize;
    const int row = dy / kCellSize;
    if (column > 12 || row > 2) return std::nullopt;
    if (column == 0) return 0;
    return 3 * column - row;
}

TableRect NumberCell(int n) {
    if (n == 0) return {0, 2 * kCellSize, kCellSize, kCellSize};
    return {kCellSize + kCellSize * ((n - 1) / 3), kCellSize * (2 - (n - 1) % 3), kCellSize, kCellSize};
}

}  // namespace vellantorium
