#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "log_file.h"

namespace vellantorium {

LogFile::LogFile(std::filesystem::path directory) : directory_(std::move(directory)) {}

LogFile::~LogFile() {
    Close();
}

bool LogFile::Open() {
    if (IsOpen())
        return true;
    // A pipe or a device named log.txt must not block the start or a spin:
    // the open does not wait, and only a regular file is kept.
    const int fd =
        ::open(Path().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The lock belongs to this open file description: another copy of the
    // program, or a second open in this one, is refused until Close.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    ::lseek(fd, 0, SEEK_END);
    handle_ = fd;
    return true;
}

void LogFile::Write(std::string_view bytes) {
    if (!IsOpen() || bytes.empty())
        return;
    // Short writes go on where they stopped; an error leaves the file where
    // it got to, for the caller to see by the position.
    while (!bytes.empty()) {
        const ssize_t written = ::write(static_cast<int>(handle_), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::uint64_t LogFile::Position() {
    if (!IsOpen()) return 0;
    const off_t position = ::lseek(static_cast<int>(handle_), 0, SEEK_CUR);
    // An unknown position must never become a truncation to the start.
    return position < 0 ? UINT64_MAX : static_cast<std::uint64_t>(position);
}

void LogFile::TruncateTo(std::uint64_t position) {
    static_assert(sizeof(off_t) == 8, "log positions beyond 4 GiB need a 64-bit off_t");
    if (!IsOpen() || position > static_cast<std::uint64_t>(INT64_MAX)) return;
    const int fd = static_cast<int>(handle_);
    [[maybe_unused]] const int truncated = ::ftruncate(fd, static_cast<off_t>(position));
    ::lseek(fd, static_cast<off_t>(position), SEEK_SET);
}

void LogFile::Close() {
    if (!IsOpen()) return;
    ::close(static_cast<int>(handle_));  // also drops the lock
    handle_ = kNoHandle;
}

}  // namespace vellantorium
