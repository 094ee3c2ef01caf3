/*
 * Builds resource packs in memory, damages them and passes the bytes to CheckResourcePack, which
 * returns nothing for a sound pack and a description of the problem otherwise. The tests go from
 * sound packs of each version through single damages and size bounds to prefixes, random changes
 * and seed files on disk. Damages are placed with the offsets BuildPack records, so they depend on
 * the layout it writes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "resource_pack_builder.h"
#include "resource_pack_check.h"

namespace vellantorium {
namespace {

using test::BuildPack;
using test::BuiltPack;
using test::PackEntry;
using test::Packing;
using test::SoundEntries;

std::optional<std::string> Check(const BuiltPack& pack) {
    return CheckResourcePack(pack.bytes);
}

TEST(ResourcePackCheck, TakesSoundPacksOfEveryVersion) {
    for (std::uint32_t version : {1u, 2u, 3u}) {
        const BuiltPack pack = BuildPack(SoundEntries(), version);
        EXPECT_EQ(Check(pack), std::nullopt) << version;
    }
    // The picture has a bound of its own, above the texts'.
    auto entries = SoundEntries();
    // Indices follow the order of SoundEntries: 3 is the picture, 0 is strings.txt. BuildPack
    // sorts its own copy by name hash, so node numbers in the pack need not follow this order.
    entries[3].bytes = std::string(3 << 20, 'p');
    EXPECT_EQ(Check(BuildPack(entries)), std::nullopt);
    entries = SoundEntries();
    // Exactly 1 MiB is still taken for a text; one byte more is refused in the test of the bounds
    // below.
    entries[0].bytes = std::string(1 << 20, ' ');
    EXPECT_EQ(Check(BuildPack(entries)), std::nullopt);
}

// Each case damages one thing of a sound pack.
TEST(ResourcePackCheck, RefusesEveryDamage) {
    // Version 3, so the header is 24 bytes: five words and a word of flags. Cut to 18 it is too
    // short for any version; cut to 22 it would still do for version 1 or 2, which need 20.
    const BuiltPack sound = BuildPack(SoundEntries());
    const std::uint32_t root = sound.Node(0);
    const std::uint32_t folder = sound.Node(1);
    // The first entry in hash order. In a node the name offset is at +0 and the low byte of the
    // flags at +5. A folder has its child count at +6 and its first child at +10; a file has its
    // data offset at +10.
    const std::uint32_t file = sound.Node(2);
    const auto size = static_cast<std::uint32_t>(sound.bytes.size());
    const struct {
        std::string name;
        std::function<void(BuiltPack&)> damage;
    } cases[] = {
        {"empty", [](BuiltPack& p) { p.bytes.clear(); }},
        {"header cut short", [](BuiltPack& p) { p.bytes.resize(18); }},
        {"version 3 header cut short", [](BuiltPack& p) { p.bytes.resize(22); }},
        {"no magic", [](BuiltPack& p) { p.bytes[0] = 'Q'; }},
        {"version 0", [](BuiltPack& p) { p.SetWord(4, 0); }},
        {"version 4", [](BuiltPack& p) { p.SetWord(4, 4); }},
        {"tree outside", [size](BuiltPack& p) { p.SetWord(8, size); }},
        {"tree far outside", [](BuiltPack& p) { p.SetWord(8, 0xfffffff0u); }},
        {"data outside", [size](BuiltPack& p) { p.SetWord(12, size + 1); }},
        {"names outside", [](BuiltPack& p) { p.SetWord(16, 0x7fffffffu); }},
        {"root's children far outside", [root](BuiltPack& p) { p.SetWord(root + 10, 0x10000000u); }},
        {"root's children just outside",
         [root, &sound](BuiltPack& p) {
             // The tree ends the file, so this quotient is the number of nodes: root, folder and
             // four entries make 6. Nodes count from 0, so index 6 is the first one past the end.
             p.SetWord(root + 10, static_cast<std::uint32_t>((p.bytes.size() - sound.treeOffset) / p.nodeSize));
         }},
        {"a huge number of children", [folder](BuiltPack& p) { p.SetWord(folder + 6, 0xffffffffu); }},
        {"children overflow",
         [folder](BuiltPack& p) {
             p.SetWord(folder + 6, 2);
             // In 32 bits 0xffffffff + 2 wraps round to 1, which would look like a valid end of
             // the children; the sum has to be checked without wrapping.
             p.SetWord(folder + 10, 0xffffffffu);
         }},
        {"a folder its own child", [folder](BuiltPack& p) { p.SetWord(folder + 10, 1); }},
        {"a folder holding the root", [folder](BuiltPack& p) { p.SetWord(folder + 10, 0); }},
        {"the root is a file", [root](BuiltPack& p) { p.bytes[root + 5] = 0; }},
        {"unknown flags", [file](BuiltPack& p) { p.bytes[file + 5] |= 0x80; }},
        {"a name outside", [file](BuiltPack& p) { p.SetWord(file, 0x7ffffff0u); }},
        {"a name's length outside",
         [&sound](BuiltPack& p) {
             // A name record is a two-byte length, a four-byte hash, then two bytes for each
             // character. The low byte of the first character is therefore at +7 and that of the
             // second at +9.
             const std::uint32_t name = sound.namesOffset + sound.Word(sound.Node(2));
             // A length of 65535 characters needs 131070 bytes, far more than the whole pack
             // holds.
             p.bytes[name] = 0xff;
             p.bytes[name + 1] = 0xff;
         }},
        // Names are steps of a path; the toolkit's listing loops on these.
        {"an empty name",
         [&sound](BuiltPack& p) {
             const std::uint32_t name = sound.namesOffset + sound.Word(sound.Node(2));
             p.bytes[name] = 0;
             p.bytes[name + 1] = 0;
         }},
        {"a name of two dots",
         [&sound](BuiltPack& p) {
             const std::uint32_t name = sound.namesOffset + sound.Word(sound.Node(2));
             // The high byte of the length is already 0, as the names here are short.
             p.bytes[name + 1] = 2;
             p.bytes[name + 7] = '.';
             p.bytes[name + 9] = '.';
         }},
        {"a name with a slash",
         [&sound](BuiltPack& p) {
             const std::uint32_t name = sound.namesOffset + sound.Word(sound.Node(2));
             p.bytes[name + 9] = '/';
         }},
        {"an entry outside", [file](BuiltPack& p) { p.SetWord(file + 10, 0x7ffffff0u); }},
        {"an entry's size outside",
         [&sound](BuiltPack& p) {
             // The data offset leads to a four-byte size, with the entry's bytes right after it.
             const std::uint32_t at = sound.dataOffset + sound.Word(sound.Node(2) + 10);
             p.SetWord(at, 0xfffffff0u);
         }},
        {"cut before the end", [](BuiltPack& p) { p.bytes.resize(p.bytes.size() - 1); }},
    };
    // If the undamaged pack were refused, every case below would pass without proving anything.
    ASSERT_EQ(Check(sound), std::nullopt);
    for (const auto& c : cases) {
        // Each case gets a fresh copy, so damages do not add up. The cases that follow offsets
        // read them from the intact pack.
        BuiltPack pack = sound;
        c.damage(pack);
        const auto problem = Check(pack);
        EXPECT_TRUE(problem.has_value()) << c.name;
    }
}

TEST(ResourcePackCheck, RefusesEntriesThatDecompressTooFar) {
    const struct {
        std::string name;
        PackEntry entry;
    } cases[] = {
        {"zstd menu of a gigabyte", {"menu_128.txt", "junk", Packing::ZstdHeader, 1u << 30}},
        {"zstd text just over the bound", {"strings.txt", "junk", Packing::ZstdHeader, (1u << 20) + 1}},
        {"zstd picture over its bound", {"bitmap_2029.png", "junk", Packing::ZstdHeader, 5u << 20}},
        {"zlib menu declared a gigabyte", {"menu_128.txt", "x", Packing::Zlib, 1u << 30}},
        // The toolkit grows its buffer past a size declared too small: the
        // stream itself must stay within the bound.
        {"zlib text declaring less than it holds", {"template_102.txt", std::string(2 << 20, ' '), Packing::Zlib, 10}},
        {"plain text over the bound", {"strings.txt", std::string((1 << 20) + 1, ' '), Packing::None, 0}},
    };
    for (const auto& c : cases) {
        auto entries = SoundEntries();
        // The added entry repeats the name of a sound one, and BuildPack keeps both.
        entries.push_back(c.entry);
        const auto problem = Check(BuildPack(entries));
        ASSERT_TRUE(problem.has_value()) << c.name;
        // Being refused is not enough: the message must speak of the size, so a refusal for
        // another reason fails the test. A picture of 3 MiB was taken above and one of 5 MiB is
        // refused here, while texts and menus stop at 1 MiB.
        EXPECT_NE(problem->find("more than"), std::string::npos) << c.name << ": " << *problem;
    }
    // A zstd frame that does not say its size, and one that does within bounds.
    auto entries = SoundEntries();
    // The body "junk" is no real stream, so this entry can only be taken on the size its frame
    // header declares.
    entries.push_back({"template_311.txt", "junk", Packing::ZstdHeader, 1000});
    BuiltPack pack = BuildPack(entries);
    EXPECT_EQ(Check(pack), std::nullopt);
    std::string text = pack.Text();
    // The only zstd frame in the pack is found by its four magic bytes; the descriptor follows
    // them. Text() keeps every byte in place, so the position also holds in pack.bytes.
    const std::size_t descriptor = text.find("\x28\xB5\x2F\xFD") + 4;
    pack.bytes[descriptor] = 0x00;  // no content size
    EXPECT_TRUE(Check(pack).has_value());
}

// Every prefix and many small random damages: the check never reads outside
// the bytes (the sanitizers watch) and takes or refuses each.
TEST(ResourcePackCheck, SurvivesEveryPrefixAndRandomDamage) {
    const BuiltPack sound = BuildPack(SoundEntries());
    // Stops one short of the full size: the whole pack is sound, while each shorter piece, the
    // empty one included, must be refused.
    for (std::size_t n = 0; n < sound.bytes.size(); ++n) {
        const std::vector<std::uint8_t> prefix(sound.bytes.begin(), sound.bytes.begin() + static_cast<long>(n));
        EXPECT_TRUE(CheckResourcePack(prefix).has_value()) << n;
    }
    // A fixed seed repeats the same damages on every run, so a failure can be reproduced.
    std::mt19937 random(12);
    for (int i = 0; i < 3000; ++i) {
        std::vector<std::uint8_t> bytes = sound.bytes;
        const int flips = 1 + static_cast<int>(random() % 4);
        // The new value is drawn before the position, as the right side of an assignment is
        // evaluated first. A draw may hit the same byte twice or write the value already there, so
        // a pack can stay sound and the result is not checked.
        for (int f = 0; f < flips; ++f) bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        (void)CheckResourcePack(bytes);
    }
}

// The fuzzer's seeds: the sound packs (and the one whose texts hold markup,
// which is sound as a file) are taken, the hostile ones refused.
TEST(ResourcePackCheck, TakesTheSoundSeedsAndRefusesTheHostileOnes) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VT_FUZZ_CORPUS) / "pack")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        const std::string name = entry.path().filename().string();
        // The file name carries the expected result: a sound seed added under another name would
        // be expected to be refused.
        const bool sound = name.starts_with("sound_") || name == "rich_text.rcc";
        EXPECT_EQ(CheckResourcePack(bytes).has_value(), !sound) << name;
        ++seeds;
    }
    // Without a minimum count, an empty folder would let the test pass with nothing checked.
    EXPECT_GE(seeds, 6);
}

}  // namespace
}  // namespace vellantorium
