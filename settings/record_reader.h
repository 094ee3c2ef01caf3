#pragma once

#include <cstdint>
#include <span>

#include "bet_types.h"
#include "config_file_port.h"
#include "progression_text.h"

namespace vellantorium {

// Reads records as a block read into memory would: the bytes that arrive
// replace the start of the record, and what lies past the end of a short read
// keeps the value it held. Each read says whether the record was read whole.
class RecordReader {
public:
    explicit RecordReader(ConfigReadStream& file) : file_(file) {}

    bool Bytes(std::span<std::uint8_t> bytes);
    bool Words(std::span<std::int32_t> words);
    bool Word(std::int32_t& word) { return Words(std::span<std::int32_t>(&word, 1)); }
    bool ReadProgression(Progression& progression);
    bool ReadLegacyProgression(LegacyProgression& progression);
    bool ReadItem(BetItem& item);

    // Set once a read has come back short: nothing more will arrive.
    bool AtEnd() const { return atEnd_; }

private:
    ConfigReadStream& file_;
    bool atEnd_ = false;
};

}  // namespace vellantorium
