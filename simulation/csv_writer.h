#pragma once

#include <cstdint>
#include <string>

#include "outside_file.h"

namespace vellantorium {

// One row per spin, written as the run goes: the spin's index in the run, the
// number, the score after it and the chips staked for the next spin.
class CsvWriter {
public:
    // Writes the header row.
    explicit CsvWriter(OutputFile& file);

    void Row(std::int64_t spin, int number, float score, std::int64_t stakeChips);
    // Puts the rows under the file's name; false, with the former file left,
    // when a write failed.
    bool Finish();

private:
    OutputFile& file_;
    std::string row_;
};

}  // namespace vellantorium
