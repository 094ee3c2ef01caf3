#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "config_file.h"

namespace vellantorium {

namespace {

class PosixReadStream final : public ConfigReadStream {
public:
    explicit PosixReadStream(int fd) : fd_(fd) {}
    ~PosixReadStream() override { ::close(fd_); }
    PosixReadStream(const PosixReadStream&) = delete;
    PosixReadStream& operator=(const PosixReadStream&) = delete;

    std::size_t Read(void* buffer, std::size_t size) override {
        auto* out = static_cast<unsigned char*>(buffer);
        std::size_t got = 0;
        while (got < size) {
            const ssize_t n = ::read(fd_, out + got, size - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        return got;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A new file with a name nobody else holds; the umask applies as for any
// newly created file.
int CreateUniqueFile(const std::string& stem, std::string& path) {
    // One per thread: sessions on several threads may save at once.
    thread_local std::minstd_rand next{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%ld.%08lx", static_cast<long>(::getpid()),
                      static_cast<unsigned long>(next()));
        path = stem + suffix;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

ConfigFileDirectory::ConfigFileDirectory(std::string directory) : directory_(std::move(directory)) {}

std::unique_ptr<ConfigReadStream> ConfigFileDirectory::OpenForReading(std::string_view name) {
    const std::string path = directory_ + "/" + std::string(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixReadStream>(fd);
}

bool ConfigFileDirectory::ReplaceAtomically(std::string_view name, std::span<const std::uint8_t> bytes) {
    const std::string target = directory_ + "/" + std::string(name);
    std::string temporary;
    const int fd = CreateUniqueFile(directory_ + "/." + std::string(name) + ".tmp", temporary);
    if (fd < 0) return false;

    // A file being replaced keeps its permissions, as when it is rewritten in place.
    struct stat former {};
    bool ok = ::stat(target.c_str(), &former) != 0 || ::fchmod(fd, former.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncDirectory(directory_);
    return true;
}

}  // namespace vellantorium
