/*
 * Runs ConfigFileDirectory against a fresh folder under the system's temporary path and checks
 * what is on disk after saves and reads. The fixture makes the folder before each test and removes
 * it afterwards, so the tests share no files. The saves and reads go through the port, while
 * std::filesystem and a plain stream prepare the folder and inspect it from outside.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "config_file.h"

namespace vellantorium {
namespace {

namespace fs = std::filesystem;

class ConfigDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        dir_ = fs::temp_directory_path() / ("vt-config-" + std::to_string(seed()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Directory iteration has no defined order, so the names are sorted before they are compared
    // with a fixed list.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A missing file and an empty one both come back as an empty vector, so tests that care about
    // the difference check for nullptr themselves.
    static std::vector<std::uint8_t> ReadAll(ConfigFilePort& files, std::string_view name) {
        auto stream = files.OpenForReading(name);
        std::vector<std::uint8_t> bytes;
        if (!stream) return bytes;
        // Seven does not divide 21362: that file takes 3051 full reads and a last one of 5 bytes,
        // so the loop also meets a short read.
        std::uint8_t buffer[7];
        while (const std::size_t n = stream->Read(buffer, sizeof buffer)) bytes.insert(bytes.end(), buffer, buffer + n);
        return bytes;
    }

    fs::path dir_;
};

TEST_F(ConfigDirectory, ReplacesWholeAndLeavesNoTemporaryFile) {
    ConfigFileDirectory files(dir_.string());
    EXPECT_EQ(files.OpenForReading("vellantoriumv2.cfg"), nullptr);

    std::vector<std::uint8_t> first(21362);
    for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(files.ReplaceAtomically("vellantoriumv2.cfg", first));
    EXPECT_EQ(ReadAll(files, "vellantoriumv2.cfg"), first);

    fs::permissions(dir_ / "vellantoriumv2.cfg", fs::perms::owner_read | fs::perms::owner_write);
    // Three bytes replace 21362, so any tail left over from the first content would make the
    // comparison below fail.
    const std::vector<std::uint8_t> second = {1, 2, 3};
    ASSERT_TRUE(files.ReplaceAtomically("vellantoriumv2.cfg", second));
    EXPECT_EQ(ReadAll(files, "vellantoriumv2.cfg"), second);
    EXPECT_EQ(Names(), std::vector<std::string>{"vellantoriumv2.cfg"});
    // Replaced, the file keeps the permissions it had.
    EXPECT_EQ(fs::status(dir_ / "vellantoriumv2.cfg").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ConfigDirectory, ReadsShortAtTheEnd) {
    {
        std::ofstream out(dir_ / "vellantorium.config1", std::ios::binary);
        out << "abcde";
    }
    ConfigFileDirectory files(dir_.string());
    auto stream = files.OpenForReading("vellantorium.config1");
    ASSERT_NE(stream, nullptr);
    char buffer[8] = {};
    EXPECT_EQ(stream->Read(buffer, 3), 3u);
    EXPECT_EQ(stream->Read(buffer, 8), 2u);
    EXPECT_EQ(std::string(buffer, 2), "de");
    EXPECT_EQ(stream->Read(buffer, 8), 0u);
}

TEST_F(ConfigDirectory, AFailedReplaceRemovesItsTemporaryFile) {
    // A directory in the target's place cannot be renamed over, even by root.
    fs::create_directories(dir_ / "vellantoriumv2.cfg" / "inside");
    ConfigFileDirectory files(dir_.string());
    const std::vector<std::uint8_t> bytes(100, 5);
    EXPECT_FALSE(files.ReplaceAtomically("vellantoriumv2.cfg", bytes));
    EXPECT_EQ(Names(), std::vector<std::string>{"vellantoriumv2.cfg"});
    EXPECT_TRUE(fs::is_directory(dir_ / "vellantoriumv2.cfg" / "inside"));
    EXPECT_EQ(files.OpenForReading("vellantoriumv2.cfg"), nullptr);

    // Here the folder itself is absent, so there is no place even for a temporary file and the
    // save has to fail.
    ConfigFileDirectory missing((dir_ / "no such directory").string());
    EXPECT_FALSE(missing.ReplaceAtomically("vellantoriumv2.cfg", bytes));
}

}  // namespace
}  // namespace vellantorium
