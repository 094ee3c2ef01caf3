/*
 * Fills words, progressions and items from a stream through one byte-reading loop. The record
 * readers first lay out the record's present values as bytes or words, let the file overwrite as
 * much as arrives, and load the result back, so a short read needs no case of its own.
 */
#include "record_reader.h"

#include <algorithm>
#include <array>

#include "little_endian.h"

namespace vellantorium {

bool RecordReader::Bytes(std::span<std::uint8_t> bytes) {
    std::size_t got = 0;
    // A stream may hand over less than was asked for, so reading goes on until the span is full or
    // a read gives 0 bytes.
    while (!atEnd_ && got < bytes.size()) {
        const std::size_t n = file_.Read(bytes.data() + got, bytes.size() - got);
        if (n == 0) atEnd_ = true;
        got += n;
    }
    // An empty span counts as whole even at the end of the file.
    return got == bytes.size();
}

bool RecordReader::Words(std::span<std::int32_t> words) {
    // In pieces, so that no read needs the heap.
    constexpr std::size_t kPiece = 64;
    std::array<std::uint8_t, 4 * kPiece> bytes;
    bool whole = true;
    // For example, 100 words are read as pieces of 64 and 36.
    for (std::size_t start = 0; start < words.size(); start += kPiece) {
        const std::span<std::int32_t> piece = words.subspan(start, std::min(kPiece, words.size() - start));
        for (std::size_t i = 0; i < piece.size(); ++i) StoreInt32(bytes.data() + 4 * i, piece[i]);
        whole = Bytes(std::span(bytes).first(4 * piece.size())) && whole;
        // If the file ends two bytes into a word, that word gets new low bytes and keeps its old
        // high ones.
        for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = LoadInt32(bytes.data() + 4 * i);
    }
    return whole;
}

bool RecordReader::ReadProgression(Progression& progression) {
    std::array<std::uint8_t, kProgressionBytes> bytes;
    StoreProgression(bytes.data(), progression);
    const bool whole = Bytes(bytes);
    progression = LoadProgression(bytes.data());
    return whole;
}

bool RecordReader::ReadLegacyProgression(LegacyProgression& progression) {
    std::array<std::int32_t, 2 + kMaxProgressionSteps> words;
    words[0] = progression.length;
    words[1] = progression.tokenCount;
    std::copy(progression.steps.begin(), progression.steps.end(), words.begin() + 2);
    const bool whole = Words(words);
    progression.length = words[0];
    progression.tokenCount = words[1];
    std::copy(words.begin() + 2, words.end(), progression.steps.begin());
    return whole;
}

bool RecordReader::ReadItem(BetItem& item) {
    std::array<std::uint8_t, kItemBytes> bytes;
    StoreItem(bytes.data(), item);
    const bool whole = Bytes(bytes);
    item = LoadItem(bytes.data());
    return whole;
}

}  // namespace vellantorium
