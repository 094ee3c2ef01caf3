// What the log's exclusive open means on Windows: share modes, not locks.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "log_file.h"
#include "log_test_support.h"

namespace vellantorium {
namespace {

using testing::ReadBytes;
using testing::TempDirectory;

// Another program opening the log as given: a handle, or none with the error.
struct Opened {
    HANDLE handle;
    DWORD error;
    ~Opened() {
        if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
};

Opened OpenAs(const TempDirectory& dir, DWORD access, DWORD share) {
    const HANDLE handle =
        ::CreateFileW(dir.LogPath().c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return {handle, handle == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS};
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

TEST(LogFileShareMode, ASecondWriterIsRefusedAReaderAllowed) {
    TempDirectory dir;
    LogFile log(dir.Path());
    ASSERT_TRUE(log.Open());
    log.Write("Spin\r\n");

    // However generous the other program's own share mode, it may not write.
    const Opened writer = OpenAs(dir, GENERIC_WRITE, kShareAll);
    EXPECT_EQ(writer.handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(writer.error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    const Opened appender = OpenAs(dir, FILE_APPEND_DATA, kShareAll);
    EXPECT_EQ(appender.error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));

    // A viewer that lets us go on writing reads what is there.
    const Opened reader = OpenAs(dir, GENERIC_READ, kShareAll);
    ASSERT_NE(reader.handle, INVALID_HANDLE_VALUE) << reader.error;
    char buffer[16] = {};
    DWORD got = 0;
    ASSERT_TRUE(::ReadFile(reader.handle, buffer, sizeof buffer, &got, nullptr));
    EXPECT_EQ(std::string(buffer, got), "Spin\r\n");

    // The log may not be deleted or renamed under the session either.
    EXPECT_FALSE(::DeleteFileW(dir.LogPath().c_str()));

    log.Close();
    const Opened writerAfter = OpenAs(dir, GENERIC_WRITE, kShareAll);
    EXPECT_NE(writerAfter.handle, INVALID_HANDLE_VALUE) << writerAfter.error;
}

TEST(LogFileShareMode, ALogHeldByAnotherProgramStaysClosed) {
    TempDirectory dir;
    testing::WriteBytes(dir.LogPath(), "");
    {
        // An editor that keeps the file open for writing and shares reading.
        const Opened editor = OpenAs(dir, GENERIC_WRITE, FILE_SHARE_READ);
        ASSERT_NE(editor.handle, INVALID_HANDLE_VALUE) << editor.error;
        LogFile log(dir.Path());
        EXPECT_FALSE(log.Open());
    }
    LogFile log(dir.Path());
    EXPECT_TRUE(log.Open());
}

// Line ends reach the file as written: no text mode turning LF into CR LF,
// and CR LF never doubled.
TEST(LogFileShareMode, BytesReachTheFileUnchanged) {
    TempDirectory dir;
    const std::string written = "\xcd\xe0\xf7\xe0\xeb\xee\r\n5 - 14:03:27\r\nlf\nend";
    {
        LogFile log(dir.Path());
        ASSERT_TRUE(log.Open());
        log.Write(written);
        EXPECT_EQ(log.Position(), written.size());
    }
    EXPECT_EQ(ReadBytes(dir.LogPath()), written);
}

}  // namespace
}  // namespace vellantorium
