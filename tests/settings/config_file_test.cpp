// The configuration files of a real folder, through the port of the platform
// the tests run on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <random>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "config_file.h"

namespace vellantorium {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kName = "vellantoriumv2.cfg";

// Permission bits do not bind root, so tests use this to skip a case or to choose which owner they
// can set. Without POSIX ids the answer is false.
bool RunningAsRoot() {
#ifndef _WIN32
    return ::geteuid() == 0;
#else
    return false;
#endif
}

// The pattern repeats every 256 bytes and the seed shifts it: seed 1 gives 1, 8, 15 and seed 2
// gives 2, 9, 16. Contents made with different small seeds therefore differ at every position, and
// a mix of old and new bytes shows up in a comparison.
std::vector<std::uint8_t> Bytes(std::size_t size, int seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
    return bytes;
}

// Reads past the port, so a save is checked against the disk and not against the port's own
// reading. A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ConfigDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        dir_ = fs::temp_directory_path() / ("vt-config-" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(dir_);
    }
    // GoogleTest calls this even after a skipped SetUp, when dir_ is still empty, so errors go
    // into a variable instead of being thrown.
    void TearDown() override {
        std::error_code error;
        // Tests take write permission away from folders, and entries of such a folder cannot be
        // deleted by an ordinary user. The owner's rights are put back before remove_all, on each
        // entry before the iterator descends into it.
        for (const auto& entry : fs::recursive_directory_iterator(dir_, error)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(dir_, error);
    }

    std::vector<std::string> Names(const fs::path& dir) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Names() const { return Names(dir_); }
    // Returns an empty vector for a file that does not open as well as for an empty one. The loop
    // ends at the first read of 0 bytes, so a short read before the end does not cut the result.
    static std::vector<std::uint8_t> ReadAll(ConfigFilePort& files, std::string_view name) {
        auto stream = files.OpenForReading(name);
        std::vector<std::uint8_t> bytes;
        if (!stream) return bytes;
        std::uint8_t buffer[7];
        while (const std::size_t n = stream->Read(buffer, sizeof buffer)) bytes.insert(bytes.end(), buffer, buffer + n);
        return bytes;
    }

    fs::path dir_;
};

// Cases that root would write through: run once more as an unprivileged user.
class ConfigDirectoryUnprivileged : public ConfigDirectory {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once, so no folder is made and the test body does not
        // run.
        if (RunningAsRoot()) GTEST_SKIP() << "running as root: permission bits do not stop root";
        ConfigDirectory::SetUp();
    }
};

TEST_F(ConfigDirectory, ReplacesWholeAndLeavesNoTemporaryFile) {
    ConfigFileDirectory files(dir_.string());
    EXPECT_EQ(files.OpenForReading(kName), nullptr);

    const std::vector<std::uint8_t> first = Bytes(21362, 0);
    ASSERT_TRUE(files.ReplaceAtomically(kName, first));
    EXPECT_EQ(ReadAll(files, kName), first);

    fs::permissions(dir_ / kName, fs::perms::owner_read | fs::perms::owner_write);
    const std::vector<std::uint8_t> second = {1, 2, 3};
    ASSERT_TRUE(files.ReplaceAtomically(kName, second));
    EXPECT_EQ(ReadAll(files, kName), second);
    // An exact list, so a leftover temporary file under any name would fail here.
    EXPECT_EQ(Names(), std::vector<std::string>{std::string(kName)});
}

TEST_F(ConfigDirectory, ReadsShortAtTheEnd) {
    WriteFile(dir_ / "vellantorium.config1", {'a', 'b', 'c', 'd', 'e'});
    ConfigFileDirectory files(dir_.string());
    auto stream = files.OpenForReading("vellantorium.config1");
    ASSERT_NE(stream, nullptr);
    char buffer[8] = {};
    EXPECT_EQ(stream->Read(buffer, 3), 3u);
    EXPECT_EQ(stream->Read(buffer, 8), 2u);
    EXPECT_EQ(std::string(buffer, 2), "de");
    EXPECT_EQ(stream->Read(buffer, 8), 0u);
}

TEST_F(ConfigDirectory, AFailedReplaceRemovesItsTemporaryFileAndSaysWhy) {
    // A directory in the target's place cannot be renamed over, even by root.
    fs::create_directories(dir_ / kName / "inside");
    ConfigFileDirectory files(dir_.string());
    const std::vector<std::uint8_t> bytes(100, 5);
    const SaveResult result = files.ReplaceAtomically(kName, bytes);
    EXPECT_FALSE(result);
    // The reason matters as much as the failure: a folder in the file's place is told apart from a
    // missing parent folder, which is checked below as NoFolder.
    EXPECT_EQ(result.failure, SaveFailure::NotAFile);
    EXPECT_EQ(Names(), std::vector<std::string>{std::string(kName)});
    EXPECT_TRUE(fs::is_directory(dir_ / kName / "inside"));
    // On POSIX a plain open of a folder for reading succeeds, so getting nullptr here means the
    // port looks at what kind of entry it has opened.
    EXPECT_EQ(files.OpenForReading(kName), nullptr);

    ConfigFileDirectory missing((dir_ / "no such directory").string());
    const SaveResult noFolder = missing.ReplaceAtomically(kName, bytes);
    EXPECT_FALSE(noFolder);
    EXPECT_EQ(noFolder.failure, SaveFailure::NoFolder);
}

// A file the player made read-only is not replaced: the save is lost, and
// says so.
TEST_F(ConfigDirectoryUnprivileged, AReadOnlyFileIsNotReplaced) {
    const std::vector<std::uint8_t> former = Bytes(21362, 1);
    WriteFile(dir_ / kName, former);
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(dir_ / kName, readOnly);
    ConfigFileDirectory files(dir_.string());
    const SaveResult result = files.ReplaceAtomically(kName, Bytes(21362, 2));
    // On POSIX a rename needs write permission on the folder, not on the file it replaces, so a
    // bare rename would succeed here. The refusal has to come from a check of the file itself.
    EXPECT_EQ(result.failure, SaveFailure::AccessDenied);
    EXPECT_EQ(FileBytes(dir_ / kName), former);
    EXPECT_EQ(fs::status(dir_ / kName).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(Names(), std::vector<std::string>{std::string(kName)});
}

#ifndef _WIN32

struct stat StatOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// A writable file in a folder that takes no new file is rewritten where it is.
TEST_F(ConfigDirectoryUnprivileged, InAFolderThatTakesNoNewFileTheFileIsRewrittenInPlace) {
    // One group record longer than the new content: 21926 bytes against 21362. A rewrite in place
    // that did not shorten the file would leave 564 old bytes at its end.
    WriteFile(dir_ / kName, Bytes(21362 + 564, 1));
    fs::permissions(dir_ / kName, fs::perms::owner_read | fs::perms::owner_write);
    const ino_t inode = StatOf(dir_ / kName).st_ino;
    // Without write permission on the folder no entry can be created or renamed in it, while the
    // file inside stays writable. The mode is changed last because WriteFile had to create the
    // file first.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    ConfigFileDirectory files(dir_.string());
    const std::vector<std::uint8_t> shorter = Bytes(21362, 3);
    EXPECT_TRUE(files.ReplaceAtomically(kName, shorter));
    EXPECT_EQ(FileBytes(dir_ / kName), shorter);
    // A rename would have put another inode under the name. The same number shows that the
    // existing file was written to.
    EXPECT_EQ(StatOf(dir_ / kName).st_ino, inode);

    // No file to rewrite: nothing can be saved, and the reason is given.
    fs::permissions(dir_, fs::perms::owner_all);
    // The parent got its write permission back just above, otherwise this folder could not be
    // made.
    fs::create_directory(dir_ / "shut");
    fs::permissions(dir_ / "shut", fs::perms::owner_read | fs::perms::owner_exec);
    ConfigFileDirectory shut((dir_ / "shut").string());
    EXPECT_EQ(shut.ReplaceAtomically(kName, shorter).failure, SaveFailure::AccessDenied);
    EXPECT_TRUE(Names(dir_ / "shut").empty());
}

// A link stays a link; its target, wherever it is, gets the new settings,
// through a temporary file beside the target.
TEST_F(ConfigDirectory, ALinkKeepsPointingAtItsTarget) {
    fs::create_directory(dir_ / "shared");
    fs::create_directory(dir_ / "table");
    WriteFile(dir_ / "shared" / "settings.bin", Bytes(100, 1));
    // The target is relative, so it counts from the folder that holds the link, not from the
    // working directory of the process.
    fs::create_symlink("../shared/settings.bin", dir_ / "table" / kName);
    ConfigFileDirectory files((dir_ / "table").string());
    const std::vector<std::uint8_t> fresh = Bytes(21362, 4);
    ASSERT_TRUE(files.ReplaceAtomically(kName, fresh));
    EXPECT_TRUE(fs::is_symlink(dir_ / "table" / kName));
    // The text of the link is compared too: a link rewritten with an absolute path would still
    // reach the file but would break once the folders were moved together.
    EXPECT_EQ(fs::read_symlink(dir_ / "table" / kName), fs::path("../shared/settings.bin"));
    EXPECT_EQ(FileBytes(dir_ / "shared" / "settings.bin"), fresh);
    // Both folders are listed, so a temporary file left beside the target or beside the link would
    // be noticed.
    EXPECT_EQ(Names(dir_ / "shared"), std::vector<std::string>{"settings.bin"});
    EXPECT_EQ(Names(dir_ / "table"), std::vector<std::string>{std::string(kName)});

    // A link to nothing yet: the file it names is made.
    fs::create_directory(dir_ / "other");
    fs::create_symlink("../shared/later.bin", dir_ / "other" / kName);
    ConfigFileDirectory other((dir_ / "other").string());
    ASSERT_TRUE(other.ReplaceAtomically(kName, fresh));
    EXPECT_TRUE(fs::is_symlink(dir_ / "other" / kName));
    EXPECT_EQ(FileBytes(dir_ / "shared" / "later.bin"), fresh);
}

// The replaced file keeps its mode, and its owner and group where the process
// may set them (root may; anyone else keeps their own).
TEST_F(ConfigDirectory, TheReplacedFileKeepsModeOwnerAndGroup) {
    WriteFile(dir_ / kName, Bytes(100, 1));
    ASSERT_EQ(::chmod((dir_ / kName).c_str(), 0640), 0);
    // Root can hand the file to another id, which makes the check strict: a replacement created by
    // root would belong to root unless the owner were carried over. Anyone else can only confirm
    // their own ids.
    const uid_t owner = RunningAsRoot() ? 65534 : ::geteuid();
    const gid_t group = RunningAsRoot() ? 65534 : ::getegid();
    if (RunningAsRoot()) ASSERT_EQ(::chown((dir_ / kName).c_str(), owner, group), 0);
    ConfigFileDirectory files(dir_.string());
    ASSERT_TRUE(files.ReplaceAtomically(kName, Bytes(200, 2)));
    const struct stat after = StatOf(dir_ / kName);
    // The mask drops the file type bits, which st_mode holds together with the permissions.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, owner);
    EXPECT_EQ(after.st_gid, group);
    EXPECT_EQ(FileBytes(dir_ / kName), Bytes(200, 2));
}

// A pipe or a device in a file's place is a file that cannot be opened: no
// read or save waits on it.
TEST_F(ConfigDirectory, OnlyRegularFilesAreOpened) {
    // A plain open of a pipe waits until the other end is opened too, and nothing in this test
    // opens it. A port that did so would hang.
    ASSERT_EQ(::mkfifo((dir_ / kName).c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((dir_ / "vellantorium.config1").c_str(), 0644), 0);
    fs::create_directory(dir_ / "device");
    fs::create_symlink("/dev/null", dir_ / "device" / kName);

    ConfigFileDirectory files(dir_.string());
    // Runs on its own thread so that a blocked open becomes a failure after ten seconds and not a
    // test run that never ends.
    auto attempt = std::async(std::launch::async, [&] {
        const bool none =
            files.OpenForReading(kName) == nullptr && files.OpenForReading("vellantorium.config1") == nullptr;
        const SaveResult saved = files.ReplaceAtomically(kName, Bytes(10, 1));
        return std::make_pair(none, saved);
    });
    if (attempt.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let the blocked open go so the test can end.
        for (const char* name : {"vellantoriumv2.cfg", "vellantorium.config1"}) {
            // Opening for both reading and writing supplies whichever end the blocked call waits
            // for. This has to happen before leaving the test, because the future from std::async
            // waits for its thread when destroyed.
            const int a = ::open((dir_ / name).c_str(), O_RDWR | O_NONBLOCK);
            ::close(a);
        }
        attempt.wait();
        FAIL() << "an open waited on a pipe";
    }
    const auto [none, saved] = attempt.get();
    EXPECT_TRUE(none);
    EXPECT_EQ(saved.failure, SaveFailure::NotAFile);
    EXPECT_TRUE(fs::is_fifo(dir_ / kName));
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(Names(), (std::vector<std::string>{"device", "vellantorium.config1", std::string(kName)}));

    ConfigFileDirectory device((dir_ / "device").string());
    EXPECT_EQ(device.OpenForReading(kName), nullptr);
    EXPECT_EQ(device.ReplaceAtomically(kName, Bytes(10, 1)).failure, SaveFailure::NotAFile);
    // The device is reached through a link, and the refused save must not have put a regular file
    // in place of that link.
    EXPECT_TRUE(fs::is_symlink(dir_ / "device" / kName));
}

// A save killed before its rename leaves its temporary file; the next save
// removes those whose writer is gone, and no other file.
TEST_F(ConfigDirectory, TemporaryFilesOfDeadWritersAreRemoved) {
    // Yields a process id that was real and is now free. The child leaves through _exit, which
    // runs none of the exit handlers and flushes none of the buffers it copied from the test.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    // Until it is waited for, an ended child still holds its id as a zombie and could pass for a
    // living writer.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);

    const std::string dead = ".vellantoriumv2.cfg.tmp." + std::to_string(child) + ".0badf00d";
    // The parent of the test process is still running, so its id stands for a writer that may be
    // in the middle of a save.
    const std::string alive = ".vellantoriumv2.cfg.tmp." + std::to_string(::getppid()) + ".00c0ffee";
    // Besides the living writer's file, two near misses must stay: one has no process id after the
    // prefix, the other lacks the leading dot.
    const std::vector<std::string> kept{alive, ".vellantoriumv2.cfg.tmp.notes", "vellantoriumv2.cfg.tmp.1.00000000"};
    for (const std::string& name : kept) WriteFile(dir_ / name, Bytes(10, 1));
    WriteFile(dir_ / dead, Bytes(21362, 1));

    ConfigFileDirectory files(dir_.string());
    ASSERT_TRUE(files.ReplaceAtomically(kName, Bytes(30, 2)));
    std::vector<std::string> expected = kept;
    expected.emplace_back(kName);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
}

#endif

}  // namespace
}  // namespace vellantorium
