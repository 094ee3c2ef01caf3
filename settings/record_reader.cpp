#include "record_reader.h"

#include <array>
#include <vector>

#include "little_endian.h"

namespace vellantorium {

bool RecordReader::Bytes(std::span<std::uint8_t> bytes) {
    std::size_t got = 0;
    while (!atEnd_ && got < bytes.size()) {
        const std::size_t n = file_.Read(bytes.data() + got, bytes.size() - got);
        if (n == 0) atEnd_ = true;
        got += n;
    }
    lastBytes_ = got;
    return got == bytes.size();
}

bool RecordReader::Words(std::span<std::int32_t> words) {
    std::vector<std::uint8_t> bytes(words.size() * 4);
    for (std::size_t i = 0; i < words.size(); ++i) StoreInt32(bytes.data() + 4 * i, words[i]);
    const bool whole = Bytes(bytes);
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = LoadInt32(bytes.data() + 4 * i);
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
