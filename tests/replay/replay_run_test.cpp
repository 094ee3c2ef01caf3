#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "replay_run.h"

namespace vellantorium {
namespace {

class TempDirectory {
public:
    TempDirectory() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() / ("vt-replay-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~TempDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct Result {
    int status;
    std::string out;
    std::string err;
};

Result RunTool(const ReplayOptions& options) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunReplay(options, in, out, err);
    return {status, out.str(), err.str()};
}

TEST(ReplayRun, APickedSeedIsPrintedAndPlaysTheSameSpinsAgain) {
    TempDirectory dir;
    ReplayOptions options;
    options.directory = dir.Path().string();
    options.noLog = true;
    options.randomCount = 500;
    const Result first = RunTool(options);
    EXPECT_EQ(first.status, kReplayOk);
    EXPECT_EQ(first.out, "");
    ASSERT_EQ(first.err.rfind("seed ", 0), 0u) << first.err;
    const std::uint64_t seed = std::stoull(first.err.substr(5));
    EXPECT_EQ(first.err, "seed " + std::to_string(seed) + "\n");

    options.seed = seed;
    options.summary = true;
    options.json = true;
    const Result again = RunTool(options);
    const Result third = RunTool(options);
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(again.out.rfind("{\"spins\":500,\"seed\":" + std::to_string(seed) + ",", 0), 0u) << again.out;
    EXPECT_EQ(again.out, third.out);

    options.seed = seed + 1;
    EXPECT_NE(RunTool(options).out, again.out);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "log.txt"));
}

}  // namespace
}  // namespace vellantorium
