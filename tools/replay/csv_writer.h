#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vellantorium {

// One row per spin, written as the run goes: the spin's index in the run, the
// number, the score after it and the chips staked for the next spin.
class CsvWriter {
public:
    // Writes the header row.
    explicit CsvWriter(std::FILE* file);

    void Row(std::int64_t spin, int number, float score, std::int64_t stakeChips);
    // False when a write failed.
    bool Finish();

private:
    std::FILE* file_;
    std::string row_;
};

}  // namespace vellantorium
