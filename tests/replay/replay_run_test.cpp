/*
 * Runs the replay tool in process and checks what its caller sees: the status, the two output
 * streams and the files left in the folder. Most tests fill a ReplayOptions by hand, pass it to
 * RunTool and compare the Result. The last one calls RunReplay directly, because it needs an
 * output stream that fails. The tests work in temporary folders, so a log or settings file found
 * there was put there by the test or by the run under test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "replay_run.h"
#include "replay_test_support.h"
#include "temp_directory.h"

namespace vellantorium {
namespace {

using testing::Result;
using testing::RunTool;
using testing::TempDirectory;

TEST(ReplayRun, APickedSeedIsPrintedAndPlaysTheSameSpinsAgain) {
    TempDirectory dir;
    ReplayOptions options;
    options.directory = dir.Path().string();
    options.noLog = true;
    options.randomCount = 500;
    const Result first = RunTool(options);
    EXPECT_EQ(first.status, kReplayOk);
    EXPECT_EQ(first.out, "");
    // Searching backwards from position 0 can only match at the very start, so this means "begins
    // with". It is an ASSERT because std::stoull below throws when no number follows.
    ASSERT_EQ(first.err.rfind("seed ", 0), 0u) << first.err;
    // Skips the five characters of "seed "; the conversion stops at the newline. The next check
    // rebuilds the whole line from the number, which shows that nothing else was printed.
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

// Binary mode keeps "\r\n" as two bytes on platforms that translate line ends. A file that cannot
// be opened gives an empty string and no error.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// line can already read the file.
void Put(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// --csv never empties a file that the run reads or writes, whatever name the
// command line gives it.
TEST(ReplayRun, CsvRefusesEveryFileOfTheRun) {
    const struct {
        std::string csv;  // in the folder; @ stands for another name of it
        std::string error;
    } cases[] = {
        {"log.txt", "the run writes it"},
        {"vellantoriumv2.cfg", "the run reads it"},
        {"vellantorium.config1", "the run reads it"},
        {"sub/../log.txt", "the run writes it"},
        {"@link-to-log", "the run writes it"},
        {"@link-to-cfg", "the run reads it"},
        {"spins.txt", "the run reads it"},
        {"script.txt", "the run reads it"},
    };
    // A fresh folder for each case, so a file damaged in one case cannot make a later one fail.
    for (const auto& c : cases) {
        TempDirectory dir;
        const auto& d = dir.Path();
        // Has to exist, or the path "sub/../log.txt" would not resolve to the log on POSIX
        // systems.
        std::filesystem::create_directory(d / "sub");
        Put(d / "log.txt", "history\r\n");
        Put(d / "vellantoriumv2.cfg", "settings");
        Put(d / "vellantorium.config1", "old settings");
        Put(d / "spins.txt", "1 2 3");
        Put(d / "script.txt", "5\n");
        // A hard link is a second directory entry for the same file, so comparing path texts, even
        // resolved ones, does not show that they are one; the files themselves must be compared.
        std::filesystem::create_hard_link(d / "log.txt", d / "link-to-log");
        std::filesystem::create_hard_link(d / "vellantoriumv2.cfg", d / "link-to-cfg");
        ReplayOptions options;
        options.directory = d.string();
        options.scripts = {(d / "script.txt").string()};
        options.spinsFile = (d / "spins.txt").string();
        const std::string csv = c.csv[0] == '@' ? c.csv.substr(1) : c.csv;
        options.csvFile = (d / csv).string();
        const Result result = RunTool(options);
        EXPECT_EQ(result.status, kReplayFileError) << c.csv;
        EXPECT_EQ(result.err, "cannot write " + *options.csvFile + ": " + c.error + "\n") << c.csv;
        // Opening a file for writing would already empty it, so the refusal has to come before the
        // open. Unchanged bytes prove that order for the files of the run.
        EXPECT_EQ(Slurp(d / "log.txt"), "history\r\n") << c.csv;
        EXPECT_EQ(Slurp(d / "vellantoriumv2.cfg"), "settings") << c.csv;
        EXPECT_EQ(Slurp(d / "vellantorium.config1"), "old settings") << c.csv;
        EXPECT_EQ(Slurp(d / "spins.txt"), "1 2 3") << c.csv;
        EXPECT_EQ(Slurp(d / "script.txt"), "5\n") << c.csv;
    }

    // The log that the run would create is refused before it exists.
    TempDirectory dir;
    ReplayOptions options;
    options.directory = dir.Path().string();
    options.randomCount = 10;
    options.seed = 1;
    options.csvFile = (dir.Path() / "log.txt").string();
    EXPECT_EQ(RunTool(options).status, kReplayFileError);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "log.txt"));
}

// Files that are no text, or too long a text: a message, never a hang, a
// crash or a message as long as the file.
TEST(ReplayRun, OddFilesEndWithAMessage) {
    TempDirectory dir;
    const auto& d = dir.Path();
    Put(d / "long.txt", "5\n" + std::string(1 << 20, 'x') + "\n");
    Put(d / "wide.txt", "5\n" + std::string(60000, 'y') + "\n");
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows it: "\xBF5" would be read as one escape.
    Put(d / "bom.txt",
        "\xEF\xBB\xBF"
        "5\n6\n");
    const std::string folder = d.string();
    const struct {
        std::string name;
        bool spins;  // the file given with --spins, else as a script
        std::string file;
        int status;
        std::string err;
    } cases[] = {
        {"script folder", false, folder, kReplayFileError, "cannot read " + folder + "\n"},
        {"spins folder", true, folder, kReplayFileError, "cannot read " + folder + "\n"},
        {"script of zeros", false, "/dev/zero", kReplayFileError, "cannot read /dev/zero\n"},
        {"spins of zeros", true, "/dev/zero", kReplayFileError, "cannot read /dev/zero\n"},
        {"script of a long line", false, (d / "long.txt").string(), kReplayBadInput,
         "line 2: longer than 65536 bytes (in " + (d / "long.txt").string() + ")\n"},
        {"script of a wide line", false, (d / "wide.txt").string(), kReplayBadInput,
         "line 2: unknown command \"" + std::string(40, 'y') + "...\" (in " + (d / "wide.txt").string() + ")\n"},
        {"script with a byte-order mark", false, (d / "bom.txt").string(), kReplayOk, ""},
        {"spins with a byte-order mark", true, (d / "bom.txt").string(), kReplayOk, ""},
    };
    for (const auto& c : cases) {
        ReplayOptions options;
        options.directory = folder;
        options.noLog = true;
        options.summary = true;
        options.json = true;
        if (c.spins) {
            options.spinsFile = c.file;
        } else {
            options.scripts = {c.file};
        }
        const Result result = RunTool(options);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.err, c.err) << c.name;
        if (c.status == kReplayOk) {
            // The file holds the numbers 5 and 6, so a count of two shows that the mark neither
            // hid the first number nor added one.
            EXPECT_EQ(result.out.rfind("{\"spins\":2,", 0), 0u) << c.name << result.out;
        }
    }
}

// Output that cannot be written (a full disk, a closed pipe) fails the run.
TEST(ReplayRun, AFailedWriteOfTheOutputIsAnError) {
    class Full final : public std::streambuf {
        // No buffer is set, so the first character written already ends up here; returning eof
        // makes the ostream go into its failed state.
        int_type overflow(int_type) override { return traits_type::eof(); }
    };
    TempDirectory dir;
    ReplayOptions options;
    options.directory = dir.Path().string();
    options.noLog = true;
    options.randomCount = 100;
    options.seed = 3;
    options.summary = true;
    Full full;
    std::ostream out(&full);
    std::istringstream in;
    std::ostringstream err;
    EXPECT_EQ(RunReplay(options, in, out, err), kReplayFileError);
    EXPECT_EQ(err.str(), "cannot write standard output\n");

    // Also when the run itself failed: the message is added, the status kept.
    options.randomCount.reset();
    std::istringstream script("dump\nfoo\n");
    std::ostream out2(&full);
    std::ostringstream err2;
    EXPECT_EQ(RunReplay(options, script, out2, err2), kReplayBadInput);
    EXPECT_EQ(err2.str(), "line 2: unknown command \"foo\"\ncannot write standard output\n");
}

}  // namespace
}  // namespace vellantorium
