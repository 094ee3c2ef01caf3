/*
 * Checks how files outside the program are opened, read and replaced, on real files in a fresh
 * temporary folder for each case. Inputs must be regular files and are read within a limit.
 * Outputs first pass an OutputGuard, which knows the run's own files and inputs, and then stay
 * apart from their final name until Commit. Failures come back as a FileProblem, either through a
 * pointer or as the return value, and the tests also look at what is left on disk.
 */
#include "outside_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "line_input.h"
#include "temp_directory.h"

namespace vellantorium {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDirectory;
using testing::WriteBytes;

// What stands under a name: made by the case, in a fresh folder.
struct Place {
    const char* name;
    // Called with the folder and the full path to fill; a maker may leave the path empty, as the
    // "missing" case does.
    std::function<void(const TempDirectory&, const std::string&)> make;
};

// ASSERT_EQ returns from this helper only, which is why it must return void; the calling test goes
// on after a failure.
void Fifo(const TempDirectory&, const std::string& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
}
void Folder(const TempDirectory&, const std::string& path) {
    fs::create_directory(path);
}
void DeviceLink(const TempDirectory&, const std::string& path) {
    fs::create_symlink("/dev/zero", path);
}

// None of these may block or be read as a file: opening a pipe with no writer
// would wait for ever, a device never ends.
TEST(InputFile, RefusesWhatIsNotARegularFile) {
    const std::vector<std::pair<Place, FileProblem>> cases{
        {{"missing", [](const TempDirectory&, const std::string&) {}}, FileProblem::Missing},
        {{"fifo", Fifo}, FileProblem::NotAFile},
        {{"folder", Folder}, FileProblem::NotAFile},
        {{"link to /dev/zero", DeviceLink}, FileProblem::NotAFile},
    };
    for (const auto& [place, expected] : cases) {
        SCOPED_TRACE(place.name);
        TempDirectory dir;
        const std::string path = dir.File("in");
        place.make(dir, path);
        // Reset for each place, so the expected value can only come from this Open.
        FileProblem problem = FileProblem::None;
        EXPECT_EQ(InputFile::Open(path, &problem), nullptr);
        EXPECT_EQ(problem, expected);
        // Filled beforehand to show that a refused read empties the caller's string instead of
        // leaving old contents in it.
        std::string bytes = "stale";
        EXPECT_FALSE(ReadWholeFile(path, 100, bytes, &problem));
        EXPECT_TRUE(bytes.empty());
    }
}

TEST(InputFile, ReadsARegularFileAsItWasWhenOpened) {
    TempDirectory dir;
    const std::string path = dir.File("spins.txt");
    WriteBytes(path, "1\n2\n3");
    const auto file = InputFile::Open(path);
    ASSERT_NE(file, nullptr);
    // Three digits and two newlines make 5 bytes. The last line has no newline and must still be
    // delivered as a line below.
    EXPECT_EQ(file->SizeAtOpen(), 5u);
    // The identity taken from the open file must match the one looked up by path, since both name
    // the same file here.
    EXPECT_EQ(file->Identity(), IdentityOf(path));
    // Through the stream and the bounded line reader, as the tool reads.
    LineInput lines(file->Stream());
    std::vector<std::string> read;
    while (lines.Next() == LineInput::Status::Line) read.emplace_back(lines.Text());
    EXPECT_EQ(read, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(InputFile, ReadsAWholeFileOnlyUpToItsLimit) {
    TempDirectory dir;
    const std::string path = dir.File("limits.ini");
    WriteBytes(path, std::string(100, 'x'));
    std::string bytes;
    // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99. The second call
    // gets the string still holding the first result and must clear it.
    EXPECT_TRUE(ReadWholeFile(path, 100, bytes));
    EXPECT_EQ(bytes.size(), 100u);
    EXPECT_FALSE(ReadWholeFile(path, 99, bytes));
    EXPECT_TRUE(bytes.empty());
}

// A bounded reader over a file that never ends takes no more than its buffer.
TEST(InputFile, AnEndlessLineStopsAtTheLimit) {
    TempDirectory dir;
    const std::string path = dir.File("one-line");
    WriteBytes(path, std::string(1 << 20, 'x'));
    const auto file = InputFile::Open(path);
    ASSERT_NE(file, nullptr);
    LineInput lines(file->Stream(), UINT64_MAX, 4096);
    EXPECT_EQ(lines.Next(), LineInput::Status::TooLong);
    // The file holds 1048576 bytes without a newline, yet at most 8192 may be taken from it: the
    // reader has to give up at its line limit instead of looking for the end of the line.
    EXPECT_LE(lines.BytesRead(), 2u * 4096);
}

// Every way an output can lead to a file the run reads or the program keeps.
TEST(OutputGuard, RefusesTheRunsFilesUnderAnyName) {
    struct Case {
        const char* what;
        const char* output;  // in the folder
        bool refused;
    };
    const std::vector<Case> cases{
        {"the log", "log.txt", true},
        {"the log, not there yet", "log.txt", true},
        {"the settings", "vellantoriumv2.cfg", true},
        {"the old settings", "vellantorium.config1", true},
        {"the limits", "vellantorium-limits.ini", true},
        {"the input", "in.txt", true},
        {"the input by another path", "sub/../in.txt", true},
        {"a hard link of the input", "hard.txt", true},
        {"a link to the log", "soft.txt", true},
        {"another file", "other.csv", false},
        {"a new file", "new.csv", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDirectory dir;
        // The path "sub/../in.txt" resolves only if "sub" exists.
        fs::create_directory(dir.Path() / "sub");
        // The case is picked by its description, so rewording that text in the table would
        // silently create the log here too. Without the log, soft.txt is a dangling link.
        if (std::string_view(c.what) != "the log, not there yet") WriteBytes(dir.Path() / "log.txt", "log");
        for (const char* name :
             {"vellantoriumv2.cfg", "vellantorium.config1", "vellantorium-limits.ini", "in.txt", "other.csv"}) {
            WriteBytes(dir.Path() / name, name);
        }
        // A hard link is a second name for the same file, with nothing in its path to give that
        // away, so comparing paths cannot catch it. in.txt must be written before this line, as a
        // hard link needs an existing file; the symbolic link below does not.
        fs::create_hard_link(dir.Path() / "in.txt", dir.Path() / "hard.txt");
        fs::create_symlink(dir.Path() / "log.txt", dir.Path() / "soft.txt");
        OutputGuard guard;
        guard.AddOwnFiles(dir.PathText());
        guard.AddInput(dir.File("in.txt"));
        // The guard is asked directly and then through Create, and both must agree. For the
        // accepted outputs the file made by Create is dropped without a commit.
        EXPECT_EQ(guard.Refuses(dir.File(c.output)), c.refused);
        FileProblem problem = FileProblem::None;
        const auto file = OutputFile::Create(dir.File(c.output), guard, &problem);
        EXPECT_EQ(file == nullptr, c.refused);
        if (c.refused) {
            EXPECT_EQ(problem, FileProblem::InputOfTheRun);
        }
    }
}

// The log is made when the run starts, after its outputs were checked once.
TEST(OutputGuard, AFileMadeAfterTheGuardIsStillRefused) {
    TempDirectory dir;
    OutputGuard guard;
    // The folder is registered while log.txt does not exist, so the guard cannot rely on a list of
    // files found at this moment.
    guard.AddOwnFiles(dir.PathText());
    WriteBytes(dir.Path() / "log.txt", "spins");
    EXPECT_TRUE(guard.Refuses(dir.File("log.txt")));
    EXPECT_EQ(WriteWholeFile(dir.File("log.txt"), "rows", guard), FileProblem::InputOfTheRun);
    // The refusal must come before anything is written: the log keeps its contents.
    EXPECT_EQ(ReadBytes(dir.Path() / "log.txt"), "spins");
}

TEST(OutputFile, TheFinalNameHoldsTheFormerFileUntilCommit) {
    TempDirectory dir;
    const std::string path = dir.File("runs.csv");
    WriteBytes(path, "former");
    ::chmod(path.c_str(), 0640);
    {
        const auto file = OutputFile::Create(path, OutputGuard());
        ASSERT_NE(file, nullptr);
        file->Write(std::string(200000, 'a'));
        // Even with 200000 bytes written and the output still open, a reader of the final name
        // sees the former file whole.
        EXPECT_EQ(ReadBytes(path), "former");
        // Dropped without a commit, as a run that fails half-way.
    }
    EXPECT_EQ(ReadBytes(path), "former");
    // Counts the folder's entries: only runs.csv may remain, so an abandoned output leaves no
    // temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

    const auto file = OutputFile::Create(path, OutputGuard());
    ASSERT_NE(file, nullptr);
    file->Write("new");
    EXPECT_EQ(file->Commit(), FileProblem::None);
    EXPECT_EQ(ReadBytes(path), "new");
    // The mode set above, 0640, is owner read and write plus group read. The new contents must
    // keep it, and not take the default mode of a newly made file.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(OutputFile, ALinkKeepsPointingAtItsFile) {
    TempDirectory dir;
    WriteBytes(dir.Path() / "real.csv", "former");
    // The target is relative, so it is resolved from the link's own folder.
    fs::create_symlink("real.csv", dir.Path() / "link.csv");
    EXPECT_EQ(WriteWholeFile(dir.File("link.csv"), "new", OutputGuard()), FileProblem::None);
    // Moving a new file onto the link's name would turn the link into a regular file and leave
    // real.csv with its former text; the write must go to the file behind the link.
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.csv"));
    EXPECT_EQ(ReadBytes(dir.Path() / "real.csv"), "new");
}

TEST(OutputFile, RefusesWhatIsNotARegularFile) {
    // "missing" is not among these places: an output that does not exist yet is simply created.
    for (const Place& place : {Place{"fifo", Fifo}, Place{"folder", Folder}, Place{"link to /dev/zero", DeviceLink}}) {
        SCOPED_TRACE(place.name);
        TempDirectory dir;
        const std::string path = dir.File("out");
        place.make(dir, path);
        FileProblem problem = FileProblem::None;
        EXPECT_EQ(OutputFile::Create(path, OutputGuard(), &problem), nullptr);
        EXPECT_EQ(problem, FileProblem::NotAFile);
    }
    TempDirectory dir;
    // For an output, Missing is about the folder that should hold it.
    EXPECT_EQ(WriteWholeFile(dir.File("no/such/folder.csv"), "x", OutputGuard()), FileProblem::Missing);
}

}  // namespace
}  // namespace vellantorium
