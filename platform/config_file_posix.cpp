#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>

#include "config_file.h"
#include "outside_file.h"
#include "regular_file_posix.h"

namespace vellantorium {

namespace {

// Closes its descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// A settings file read through the one door for outside files.
class OutsideReadStream final : public ConfigReadStream {
public:
    explicit OutsideReadStream(std::unique_ptr<InputFile> file) : file_(std::move(file)) {}

    std::size_t Read(void* buffer, std::size_t size) override { return file_->Read(buffer, size); }

private:
    std::unique_ptr<InputFile> file_;
};

SaveResult Failure(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case ETXTBSY:
            return {SaveFailure::AccessDenied, error};
        case EISDIR:
        case ENXIO:
        case ENODEV:
            return {SaveFailure::NotAFile, error};
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return {SaveFailure::DiskFull, error};
        case EROFS:
            return {SaveFailure::ReadOnlyDisk, error};
        case ENOENT:
        case ENOTDIR:
            return {SaveFailure::NoFolder, error};
        default:
            return {SaveFailure::Other, error};
    }
}

SaveResult LastFailure() {
    return Failure(errno);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

constexpr std::string_view kTemporaryMark = ".tmp.";

std::string TemporaryStem(const std::string& folder, const std::string& name) {
    return folder + "/." + name + std::string(kTemporaryMark);
}

// A new file with a name nobody else holds, named after this process so that
// a later save can tell whether its writer is still alive; the umask applies
// as for any newly created file.
int CreateUniqueFile(const std::string& stem, std::string& path) {
    // One per thread: sessions on several threads may save at once.
    thread_local std::minstd_rand next{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%ld.%08lx", static_cast<long>(::getpid()),
                      static_cast<unsigned long>(next()));
        path = stem + suffix;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The writer's process id in a name CreateUniqueFile made, or 0.
pid_t WriterOf(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return 0;
    const std::string rest(name.substr(prefix.size()));
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(rest.c_str(), &end, 10);
    if (errno != 0 || end == rest.c_str() || pid <= 0 || *end != '.') return 0;
    const std::string_view tail(end + 1);
    if (tail.size() != 8 || tail.find_first_not_of("0123456789abcdef") != std::string_view::npos) return 0;
    return static_cast<pid_t>(pid);
}

// Temporary files of saves that were killed before their rename; a file of a
// process that still runs may be a save in progress and stays.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;
    const std::string prefix = "." + name + std::string(kTemporaryMark);
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t writer = WriterOf(entry->d_name, prefix);
        if (writer == 0 || writer == ::getpid()) continue;
        if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
        struct stat info {};
        if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
}

void SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The old way, for a file whose folder takes no new file: not crash-safe,
// but the player's file is writable and the save is not lost.
SaveResult RewriteInPlace(int fd, std::span<const std::uint8_t> bytes) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return LastFailure();
    if (!WriteAll(fd, bytes)) return LastFailure();
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return LastFailure();
    if (::fsync(fd) != 0) return LastFailure();
    return {};
}

std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

ConfigFileDirectory::ConfigFileDirectory(std::string directory) : directory_(std::move(directory)) {}

std::unique_ptr<ConfigReadStream> ConfigFileDirectory::OpenForReading(std::string_view name) {
    std::unique_ptr<InputFile> file = InputFile::Open(directory_ + "/" + std::string(name));
    if (!file) return nullptr;
    return std::make_unique<OutsideReadStream>(std::move(file));
}

SaveResult ConfigFileDirectory::ReplaceAtomically(std::string_view name, std::span<const std::uint8_t> bytes) {
    std::string target = directory_ + "/" + std::string(name);
    // A link stays a link: its target gets the new settings, and the
    // temporary file goes beside the target so that the rename stays in
    // one folder.
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* real = ::realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
        } else if (errno == ENOENT) {
            // A dangling link: the file it names is made through it.
            int error = 0;
            struct stat info {};
            const Descriptor made(OpenRegular(target, O_WRONLY | O_CREAT, info, error));
            if (made.get() < 0) return Failure(error);
            return RewriteInPlace(made.get(), bytes);
        } else {
            return LastFailure();
        }
    }

    // The player's file as it is: one that may not be written is not
    // replaced either.
    int error = 0;
    struct stat former {};
    const Descriptor existing(OpenRegular(target, O_WRONLY, former, error));
    if (existing.get() < 0 && error != ENOENT) return Failure(error);

    const auto [folder, base] = SplitPath(target);
    RemoveStaleTemporaries(folder, base);
    std::string temporary;
    Descriptor fresh(CreateUniqueFile(TemporaryStem(folder, base), temporary));
    if (fresh.get() < 0) {
        const int refused = errno;
        if (existing.get() >= 0 && (refused == EACCES || refused == EPERM)) {
            return RewriteInPlace(existing.get(), bytes);
        }
        return Failure(refused);
    }

    if (existing.get() >= 0) {
        // Owner and group where the process may set them, then the mode (a
        // change of owner clears the set-id bits).
        if (::fchown(fresh.get(), former.st_uid, former.st_gid) != 0) {
            [[maybe_unused]] const int group = ::fchown(fresh.get(), static_cast<uid_t>(-1), former.st_gid);
        }
        [[maybe_unused]] const int mode = ::fchmod(fresh.get(), former.st_mode & 07777);
    }
    SaveResult result;
    if (!WriteAll(fresh.get(), bytes) || ::fsync(fresh.get()) != 0) result = LastFailure();
    if (::close(fresh.release()) != 0 && result) result = LastFailure();
    if (result && ::rename(temporary.c_str(), target.c_str()) != 0) result = LastFailure();
    if (!result) {
        ::unlink(temporary.c_str());
        return result;
    }
    SyncDirectory(folder);
    return {};
}

}  // namespace vellantorium
