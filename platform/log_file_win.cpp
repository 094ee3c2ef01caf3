#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "log_file.h"

namespace vellantorium {

namespace {

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

LogFile::LogFile(std::filesystem::path directory) : directory_(std::move(directory)) {}

LogFile::~LogFile() {
    Close();
}

bool LogFile::Open() {
    if (IsOpen()) return true;
    // Share-read only: others may read the log while we hold it, nobody else
    // may open it for writing.
    const HANDLE file = ::CreateFileW(Path().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // Only a file on a disk is a log; a device or a pipe is refused.
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        return false;
    }
    ::SetFilePointer(file, 0, nullptr, FILE_END);
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return true;
}

void LogFile::Write(std::string_view bytes) {
    if (!IsOpen() || bytes.empty())
        return;
    // Short writes go on where they stopped; an error leaves the file where
    // it got to, for the caller to see by the position.
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!::WriteFile(AsHandle(handle_), bytes.data(), static_cast<DWORD>(bytes.size()),
                         &written, nullptr) ||
            written == 0)
            return;
        bytes.remove_prefix(written);
    }
}

std::uint64_t LogFile::Position() {
    if (!IsOpen()) return 0;
    LARGE_INTEGER position{};
    // An unknown position must never become a truncation to the start.
    if (!::SetFilePointerEx(AsHandle(handle_), LARGE_INTEGER{}, &position, FILE_CURRENT)) return UINT64_MAX;
    return static_cast<std::uint64_t>(position.QuadPart);
}

void LogFile::TruncateTo(std::uint64_t position) {
    if (!IsOpen() || position > static_cast<std::uint64_t>(INT64_MAX)) return;
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(position);
    if (::SetFilePointerEx(AsHandle(handle_), at, nullptr, FILE_BEGIN)) ::SetEndOfFile(AsHandle(handle_));
}

void LogFile::Close() {
    if (!IsOpen()) return;
    ::CloseHandle(AsHandle(handle_));
    handle_ = kNoHandle;
}

}  // namespace vellantorium
