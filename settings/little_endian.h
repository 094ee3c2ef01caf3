/*
 * Lays out integers, progressions and bet items as the bytes of the configuration files, and reads
 * them back. Store and load functions form pairs over the same fixed offsets, so a change to one
 * side needs the same change in the other. The writer builds on the store functions, adding room
 * at the end of a vector for each value. The pointer functions check no length: the caller must
 * provide the whole record's bytes.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "bet_types.h"

// The configuration files are little-endian on every host: values are taken
// apart and put together byte by byte, never copied as memory.

namespace vellantorium {

// Bytes 2A 01 00 00 give 0x12A, which is 298. The parts are joined unsigned, so a high top byte is
// not shifted into a sign bit.
inline std::int32_t LoadInt32(const std::uint8_t* p) {
    const std::uint32_t u =
        std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
    return static_cast<std::int32_t>(u);
}

// Bytes FE FF join to 65534, and the last cast makes that -2.
inline std::int16_t LoadInt16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
}

inline void StoreInt32(std::uint8_t* p, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    p[0] = static_cast<std::uint8_t>(u);
    p[1] = static_cast<std::uint8_t>(u >> 8);
    p[2] = static_cast<std::uint8_t>(u >> 16);
    p[3] = static_cast<std::uint8_t>(u >> 24);
}

inline void StoreInt16(std::uint8_t* p, std::int16_t value) {
    const auto u = static_cast<std::uint16_t>(value);
    p[0] = static_cast<std::uint8_t>(u);
    p[1] = static_cast<std::uint8_t>(u >> 8);
}

// Two 4-byte counts, then two bytes for each step slot.
inline constexpr std::size_t kProgressionBytes = 8 + 2 * kMaxProgressionSteps;
inline constexpr std::size_t kItemBytes = 9 * 4 + kProgressionBytes;

inline void StoreProgression(std::uint8_t* p, const Progression& progression) {
    StoreInt32(p, progression.length);
    StoreInt32(p + 4, progression.tokenCount);
    // Every slot is written, used or not, which keeps the record's size fixed.
    for (int i = 0; i < kMaxProgressionSteps; ++i) StoreInt16(p + 8 + 2 * i, progression.steps[i]);
}

// The two counts are taken as they stand; the loop does not depend on them, so a caller must bound
// them before using them to index steps.
inline Progression LoadProgression(const std::uint8_t* p) {
    Progression progression{LoadInt32(p), LoadInt32(p + 4), {}};
    for (int i = 0; i < kMaxProgressionSteps; ++i) progression.steps[i] = LoadInt16(p + 8 + 2 * i);
    return progression;
}

inline void StoreItem(std::uint8_t* p, const BetItem& item) {
    // The order here is the file's order, and LoadItem reads the same words at offsets 0 to 32.
    const std::int32_t words[9] = {item.index,     item.category,       item.absenceCount,
                                   item.step,      item.lockedUntilHit, item.randomThreshold,
                                   item.threshold, item.threshold1,     item.threshold2};
    for (int i = 0; i < 9; ++i) StoreInt32(p + 4 * i, words[i]);
    StoreProgression(p + 36, item.progression);
}

inline BetItem LoadItem(const std::uint8_t* p) {
    BetItem item{};
    item.index = LoadInt32(p);
    item.category = LoadInt32(p + 4);
    item.absenceCount = LoadInt32(p + 8);
    item.step = LoadInt32(p + 12);
    item.lockedUntilHit = LoadInt32(p + 16);
    item.randomThreshold = LoadInt32(p + 20);
    item.threshold = LoadInt32(p + 24);
    item.threshold1 = LoadInt32(p + 28);
    item.threshold2 = LoadInt32(p + 32);
    item.progression = LoadProgression(p + 36);
    return item;
}

// Appends to a file image.
class ByteWriter {
public:
    // Holds a reference, so the vector must outlive the writer.
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void Int32(std::int32_t value) { StoreInt32(Grow(4), value); }
    void Int16(std::int16_t value) { StoreInt16(Grow(2), value); }
    void WriteProgression(const Progression& p) { StoreProgression(Grow(kProgressionBytes), p); }
    void WriteItem(const BetItem& item) { StoreItem(Grow(kItemBytes), item); }

private:
    // The address is taken after the resize, which may move the storage; it holds only until the
    // next growth.
    std::uint8_t* Grow(std::size_t bytes) {
        out_.resize(out_.size() + bytes);
        return out_.data() + out_.size() - bytes;
    }
    std::vector<std::uint8_t>& out_;
};

}  // namespace vellantorium
