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
    const HANDLE file = ::CreateFileW(Path().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::SetFilePointer(file, 0, nullptr, FILE_END);
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return true;
}

void LogFile::Write(std::string_view bytes) {
    if (!IsOpen() || bytes.empty()) return;
    DWORD written = 0;
    ::WriteFile(AsHandle(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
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
