/*
 * Opens, reads and replaces regular files through POSIX descriptors, turning errno values into
 * FileProblem. Input goes through OpenRegular, which checks the open descriptor rather than the
 * name, and then through Read. For output, Create probes the target and opens a temporary in the
 * same folder, WriteOut fills that, and Commit syncs, closes and renames it over the target. Until
 * that rename the target keeps its old content, and Discard removes a temporary that was not
 * committed.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "outside_file.h"
#include "regular_file_posix.h"

namespace vellantorium {

namespace {

FileProblem ProblemOf(int error) {
    switch (error) {
        case 0:
            return FileProblem::None;
        case ENOENT:
        case ENOTDIR:
            return FileProblem::Missing;
        case EACCES:
        case EPERM:
        case ETXTBSY:
            return FileProblem::AccessDenied;
        // ENXIO is what a non-blocking open for writing gives on a pipe that has no reader, so
        // OpenRegular reports such a pipe here.
        case EISDIR:
        case ENXIO:
        case ENODEV:
            return FileProblem::NotAFile;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileProblem::DiskFull;
        case EROFS:
            return FileProblem::ReadOnlyDisk;
        default:
            return FileProblem::Other;
    }
}

// Callers may pass null when they do not care about the reason.
void Tell(FileProblem* problem, FileProblem value) {
    if (problem != nullptr) *problem = value;
}

// Device and inode together name a file, so two hard links to it compare as one.
FileIdentity IdentityOfInfo(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// A new file with a name nobody else holds, beside the target.
int CreateBeside(const std::string& target, std::string& path) {
    // One generator per thread, so concurrent calls need no lock. Uniqueness comes from O_EXCL
    // below; the random part only makes clashes rare.
    thread_local std::minstd_rand next{std::random_device{}()};
    const std::size_t slash = target.rfind('/');
    // The folder keeps its slash and the temporary stays in it, because rename cannot cross file
    // systems. For "out/a.txt" and process 1234 the path is like "out/.a.txt.tmp.1234.0012abcd".
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".tmp.%ld.%08lx", static_cast<long>(::getpid()),
                      static_cast<unsigned long>(next()));
        path = folder + "." + name + suffix;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        // Only a name clash is worth another number. Any other failure goes back at once with
        // errno intact for the caller.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Makes a rename in the folder durable. It is best effort: the new content is already in place, so
// a failure is not reported.
void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "a.txt" gives ".", "/a.txt" gives "/" and "/d/a.txt" gives "/d".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Returns a blocking descriptor and fills info from it, or returns -1 with the reason in error.
// Callers take size, identity and mode from info, so these belong to the file actually opened,
// even if the name is replaced meanwhile.
int OpenRegular(const std::string& path, int flags, struct stat& info, int& error) {
    // O_NONBLOCK keeps a pipe from stalling the open; it is cleared again once the file is known
    // to be regular. O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        // A fixed code, since close may have changed errno; ProblemOf turns it into NotAFile.
        error = EISDIR;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    error = 0;
    return fd;
}

// stat follows links, so a link and the file it leads to give the same identity. Nothing is
// opened, so read permission on the file is not needed.
std::optional<FileIdentity> IdentityOf(std::string_view path) {
    struct stat info {};
    if (::stat(std::string(path).c_str(), &info) != 0) return std::nullopt;
    return IdentityOfInfo(info);
}

std::unique_ptr<InputFile> InputFile::Open(std::string_view path, FileProblem* problem) {
    struct stat info {};
    int error = 0;
    const int fd = OpenRegular(std::string(path), O_RDONLY, info, error);
    Tell(problem, ProblemOf(error));
    if (fd < 0) return nullptr;
    std::unique_ptr<InputFile> file(new InputFile);
    file->handle_ = fd;
    file->sizeAtOpen_ = static_cast<std::uint64_t>(info.st_size);
    file->identity_ = IdentityOfInfo(info);
    return file;
}

InputFile::~InputFile() {
    // Members are otherwise destroyed after this body, when the descriptor would already be
    // closed.
    stream_.reset();
    buffer_.reset();
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

// Fills the whole buffer unless the file ends or a read fails, so a short count means one of the
// two and readFailed_ tells which. The failure sticks: later calls return 0.
std::size_t InputFile::Read(void* buffer, std::size_t size) {
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t got = 0;
    while (got < size && !readFailed_) {
        const ssize_t n = ::read(static_cast<int>(handle_), out + got, size - got);
        // A signal came before any byte was read; the same read is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readFailed_ = true;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

std::unique_ptr<OutputFile> OutputFile::Create(std::string_view path, const OutputGuard& guard, FileProblem* problem) {
    std::string target(path);
    // A link stays a link: the file it leads to gets the new content.
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* real = ::realpath(target.c_str(), nullptr);
        // A link that leads nowhere ends here, with ENOENT reported as Missing.
        if (real == nullptr) {
            Tell(problem, ProblemOf(errno));
            return nullptr;
        }
        target = real;
        std::free(real);
    }
    // Both names are asked, as the given one may be a link to a file the guard protects.
    if (guard.Refuses(path) || guard.Refuses(target)) {
        Tell(problem, FileProblem::InputOfTheRun);
        return nullptr;
    }
    // The file there now must be a regular one that may be written; its mode
    // carries over.
    struct stat former {};
    int error = 0;
    // There is no O_TRUNC, so this probe leaves the content alone. The rename needs only rights on
    // the folder and would replace a write-protected file without complaint.
    const int existing = OpenRegular(target, O_WRONLY, former, error);
    if (existing >= 0) {
        ::close(existing);
    } else if (error != ENOENT) {
        Tell(problem, ProblemOf(error));
        return nullptr;
    }
    std::unique_ptr<OutputFile> file(new OutputFile);
    const int fd = CreateBeside(target, file->temporary_);
    if (fd < 0) {
        Tell(problem, ProblemOf(errno));
        return nullptr;
    }
    // The mode passed to open is cut by the umask, but fchmod is not: a former 0640 is restored
    // exactly. Failing to set it does not stop the output.
    if (existing >= 0) [[maybe_unused]]
        const int mode = ::fchmod(fd, former.st_mode & 07777);
    file->handle_ = fd;
    file->target_ = std::move(target);
    Tell(problem, FileProblem::None);
    return file;
}

// A write may take only part of the data, so the loop goes on from done until all is written.
bool OutputFile::WriteOut(const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(static_cast<int>(handle_), data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing sets no errno; it counts as a full disk, which also keeps
            // the loop from spinning.
            problem_ = ProblemOf(n == 0 ? ENOSPC : errno);
            if (problem_ == FileProblem::None) problem_ = FileProblem::Other;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

FileProblem OutputFile::Commit() {
    // A second call, or one after Discard, never reports success: without a recorded problem it
    // returns Other.
    if (committed_ || handle_ < 0) return problem_ == FileProblem::None ? FileProblem::Other : problem_;
    Flush();
    const int fd = static_cast<int>(handle_);
    // Cleared before the close, so that Discard cannot close the same number again after it may
    // have been reused.
    handle_ = -1;
    // The data must reach the disk before the rename, or a crash could leave the target name on
    // incomplete content. Each later step runs only if the earlier ones succeeded, except the
    // close.
    if (!Failed() && ::fsync(fd) != 0) problem_ = ProblemOf(errno);
    if (::close(fd) != 0 && !Failed()) problem_ = ProblemOf(errno);
    if (!Failed() && ::rename(temporary_.c_str(), target_.c_str()) != 0) problem_ = ProblemOf(errno);
    if (Failed()) {
        if (problem_ == FileProblem::None) problem_ = FileProblem::Other;
        ::unlink(temporary_.c_str());
        // An empty name tells Discard that nothing is left to remove.
        temporary_.clear();
        return problem_;
    }
    committed_ = true;
    SyncFolderOf(target_);
    return FileProblem::None;
}

void OutputFile::Discard() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    handle_ = -1;
    // After a commit the temporary name no longer belongs to this object, so it is left alone.
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

OutputFile::~OutputFile() {
    Discard();
}

}  // namespace vellantorium
