/*
 * Helpers for tests that handle settings as raw bytes or as a whole model. The readers and
 * PutInt32 place each byte by explicit shifts, so results don't depend on the host's byte order,
 * and ByteBuilder appends through PutInt32. SampleModel derives its values from category and group
 * indices, with MakeProgression for the group items, so a value that lands in the wrong slot tends
 * to show.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "answering_question.h"
#include "memory_config_files.h"
#include "ports.h"
#include "queue_random.h"
#include "settings_model.h"
#include "tracker.h"

namespace vellantorium::testing {

// Little-endian fields of a file image, read independently of the code under test.
inline std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::int32_t>(std::uint32_t{bytes.at(offset)} | std::uint32_t{bytes.at(offset + 1)} << 8 |
                                     std::uint32_t{bytes.at(offset + 2)} << 16 |
                                     std::uint32_t{bytes.at(offset + 3)} << 24);
}
// The cast restores the sign: bytes FF FF combine to 65535 and come back as -1.
inline std::int16_t Int16At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::int16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}
// Overwrites four bytes that must already exist; at() throws past the end, which is why
// ByteBuilder resizes first.
inline void PutInt32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(u >> (8 * i));
}

// Appends little-endian words.
struct ByteBuilder {
    std::vector<std::uint8_t> bytes;
    ByteBuilder& Word(std::int32_t value) {
        bytes.resize(bytes.size() + 4);
        PutInt32(bytes, bytes.size() - 4, value);
        return *this;
    }
    ByteBuilder& Words(std::initializer_list<std::int32_t> values) {
        for (std::int32_t v : values) Word(v);
        return *this;
    }
};

// The step count comes from the list and is independent of length: SampleModel passes four steps
// with length 2. Steps are stored unchecked, so the list must fit p.steps.
inline Progression MakeProgression(std::initializer_list<int> steps, int length) {
    Progression p{length, static_cast<std::int32_t>(steps.size()), {}};
    int i = 0;
    for (int s : steps) p.steps[i++] = static_cast<std::int16_t>(s);
    return p;
}

// A model whose every field differs from its neighbours, with three groups.
inline SettingsModel SampleModel() {
    SettingsModel m;
    for (int k = 0; k < kCategoryCount; ++k) {
        CategorySettings& c = m.categories[k];
        c.enabled = k % 2;
        c.takeOffAll = (k + 1) % 2;
        c.resetOnZero = k % 3 == 0 ? 1 : 0;
        c.soundSignal = k % 4 == 0 ? 0 : 1;
        // Three matches the number of groups filled below; change both together.
        c.itemCount = k == kCustomGroupCategory ? 3 : kCatalogue[k].itemCapacity;
        c.maxBets = 1 + k % 3;
        c.randomThreshold = k % 2 == 0 ? 1 : 0;
        c.threshold1 = 10 + k;
        c.threshold2 = 30 + k;
        c.progressionText = "1," + std::to_string(k + 2) + ",Q," + std::to_string(100 * k);
    }
    // These two overrides must follow the loop, which would otherwise overwrite them: one
    // irregularly spaced text and one empty.
    m.categories[4].progressionText = " 5,,10 20\t";
    m.categories[7].progressionText = "";
    // Number 7 sits in two groups and the last group has no members.
    const std::vector<std::vector<int>> members = {{7, 0, 36}, {7}, {}};
    for (int g = 0; g < 3; ++g) {
        for (int n : members[g]) AddNumberToGroup(m.groupTable, n, g);
        GroupSettings& s = m.groups[g];
        s.item.threshold1 = 40 + g;
        s.item.progression = MakeProgression({1 + g, 2 + g, -1, 9}, 2);
        s.useGroupProgression = g % 2;
        s.useGroupThreshold = g == 1 ? 0 : 1;
    }
    return m;
}

}  // namespace vellantorium::testing
