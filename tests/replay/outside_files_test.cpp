// The tool's outside files: what it reads must be a regular file read within
// bounds, what it writes never replaces a file of the run, and a shard from
// another machine is checked field by field.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "configuration.h"
#include "replay_test_support.h"
#include "settings_model.h"
#include "sweep_file.h"
#include "temp_directory.h"

namespace vellantorium {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::Result;
using testing::RunTool;
using testing::TempDirectory;
using testing::WriteBytes;

// Settings that bet and lose now and then, so that a bankroll can be ruined.
std::string BettingConfiguration() {
    SettingsModel model;
    model.categories[0].enabled = 1;
    model.categories[0].threshold1 = model.categories[0].threshold2 = 2;
    model.categories[0].progressionText = "1,2,4,8,16,32,Q";
    const std::vector<std::uint8_t> bytes = ConfigurationBytes(model);
    return std::string(bytes.begin(), bytes.end());
}

bool HasControlByte(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n') || byte == 0x7f) return true;
    }
    return false;
}

// A folder as a player has it: settings, limits, a log, a sweep, two shards.
class Folder {
public:
    Folder() {
        WriteBytes(dir_.File("vellantoriumv2.cfg"), BettingConfiguration());
        WriteBytes(dir_.File("vellantorium.config1"), "old settings");
        WriteBytes(dir_.File("log.txt"), "history\r\n");
        WriteBytes(dir_.File("sweep.txt"), "grid category=0 threshold=1|2\n");
        WriteBytes(dir_.File("spins.txt"), "1 2 3\n");
        for (const char* shard : {"0/2", "1/2"}) {
            const Result r =
                RunTool({"--dir", dir_.PathText(), "--runs", "4", "--random", "50", "--seed", "3", "--shard", shard});
            EXPECT_EQ(r.status, kReplayOk) << r.err;
            WriteBytes(dir_.File(std::string("shard") + shard[0]), r.out);
        }
        // Written last: a shard cannot be split by the stop rules.
        WriteBytes(dir_.File("vellantorium-limits.ini"), "stop-loss=5\n");
        fs::create_hard_link(dir_.Path() / "log.txt", dir_.Path() / "another-name-of-log");
#ifndef _WIN32
        fs::create_symlink(dir_.Path() / "vellantorium-limits.ini", dir_.Path() / "link-to-limits");
#endif
        for (const auto& entry : fs::directory_iterator(dir_.Path())) kept_.emplace_back(entry.path(), "");
        for (auto& [path, bytes] : kept_) bytes = ReadBytes(path);
    }

    std::string Path() const {
        return dir_.PathText();
    }
    std::string File(const std::string& name) const {
        return dir_.File(name);
    }
    // Every file as it was made.
    void ExpectUntouched(const std::string& what) const {
        for (const auto& [path, bytes] : kept_) EXPECT_EQ(ReadBytes(path), bytes) << what << ": " << path;
    }

private:
    TempDirectory dir_;
    std::vector<std::pair<fs::path, std::string>> kept_;
};

// No output replaces the run's inputs nor the program's own files, under
// whatever name the command line gives them.
TEST(ToolOutputs, NeverReplaceTheRunsFiles) {
    const Folder folder;
    const std::vector<std::string> risk{"--dir", folder.Path(), "--runs", "3", "--random", "20", "--seed", "1"};
    const std::vector<std::string> replay{"--dir",  folder.Path(), "--random", "20",
                                          "--seed", "1",           "--spins",  folder.File("spins.txt")};
    const std::vector<std::string> merge{"--merge", folder.File("shard0"), folder.File("shard1")};
    const std::vector<std::string> sweep{"--sweep", folder.File("sweep.txt")};
    const struct {
        std::vector<std::string> run;
        std::vector<std::string> extra;
        std::string option;
        std::string target;
    } cases[] = {
        {risk, {}, "--runs-csv", "log.txt"},
        {risk, {}, "--runs-csv", "another-name-of-log"},
        {risk, {}, "--runs-csv", "vellantoriumv2.cfg"},
        {risk, {}, "--runs-csv", "vellantorium.config1"},
        {risk, {}, "--runs-csv", "vellantorium-limits.ini"},
#ifndef _WIN32
        {risk, {}, "--runs-csv", "link-to-limits"},
        {replay, {}, "--csv", "link-to-limits"},
#endif
        {risk, sweep, "--runs-csv", "sweep.txt"},
        {merge, {}, "--runs-csv", "shard1"},
        {replay, {}, "--csv", "vellantorium-limits.ini"},
        {replay, {}, "--csv", "spins.txt"},
    };
    for (const auto& c : cases) {
        const std::string what = c.option + " " + c.target;
        std::vector<std::string> arguments = c.run;
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        arguments.insert(arguments.end(), {c.option, folder.File(c.target)});
        const Result r = RunTool(arguments);
        EXPECT_EQ(r.status, kReplayFileError) << what << "\n" << r.err;
        EXPECT_EQ(r.err.rfind("cannot write " + folder.File(c.target) + ": the run ", 0), 0u) << what << "\n" << r.err;
        folder.ExpectUntouched(what);
    }
}

// A run that fails half-way leaves the former file under the CSV's name, not
// rows cut where it stopped (as a kill would).
TEST(ToolOutputs, AFailedRunLeavesTheFormerCsv) {
    TempDirectory dir;
    WriteBytes(dir.File("spins.txt"), "1\n2\n3\nseven\n");
    WriteBytes(dir.File("out.csv"), "former");
    const Result r =
        RunTool({"--dir", dir.PathText(), "--no-log", "--spins", dir.File("spins.txt"), "--csv", dir.File("out.csv")});
    EXPECT_EQ(r.status, kReplayBadInput) << r.err;
    EXPECT_EQ(ReadBytes(dir.File("out.csv")), "former");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

#ifndef _WIN32
// Only regular files are read: a pipe would hang the run, a device or a
// folder is no file of ours. Each ends at once with "cannot read".
TEST(ToolInputs, ReadOnlyRegularFiles) {
    TempDirectory dir;
    WriteBytes(dir.File("vellantoriumv2.cfg"), BettingConfiguration());
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    fs::create_directory(dir.File("folder"));
    const std::vector<std::string> risk{"--dir", dir.PathText(), "--runs", "2", "--random", "5", "--seed", "1"};
    const std::vector<std::string> replay{"--dir", dir.PathText(), "--no-log"};
    for (const std::string& input : {dir.File("fifo"), dir.File("folder"), std::string("/dev/zero")}) {
        const struct {
            std::vector<std::string> run;
            std::string option;
        } cases[] = {
            {risk, "--sweep"}, {{}, "--merge"}, {replay, "--spins"}, {replay, ""},  // a script
        };
        for (const auto& c : cases) {
            const std::string what = (c.option.empty() ? "script" : c.option) + " " + input;
            std::vector<std::string> arguments = c.run;
            if (!c.option.empty()) arguments.push_back(c.option);
            arguments.push_back(input);
            const Result r = RunTool(arguments);
            EXPECT_EQ(r.status, kReplayFileError) << what;
            EXPECT_EQ(r.err, "cannot read " + input + "\n") << what;
            EXPECT_EQ(r.out, "") << what;
        }
    }
}

#endif

// The sweep file is read within its line bound: an endless line is given up
// at the bound, not taken whole into memory first.
class EndlessLine final : public std::streambuf {
public:
    std::size_t taken = 0;

protected:
    int_type underflow() override {
        // Ends after 16 MiB so that a reader without a bound ends too.
        if (taken >= (16u << 20)) return traits_type::eof();
        std::fill(std::begin(piece_), std::end(piece_), 'x');
        setg(piece_, piece_, piece_ + sizeof piece_);
        taken += sizeof piece_;
        return 'x';
    }

private:
    char piece_[4096];
};

TEST(SweepFile, AnEndlessLineIsGivenUpAtTheBound) {
    EndlessLine endless;
    std::istream in(&endless);
    std::vector<RiskConfiguration> configurations;
    std::string error;
    EXPECT_FALSE(ReadSweepFile(in, ".", RiskConfiguration{}, configurations, error));
    EXPECT_EQ(error, "line 1: too long");
    EXPECT_LT(endless.taken, 64u * 1024);
}

// Lines a sweep must refuse: what is no configuration, stakes the settings
// cannot hold, and text echoed back that would reach the terminal raw.
TEST(SweepFile, RefusesWhatIsNoConfiguration) {
    TempDirectory dir;
    WriteBytes(dir.File("vellantoriumv2.cfg"), BettingConfiguration());
    fs::create_directory(dir.File("empty"));
    WriteBytes(dir.File("text.cfg"), "not settings\n");
    const struct {
        std::string line;
        std::string error;
    } cases[] = {
        {"empty", "line 1: no configuration file in " + dir.File("empty")},
#ifndef _WIN32
        {"/", "line 1: no configuration file in /"},
        {"/etc/passwd", "line 1: /etc/passwd is not a configuration file"},
#endif
        {"text.cfg", "line 1: " + dir.File("text.cfg") + " is not a configuration file"},
        {"grid category=0 threshold=1 progression=32768,Q", "line 1: cannot use progression=32768,Q"},
        {"grid category=0 threshold=1 progression=1,32767,Q", ""},
        {"grid category=0 \x1b[2J" + std::string(100, 'z'),
         "line 1: \"\\x1b[2J" + std::string(36, 'z') + "...\" is not KEY=VALUE"},
        {"grid category=0 threshold=\x07", "line 1: cannot use threshold=\\x07"},
    };
    for (const auto& c : cases) {
        WriteBytes(dir.File("sweep.txt"), c.line + "\n");
        const Result r = RunTool(
            {"--dir", dir.PathText(), "--runs", "2", "--random", "5", "--seed", "1", "--sweep", dir.File("sweep.txt")});
        if (c.error.empty()) {
            EXPECT_EQ(r.status, kReplayOk) << c.line << "\n" << r.err;
            continue;
        }
        EXPECT_EQ(r.status, kReplayBadInput) << c.line;
        EXPECT_EQ(r.err, dir.File("sweep.txt") + ": " + c.error + "\n") << c.line;
        EXPECT_FALSE(HasControlByte(r.err)) << c.line;
    }
}

// A shard comes from another machine: every field is checked before it sizes
// anything, and values that no run can give are refused.
TEST(ShardMerge, RefusesImpossibleShards) {
    TempDirectory dir;
    WriteBytes(dir.File("vellantoriumv2.cfg"), BettingConfiguration());
    const Result made = RunTool({"--dir", dir.PathText(), "--runs", "4", "--random", "50", "--seed", "3", "--bankroll",
                                 "1000000", "--shard", "0/1"});
    ASSERT_EQ(made.status, kReplayOk) << made.err;
    const std::string good = made.out;
    WriteBytes(dir.File("good"), good);
    ASSERT_EQ(RunTool({"--merge", dir.File("good")}).status, kReplayOk);
    // The changes, each made once on the good shard.
    const struct {
        const char* what;
        const char* from;
        const char* to;
    } cases[] = {
        {"shards near 2^64", "\"shards\":1,", "\"shards\":18446744073709551615,"},
        {"shard far beyond", "\"shard\":0,\"shards\":1,", "\"shard\":100000000,\"shards\":18446744073709551615,"},
        {"shards beyond memory", "\"shards\":1,", "\"shards\":100000000000,"},
        {"sessions beyond memory", "\"runs\":4,", "\"runs\":100000000000,"},
        {"lowest score above the final", "\"lowestScore\":[^,]*", "\"lowestScore\":1e9"},
        {"negative stake", "\"staked\":[^,}]*", "\"staked\":-1"},
        {"a loss beyond the bankroll", "\"lowestScore\":[^,]*", "\"lowestScore\":-1e7"},
        {"negative drawdown", "\"maxDrawdown\":[^,]*", "\"maxDrawdown\":-1"},
        {"stop spin beyond the spins", "\"stopRule\":null", "\"stopRule\":\"ruin\",\"stopSpin\":51"},
        {"ruin without a bankroll", "\"bankroll\":[^,]*", "\"bankroll\":null"},
        {"a name too long", "\"names\":\\[\"[^\"]*\"", "\"names\":[\"\\u001b[2J"},
    };
    for (const auto& c : cases) {
        std::string text = std::regex_replace(good, std::regex(c.from), c.to, std::regex_constants::format_first_only);
        if (std::string_view(c.what) == "ruin without a bankroll") {
            text = std::regex_replace(text, std::regex("\"stopRule\":null"), "\"stopRule\":\"ruin\",\"stopSpin\":3",
                                      std::regex_constants::format_first_only);
        }
        if (std::string_view(c.what) == "a name too long") {
            text = std::regex_replace(text, std::regex("\\\\u001b\\[2J"), "\\u001b[2J" + std::string(1 << 16, 'n'));
        }
        ASSERT_NE(text, good) << c.what;
        WriteBytes(dir.File("bad"), text);
        const Result r = RunTool({"--merge", dir.File("bad")});
        EXPECT_EQ(r.status, kReplayBadInput) << c.what << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_FALSE(r.err.empty()) << c.what;
        EXPECT_LT(r.err.size(), 400u) << c.what;
        EXPECT_FALSE(HasControlByte(r.err)) << c.what;
    }
}

#ifndef _WIN32
// Names come from the sweep's lines: a control byte in one is shown escaped,
// never sent to the terminal as it is.
TEST(ShardMerge, ControlBytesInNamesReachNoTerminal) {
    TempDirectory dir;
    WriteBytes(dir.File("vellantoriumv2.cfg"), BettingConfiguration());
    fs::create_directory(dir.File("red\x1b[31m"));
    WriteBytes(dir.File("red\x1b[31m/vellantoriumv2.cfg"), BettingConfiguration());
    WriteBytes(dir.File("sweep.txt"), "red\x1b[31m\n.\n");
    const Result made = RunTool({"--dir", dir.PathText(), "--runs", "2", "--random", "20", "--seed", "3", "--sweep",
                                 dir.File("sweep.txt"), "--shard", "0/1"});
    ASSERT_EQ(made.status, kReplayOk) << made.err;
    WriteBytes(dir.File("shard"), made.out);
    const Result text = RunTool({"--merge", dir.File("shard")});
    EXPECT_EQ(text.status, kReplayOk) << text.err;
    EXPECT_FALSE(HasControlByte(text.out));
    EXPECT_NE(text.out.find("red\\x1b[31m"), std::string::npos) << text.out;
    const Result direct = RunTool(
        {"--dir", dir.PathText(), "--runs", "2", "--random", "20", "--seed", "3", "--sweep", dir.File("sweep.txt")});
    EXPECT_EQ(direct.out, text.out);
}

#endif

// A bankroll too large for two decimals is still printed as a number.
TEST(RiskReport, AHugeBankrollIsPrintedAsANumber) {
    TempDirectory dir;
    WriteBytes(dir.File("vellantoriumv2.cfg"), BettingConfiguration());
    const Result r =
        RunTool({"--dir", dir.PathText(), "--runs", "2", "--random", "20", "--seed", "3", "--bankroll", "1e62"});
    EXPECT_EQ(r.status, kReplayOk) << r.err;
    EXPECT_EQ(r.out.find('\0'), std::string::npos);
    EXPECT_NE(r.out.find("bankroll of 1e+62"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vellantorium
