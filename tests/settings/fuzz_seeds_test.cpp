/*
 * Feeds each seed file of both fuzz corpora to LoadConfiguration through an in-memory file set and
 * expects the load to succeed. The folder decides which configuration name the bytes are stored
 * under, and so whether the loader meets them as a current or an old file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "configuration.h"
#include "settings_test_support.h"

namespace vellantorium {
namespace {

using testing::MemoryConfigFiles;

namespace fs = std::filesystem;

// The fuzzers start from these seeds; they must stay valid files.
TEST(FuzzSeeds, LoadCompletely) {
    const std::pair<const char*, std::string_view> kinds[] = {{"current", kCurrentConfigurationName},
                                                              {"old", kOldConfigurationName}};
    for (const auto& [folder, name] : kinds) {
        int seeds = 0;
        int withGroups = 0;
        for (const auto& entry : fs::directory_iterator(fs::path(VT_FUZZ_CORPUS) / folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            MemoryConfigFiles files;
            files.files[std::string(name)] =
                std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            testing::AnsweringQuestion question(false);
            SettingsModel model;
            EXPECT_TRUE(LoadConfiguration(model, files, question)) << entry.path();
            ++seeds;
            withGroups += model.categories[kCustomGroupCategory].itemCount > 0 ? 1 : 0;
        }
        // An empty folder would run the loop zero times and pass unnoticed, so at least two seeds
        // are required, and at least one that holds groups.
        EXPECT_GE(seeds, 2) << folder;
        EXPECT_GE(withGroups, 1) << folder;
    }
}

}  // namespace
}  // namespace vellantorium
