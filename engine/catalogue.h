#pragma once

#include <cstdint>
#include <span>

#include "bet_types.h"

namespace vellantorium {

bool IsRed(int number);

// Fills the rows of categories 0 to 9 (count, then item indices) into a
// category's membership block of 37 rows of the category's width.
void FillMembership(int category, std::span<std::int32_t> block);

// Custom-group rows are outside input: a count is only trusted within the row.
inline int RowEntryCount(std::span<const std::int32_t> row) {
    const int count = row[0];
    const int room = static_cast<int>(row.size()) - 1;
    return count < 0 ? 0 : (count > room ? room : count);
}

}  // namespace vellantorium
