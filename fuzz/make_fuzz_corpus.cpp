// Writes the seed corpus: small valid files of both layouts, and language
// packs, sound and hostile.
//   make_fuzz_corpus fuzz/corpus
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "apply_settings.h"
#include "configuration.h"
#include "progression_text.h"
#include "random.h"
#include "resource_pack_builder.h"
#include "tracker.h"

namespace vellantorium {
namespace {

// The file is closed even after a short write, and the result of fclose counts because buffered
// bytes may fail only then. Folders are not created here, so the one in path must exist.
bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// Low byte first, whatever the machine: 70000 (0x11170) becomes 70 11 01 00. The unsigned cast
// gives -1 as four FF bytes.
void Word(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// Writes the length, the token count and then always kMaxProgressionSteps words, padded with
// zeros, so each progression takes the same space. For {1, 2, 4, -1} with length 3 the words are
// 3, 4, 1, 2, 4, -1, 0 and so on.
void Legacy(std::vector<std::uint8_t>& out, std::initializer_list<std::int32_t> steps, int length) {
    Word(out, length);
    Word(out, static_cast<std::int32_t>(steps.size()));
    for (std::int32_t s : steps) Word(out, s);
    for (std::size_t i = steps.size(); i < kMaxProgressionSteps; ++i) Word(out, 0);
}

// Lays out the old format in a fixed order: ten category records, two runs of flags, one more
// record with its progression, then the groups. Nothing marks where a part begins, so adding or
// dropping a word shifts everything after it.
std::vector<std::uint8_t> OldFile(const std::vector<std::vector<std::int32_t>>& groups) {
    std::vector<std::uint8_t> out;
    for (int k = 0; k < 10; ++k) {
        for (std::int32_t w : {k < 3 ? 1 : 0, 0, 2 + k, 5 + k, k % 2, 1, 0, 0, 1 + k % 3, 0}) Word(out, w);
        Legacy(out, {1, 2, 4, -1}, 3);
    }
    for (int k = 0; k < 10; ++k) Word(out, 1);
    for (int k = 0; k < 11; ++k) Word(out, k % 2);
    for (std::int32_t w : {1, 0, 3, 6, 0, 1, 0, 0, 2, 0}) Word(out, w);
    // The token count is 5 while the length is 3: a step follows the closing -1, and its value
    // doesn't fit in 16 bits.
    Legacy(out, {1, 1, 2, -1, 70000}, 3);
    Word(out, 1);
    Word(out, static_cast<std::int32_t>(groups.size()));
    // All sizes come before all members. For {1, 2, 3, 2} and {0, 36} the words after the group
    // count are 4, 2, 1, 2, 3, 2, 0, 36.
    for (const auto& g : groups) Word(out, static_cast<std::int32_t>(g.size()));
    for (const auto& g : groups) {
        for (std::int32_t n : g) Word(out, n);
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        for (int w = 0; w < 8; ++w) Word(out, 0);
        Legacy(out, {2, 3, -1}, 2);
        Word(out, static_cast<std::int32_t>(i % 2));
    }
    for (std::size_t i = 0; i < groups.size(); ++i) Word(out, static_cast<std::int32_t>(1 - i % 2));
    return out;
}

// Captures a newly built tracker, so the model holds the values a tracker starts with.
SettingsModel CapturedModel() {
    const Tracker tracker(std::make_unique<CrtRandom>(1));
    SettingsModel model;
    CaptureSettings(tracker, model);
    return model;
}

// Sound packs of each version, and the hostile ones: offsets far outside,
// bombs, rich text.
bool WritePacks(const std::string& dir) {
    using test::BuildPack;
    using test::Packing;
    using test::SoundEntries;
    // The error is not looked at here; a folder that could not be made shows up as a failed Write.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    for (std::uint32_t version : {1u, 2u, 3u}) {
        ok = ok && Write(dir + "/sound_v" + std::to_string(version) + ".rcc", BuildPack(SoundEntries(), version).bytes);
    }
    test::BuiltPack far = BuildPack(SoundEntries());
    // Points the root's children at 0x10000000, far past the end of the pack.
    far.SetWord(far.Node(0) + 10, 0x10000000u);
    ok = ok && Write(dir + "/root_child_far.rcc", far.bytes);
    auto bomb = SoundEntries();
    // Four bytes of junk under a header that claims 1 GiB unpacked.
    bomb[1] = {"menu_128.txt", "junk", Packing::ZstdHeader, 1u << 30};
    ok = ok && Write(dir + "/zstd_bomb.rcc", BuildPack(bomb).bytes);
    // The opposite lie: 2 MiB of one repeated character, which packs very small, declared as 16
    // bytes.
    bomb[1] = {"menu_128.txt", std::string(2 << 20, '#'), Packing::Zlib, 16};
    ok = ok && Write(dir + "/zlib_lying_size.rcc", BuildPack(bomb).bytes);
    auto rich = SoundEntries();
    rich[0].bytes = "57345 \"<img src=\\\"/dev/zero\\\"> Ready\"\n";
    ok = ok && Write(dir + "/rich_text.rcc", BuildPack(rich).bytes);
    return ok;
}

}  // namespace
}  // namespace vellantorium

// Returns 2 for wrong usage and 1 when a file can't be written.
int main(int argc, char** argv) {
    using namespace vellantorium;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];

    SettingsModel plain = CapturedModel();
    SettingsModel groups = CapturedModel();
    groups.categories[3].enabled = 1;
    groups.categories[3].progressionText = "1,2,Q,8";
    groups.categories[9].randomThreshold = 1;
    groups.categories[9].threshold2 = 40;
    groups.categories[kCustomGroupCategory].enabled = 1;
    groups.categories[kCustomGroupCategory].itemCount = 3;
    groups.categories[kCustomGroupCategory].maxBets = 2;
    // Number 7 belongs to two groups and the third group is empty, so shared and missing members
    // are both in the corpus.
    const std::vector<std::vector<int>> members = {{0, 7, 36}, {7, 8}, {}};
    for (int g = 0; g < 3; ++g) {
        for (int n : members[g]) AddNumberToGroup(groups.groupTable, n, g);
        groups.groups[g].item.threshold1 = 3 + g;
        groups.groups[g].item.progression = ParseProgression(g == 0 ? "1,2,Q" : "5,Q,1");
        // Group 1 uses its own progression, groups 0 and 2 their own threshold, so neither switch
        // is the same for all groups.
        groups.groups[g].useGroupProgression = g % 2;
        groups.groups[g].useGroupThreshold = 1 - g % 2;
    }
    std::vector<std::uint8_t> noTable = ConfigurationBytes(groups);
    // Ends the file at byte 6410 with a zero word in its last four bytes, so nothing follows that
    // word.
    noTable.resize(6410);
    for (int i = 0; i < 4; ++i) noTable[6406 + i] = 0;

    // The chain stops at the first file that fails, leaving the ones before it in place.
    const bool ok = Write(dir + "/current/plain.cfg", ConfigurationBytes(plain)) &&
                    Write(dir + "/current/groups.cfg", ConfigurationBytes(groups)) &&
                    Write(dir + "/current/no_table.cfg", noTable) && Write(dir + "/old/plain.config1", OldFile({})) &&
                    Write(dir + "/old/groups.config1", OldFile({{1, 2, 3, 2}, {0, 36}})) && WritePacks(dir + "/pack");
    if (!ok) std::fprintf(stderr, "cannot write the corpus under %s\n", dir.c_str());
    return ok ? 0 : 1;
}
