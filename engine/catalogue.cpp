/*
 * Builds the lookup from a wheel number to the bets it wins. FillMembership clears each number's
 * row, then appends item indices found by arithmetic, or for corners and splits by testing every
 * item with Covers. Each row holds its count first, then the indices.
 */
#include "catalogue.h"

#include <algorithm>

namespace vellantorium {

bool IsRed(int number) {
    static constexpr int kRed[] = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
    return std::find(std::begin(kRed), std::end(kRed), number) != std::end(kRed);
}

namespace {

// Corners and the splits within a street share this start number.
int StreetPairStart(int item) {
    // Steps over every third start, as a pair cannot begin in a street's last column: items 0, 1,
    // 2, 3 give 0, 1, 3, 4.
    return 3 * (item / 2) + item % 2;
}

bool Covers(int category, int item, int n) {
    switch (static_cast<Category>(category)) {
        case Category::Corners: {
            const int e = StreetPairStart(item);
            return n == e + 1 || n == e + 2 || n == e + 4 || n == e + 5;
        }
        case Category::Splits: {
            if (item < 24) {
                const int e = StreetPairStart(item);
                return n == e + 1 || n == e + 2;
            }
            // Items from 24 pair a number with the one three higher: 24 is 1 and 4, 56 is 33 and
            // 36.
            return n == item - 23 || n == item - 20;
        }
        default:
            return false;
    }
}

void Append(std::span<std::int32_t> row, int item) {
    // No bounds check: the row's width must leave room for every item appended.
    row[1 + row[0]] = item;
    row[0] += 1;
}

}  // namespace

void FillMembership(int category, std::span<std::int32_t> block) {
    const int width = kCatalogue[category].membershipWidth;
    for (int n = 0; n < kNumberCount; ++n) {
        std::span<std::int32_t> row = block.subspan(static_cast<std::size_t>(n * width), width);
        std::fill(row.begin(), row.end(), 0);
        // An empty row keeps count 0 and -1 here; the first Append overwrites the -1.
        row[1] = -1;
        // Handled before the zero test, since zero has its own item here.
        if (category == static_cast<int>(Category::Numbers)) {
            Append(row, n);
            continue;
        }
        if (n == 0) continue;  // zero lies in no outside bet
        switch (static_cast<Category>(category)) {
            case Category::Colours:
                Append(row, IsRed(n) ? 1 : 0);
                break;
            case Category::Parity:
                Append(row, n % 2);
                break;
            case Category::Halves:
                Append(row, (n - 1) / 18);
                break;
            case Category::Dozens:
                Append(row, (n - 1) / 12);
                break;
            case Category::Columns:
                Append(row, (n - 1) % 3);
                break;
            case Category::Streets:
                Append(row, (n - 1) / 3);
                break;
            case Category::SixLines: {
                const int a = (n - 1) / 3;
                // Six-line i spans streets i and i + 1, so 17 (street 5) lists 5, then 4; the end
                // streets get one entry.
                if (a <= 10) Append(row, a);
                if (a >= 1) Append(row, a - 1);
                break;
            }
            case Category::Corners:
            case Category::Splits:
                for (int i = 0; i < kCatalogue[category].itemCapacity; ++i) {
                    if (Covers(category, i, n)) Append(row, i);
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace vellantorium
