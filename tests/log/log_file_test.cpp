/*
 * Checks the session log on real files in a temporary directory: LogFile handles opening, the
 * position, writing and cutting, while CSessionLog writes the header, spin records and end mark
 * through it. The tests put a size limit, a pipe, blocked paths or a second holder of the file in
 * the way and then compare the exact bytes. A failed BeginSession is seen through IsOpen; spins
 * written after it are dropped, and calling BeginSession again retries.
 */
#include <gtest/gtest.h>

#include <functional>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include "builtin_strings.h"
#include "log_file.h"
#include "log_test_support.h"
#include "session_log.h"

namespace vellantorium {
namespace {

using testing::FixedClock;
using testing::ReadBytes;
using testing::TempDirectory;
using testing::WriteBytes;
namespace bytes = testing::bytes;
namespace fs = std::filesystem;

TEST(LogFile, OpensAtTheEndAndTruncatesWhereAsked) {
    TempDirectory dir;
    WriteBytes(dir.LogPath(), "0123456789");
    LogFile file(dir.Path());
    ASSERT_TRUE(file.Open());
    EXPECT_EQ(file.Position(), 10u);
    file.Write("abc");
    EXPECT_EQ(file.Position(), 13u);
    // Cutting also moves the write position: the Z lands at offset 4 and gives 0123Z, with no gap
    // up to the old end at 13.
    file.TruncateTo(4);
    EXPECT_EQ(file.Position(), 4u);
    file.Write("Z");
    file.Close();
    EXPECT_EQ(ReadBytes(dir.LogPath()), "0123Z");
}

#ifndef _WIN32
// A file size limit makes the system take part of a write and refuse the
// rest, as a full disk does: the record cut short is taken back out.
TEST(LogFile, ARecordCutShortByTheSystemIsTakenBack) {
    TempDirectory dir;
    FixedClock clock;
    LogFile file(dir.Path());
    CSessionLog log(file, BuiltinStrings(), clock);
    log.BeginSession();
    log.WriteSpin(5);
    const std::size_t written = bytes::kHeader.size() + bytes::Spin(5).size();

    rlimit former{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &former), 0);
    // By default SIGXFSZ ends the process. While it is ignored, a write past the limit fails with
    // an error that the code can handle.
    const auto formerHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = former;
    // Leaves room for the record of 0 and three bytes more. The record of 20 comes first and does
    // not fit; had its first part stayed in the file, the 0 would not fit either. After the 0
    // three bytes are left, too few for the 1.
    tight.rlim_cur = written + bytes::Spin(0).size() + 3;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    log.WriteSpin(20);  // cut short
    log.WriteSpin(0);   // fits
    log.WriteSpin(1);   // cut short
    ::setrlimit(RLIMIT_FSIZE, &former);
    std::signal(SIGXFSZ, formerHandler);

    log.WriteSpin(18);
    file.Close();
    EXPECT_EQ(ReadBytes(dir.LogPath()), bytes::kHeader + bytes::Spin(5) + bytes::Spin(0) + bytes::Spin(18));
}

// A pipe named log.txt is not a log: the open neither waits nor writes into it.
TEST(LogFile, APipeInItsPlaceIsAFileThatCannotBeOpened) {
    TempDirectory dir;
    ASSERT_EQ(::mkfifo(dir.LogPath().c_str(), 0644), 0);
    // A reader on the pipe: an open for writing would then succeed at once.
    const int reader = ::open(dir.LogPath().c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    LogFile file(dir.Path());
    EXPECT_FALSE(file.Open());
    char byte = 0;
    // With no writer read gives 0, with a writer but no data it gives -1; a positive result would
    // mean that a byte had gone into the pipe.
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(dir.LogPath()));
}
#endif

// Positions past 4 GiB, in a sparse file: none of them wraps.
TEST(LogFile, PositionsBeyondFourGibStayWhole) {
    TempDirectory dir;
    // The low 32 bits of this start are just 7, so a position narrowed on the way would show at
    // once.
    const std::uint64_t start = (std::uint64_t{5} << 32) + 7;
    WriteBytes(dir.LogPath(), "");
    fs::resize_file(dir.LogPath(), start);
    LogFile file(dir.Path());
    ASSERT_TRUE(file.Open());
    EXPECT_EQ(file.Position(), start);
    file.Write("abc");
    EXPECT_EQ(file.Position(), start + 3);
    file.TruncateTo(start + 1);
    EXPECT_EQ(file.Position(), start + 1);
    file.Close();
    EXPECT_EQ(fs::file_size(dir.LogPath()), start + 1);
}

// Something keeps the log from opening; once it is cleared, the next spin's
// BeginSession opens the file and writes the header then.
struct Blocker {
    const char* name;
    bool needsPermissions;                                // root writes through permission bits
    std::function<fs::path(const TempDirectory&)> block;  // gives the directory for the log
    std::function<void(const TempDirectory&)> clear;
};

// GoogleTest finds this through argument-dependent lookup and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Blocker& b, std::ostream* out) {
    *out << b.name;
}

class LogOpenFailure : public ::testing::TestWithParam<Blocker> {};

TEST_P(LogOpenFailure, StaysClosedAndSilentUntilItCanOpen) {
    const Blocker& blocker = GetParam();
#ifndef _WIN32
    if (blocker.needsPermissions && ::geteuid() == 0) {
        GTEST_SKIP() << "running as root: permission bits do not stop root from writing";
    }
#else
    if (blocker.needsPermissions) GTEST_SKIP() << "POSIX permission bits";
#endif
    TempDirectory dir;
    const fs::path logDirectory = blocker.block(dir);
    const fs::path logPath = logDirectory / "log.txt";
    // The blocked path may be a directory or not exist at all, so content is read from a regular
    // file alone; otherwise before is empty and the final comparison expects a log that starts
    // with the header.
    const bool existed = fs::exists(logPath) && fs::is_regular_file(logPath);
    const std::string before = existed ? ReadBytes(logPath) : std::string();

    FixedClock clock;
    LogFile file(logDirectory);
    CSessionLog log(file, BuiltinStrings(), clock);
    log.BeginSession();
    EXPECT_FALSE(log.IsOpen());
    // Both calls meet a closed log. The 5 must not be kept for later either: the last check
    // expects the header and the 20 but no 5.
    log.WriteSpin(5);
    log.EndSession();
    if (existed) {
        EXPECT_EQ(ReadBytes(logPath), before);
    }

    blocker.clear(dir);
    log.BeginSession();
    ASSERT_TRUE(log.IsOpen());
    log.WriteSpin(20);
    EXPECT_EQ(ReadBytes(logPath), before + bytes::kHeader + bytes::Spin(20));
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, LogOpenFailure,
    ::testing::Values(Blocker{"DirectoryIsAFile", false,
                              [](const TempDirectory& dir) {
                                  WriteBytes(dir.Path() / "work", "not a directory");
                                  return dir.Path() / "work";
                              },
                              [](const TempDirectory& dir) {
                                  fs::remove(dir.Path() / "work");
                                  fs::create_directory(dir.Path() / "work");
                              }},
                      Blocker{"LogIsADirectory", false,
                              [](const TempDirectory& dir) {
                                  fs::create_directory(dir.LogPath());
                                  return dir.Path();
                              },
                              [](const TempDirectory& dir) { fs::remove(dir.LogPath()); }},
                      Blocker{"ReadOnlyFile", true,
                              [](const TempDirectory& dir) {
                                  WriteBytes(dir.LogPath(), "kept\r\n");
                                  fs::permissions(dir.LogPath(), fs::perms::owner_read | fs::perms::group_read |
                                                                     fs::perms::others_read);
                                  return dir.Path();
                              },
                              [](const TempDirectory& dir) {
                                  fs::permissions(dir.LogPath(), fs::perms::owner_write, fs::perm_options::add);
                              }},
                      Blocker{"ReadOnlyDirectory", true,
                              [](const TempDirectory& dir) {
                                  fs::create_directory(dir.Path() / "work");
                                  // Without write permission no file can be created in the
                                  // directory, while read and execute still allow the lookup that
                                  // finds log.txt missing.
                                  fs::permissions(dir.Path() / "work", fs::perms::owner_read | fs::perms::owner_exec);
                                  return dir.Path() / "work";
                              },
                              [](const TempDirectory& dir) {
                                  fs::permissions(dir.Path() / "work", fs::perms::owner_all);
                              }}),
    [](const ::testing::TestParamInfo<Blocker>& info) { return std::string(info.param.name); });

TEST(LogFileLock, ASecondOpenIsRefusedUntilTheFirstCloses) {
    TempDirectory dir;
    FixedClock clock;
    LogFile firstFile(dir.Path());
    // Two LogFile objects in one process: the exclusion has to hold between separate opens, not
    // just between processes.
    LogFile secondFile(dir.Path());
    CSessionLog first(firstFile, BuiltinStrings(), clock);
    CSessionLog second(secondFile, BuiltinStrings(), clock);

    first.BeginSession();
    first.WriteSpin(1);
    second.BeginSession();
    EXPECT_FALSE(second.IsOpen());
    second.WriteSpin(36);
    first.WriteSpin(18);
    EXPECT_EQ(ReadBytes(dir.LogPath()), bytes::kHeader + bytes::Spin(1) + bytes::Spin(18));

    first.EndSession();
    // Ending the first session wrote its end mark and freed the file, so second can now open it
    // and append a header of its own.
    second.BeginSession();
    EXPECT_TRUE(second.IsOpen());
    second.WriteSpin(36);
    EXPECT_EQ(ReadBytes(dir.LogPath()),
              bytes::kHeader + bytes::Spin(1) + bytes::Spin(18) + bytes::kEnd + bytes::kHeader + bytes::Spin(36));
}

#ifndef _WIN32
// A second copy of the program: another process holds the log open.
TEST(LogFileLock, AnotherProcessHoldingTheLogKeepsThisOneClosed) {
    TempDirectory dir;
    // The child reports on ready how its open went, and the parent lets it go through release.
    // Blocking reads on both sides fix the order without any sleep.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child makes no test assertions and leaves through _exit, so neither destructors nor
        // the rest of the test run in it; the system closes its files.
        LogFile held(dir.Path());
        const char opened = held.Open() ? '1' : '0';
        [[maybe_unused]] ssize_t io = ::write(ready[1], &opened, 1);
        char go;
        io = ::read(release[0], &go, 1);
        ::_exit(0);  // the lock goes with the process
    }
    char opened = 0;
    ASSERT_EQ(::read(ready[0], &opened, 1), 1);
    ASSERT_EQ(opened, '1');

    FixedClock clock;
    LogFile file(dir.Path());
    CSessionLog log(file, BuiltinStrings(), clock);
    log.BeginSession();
    EXPECT_FALSE(log.IsOpen());
    // The child opened the file but wrote no header, and the refused open here added nothing, so
    // the file exists and is empty.
    EXPECT_EQ(ReadBytes(dir.LogPath()), "");

    ASSERT_EQ(::write(release[1], "x", 1), 1);
    int status = 0;
    // Waiting for the exit matters: until the child is gone it may still hold the lock, and the
    // next BeginSession could fail.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);

    log.BeginSession();
    EXPECT_TRUE(log.IsOpen());
    log.WriteSpin(0);
    EXPECT_EQ(ReadBytes(dir.LogPath()), bytes::kHeader + bytes::Spin(0));
}
#endif

}  // namespace
}  // namespace vellantorium
