#pragma once

// Binary resource files made to order, sound or hostile, for the tests of the
// language pack's check and loading. The layout is the toolkit's: a header,
// then the entries' data, their names and the tree; every offset is kept so a
// test can damage exactly one.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vellantorium::test {

enum class Packing { None, Zlib, ZstdHeader };

struct PackEntry {
    std::string name;  // ASCII, under the folder "en"
    std::string bytes;
    Packing packing = Packing::None;
    // Zlib: the size written before the stream (the real one when 0).
    // ZstdHeader: the content size the frame header declares; the frame's
    // body is not a real stream.
    std::uint64_t declared = 0;
};

struct BuiltPack {
    std::vector<std::uint8_t> bytes;
    std::uint32_t treeOffset = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t namesOffset = 0;
    std::uint32_t nodeSize = 0;
    // The byte offset of node i in the file.
    std::uint32_t Node(std::uint32_t i) const { return treeOffset + i * nodeSize; }

    std::uint32_t Word(std::uint32_t at) const {
        return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
               bytes[at + 3];
    }
    void SetWord(std::uint32_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
};

// The hash the toolkit sorts a folder's children by.
inline std::uint32_t ResourceNameHash(const std::string& name) {
    std::uint32_t h = 0;
    for (unsigned char c : name) {
        h = (h << 4) + c;
        h ^= (h & 0xf0000000u) >> 23;
        h &= 0x0fffffffu;
    }
    return h;
}

inline void PutWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (24 - 8 * i)));
}

inline void PutHalf(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

inline std::string Payload(const PackEntry& entry) {
    if (entry.packing == Packing::Zlib) {
        uLongf length = compressBound(static_cast<uLong>(entry.bytes.size()));
        std::string stream(length, '\0');
        compress2(reinterpret_cast<Bytef*>(stream.data()), &length, reinterpret_cast<const Bytef*>(entry.bytes.data()),
                  static_cast<uLong>(entry.bytes.size()), 9);
        stream.resize(length);
        const std::uint64_t size = entry.declared != 0 ? entry.declared : entry.bytes.size();
        std::vector<std::uint8_t> header;
        PutWord(header, static_cast<std::uint32_t>(size));
        return std::string(header.begin(), header.end()) + stream;
    }
    if (entry.packing == Packing::ZstdHeader) {
        // Magic, a descriptor with an 8-byte content size and one segment.
        std::string frame = "\x28\xB5\x2F\xFD";
        frame += static_cast<char>(0xE0);
        for (int i = 0; i < 8; ++i) frame += static_cast<char>(entry.declared >> (8 * i));
        return frame + entry.bytes;
    }
    return entry.bytes;
}

// A pack of the given version (1 to 3) with the entries under "en".
inline BuiltPack BuildPack(std::vector<PackEntry> entries, std::uint32_t version = 3) {
    std::sort(entries.begin(), entries.end(), [](const PackEntry& a, const PackEntry& b) {
        return ResourceNameHash(a.name) < ResourceNameHash(b.name);
    });
    BuiltPack pack;
    pack.nodeSize = version >= 2 ? 22 : 14;
    std::vector<std::uint8_t>& out = pack.bytes;
    out = {'q', 'r', 'e', 's'};
    PutWord(out, version);
    for (int i = 0; i < 3; ++i) PutWord(out, 0);
    if (version >= 3) PutWord(out, 0x04 | 0x01);  // zstd and zlib may occur

    pack.dataOffset = static_cast<std::uint32_t>(out.size());
    std::vector<std::uint32_t> dataAt;
    for (const PackEntry& entry : entries) {
        dataAt.push_back(static_cast<std::uint32_t>(out.size()) - pack.dataOffset);
        const std::string payload = Payload(entry);
        PutWord(out, static_cast<std::uint32_t>(payload.size()));
        out.insert(out.end(), payload.begin(), payload.end());
    }

    pack.namesOffset = static_cast<std::uint32_t>(out.size());
    const auto putName = [&](const std::string& name) {
        const auto at = static_cast<std::uint32_t>(out.size()) - pack.namesOffset;
        PutHalf(out, static_cast<std::uint16_t>(name.size()));
        PutWord(out, ResourceNameHash(name));
        for (unsigned char c : name) PutHalf(out, c);
        return at;
    };
    const std::uint32_t folderName = putName("en");
    std::vector<std::uint32_t> nameAt;
    for (const PackEntry& entry : entries) nameAt.push_back(putName(entry.name));

    pack.treeOffset = static_cast<std::uint32_t>(out.size());
    const auto putNode = [&](std::uint32_t name, std::uint16_t flags, std::uint32_t a, std::uint32_t b) {
        PutWord(out, name);
        PutHalf(out, flags);
        if ((flags & 0x02) != 0) {
            PutWord(out, a);
            PutWord(out, b);
        } else {
            PutHalf(out, 0);  // any territory
            PutHalf(out, 1);  // the "C" language: the entry for every locale
            PutWord(out, b);
        }
        if (version >= 2) {
            PutWord(out, 0);
            PutWord(out, 0);
        }
    };
    putNode(0, 0x02, 1, 1);                                                    // the root: "en"
    putNode(folderName, 0x02, static_cast<std::uint32_t>(entries.size()), 2);  // "en": the entries
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::uint16_t flags = entries[i].packing == Packing::Zlib         ? 0x01
                                    : entries[i].packing == Packing::ZstdHeader ? 0x04
                                                                                : 0x00;
        putNode(nameAt[i], flags, 0, dataAt[i]);
    }
    pack.SetWord(8, pack.treeOffset);
    pack.SetWord(12, pack.dataOffset);
    pack.SetWord(16, pack.namesOffset);
    return pack;
}

// A small sound pack: texts, a menu, a template and a picture.
inline std::vector<PackEntry> SoundEntries() {
    return {
        {"strings.txt", "127 \"Ready\"\n", Packing::None, 0},
        {"menu_128.txt", std::string(3000, '#') + "\n", Packing::Zlib, 0},
        {"template_102.txt", "# nothing\n", Packing::None, 0},
        {"bitmap_2029.png", std::string(5000, 'p'), Packing::None, 0},
    };
}

}  // namespace vellantorium::test
