#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellantorium {

// Every file that comes from or goes to the player (settings, limits, log,
// spins, scripts, sweeps, shards, CSV, pictures) is opened here and nowhere
// else. Paths are UTF-8 on every system.

// Why a file could not be used, in terms a message can give.
enum class FileProblem {
    None,
    Missing,       // no such file, or no such folder on the way
    AccessDenied,  // no permission, or a read-only file
    NotAFile,      // a folder, a pipe or a device in the file's place
    DiskFull,
    ReadOnlyDisk,
    InputOfTheRun,  // an output that is one of the run's inputs or the program's own files
    Other,
};

// Which file a path leads to, links followed: the device and the file's
// number on it (the volume serial and file index on Windows). Two names of one
// file have one identity.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file a path names now; none when there is none.
std::optional<FileIdentity> IdentityOf(std::string_view path);

// A regular file open for reading. The open never waits (a pipe or a device
// under the file's name cannot hang the program) and the type is checked on
// the open file itself, so nothing can be swapped in between.
class InputFile {
public:
    static std::unique_ptr<InputFile> Open(std::string_view path, FileProblem* problem = nullptr);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Fewer bytes than asked only at the end of the file or on a read error.
    std::size_t Read(void* buffer, std::size_t size);
    bool ReadFailed() const { return readFailed_; }
    // The size when it was opened: a file that grows while it is read (the
    // run's own log) can be read up to there.
    std::uint64_t SizeAtOpen() const { return sizeAtOpen_; }
    FileIdentity Identity() const { return identity_; }
    // The file as a stream, for readers that take one.
    std::istream& Stream();

private:
    InputFile() = default;

    std::intptr_t handle_ = -1;
    std::uint64_t sizeAtOpen_ = 0;
    FileIdentity identity_;
    bool readFailed_ = false;
    std::unique_ptr<std::streambuf> buffer_;
    std::unique_ptr<std::istream> stream_;
};

// At most limit bytes of a regular file, for files read whole; false, with
// the problem, when it cannot be opened or read or holds more than limit.
bool ReadWholeFile(std::string_view path, std::size_t limit, std::string& bytes, FileProblem* problem = nullptr);

// Files an output must never replace: the run's inputs and the program's own
// files. Compared by identity, so another name or a link of the same file is
// caught too; a file that does not exist yet is compared by folder and name.
class OutputGuard {
public:
    // The program's own files in a folder: the log, both settings layouts,
    // the limits file.
    static constexpr std::string_view kOwnFiles[] = {"log.txt", "vellantoriumv2.cfg", "vellantorium.config1",
                                                     "vellantorium-limits.ini"};

    void AddInput(std::string_view path);
    void AddOwnFiles(std::string_view folder);
    bool Refuses(std::string_view output) const;

private:
    struct Entry {
        std::optional<FileIdentity> file;
        std::optional<FileIdentity> folder;  // of a file not there yet
        std::string name;
    };
    std::vector<Entry> entries_;
};

// A file written whole or not at all: the bytes go to a new file in the same
// folder, which replaces the target on Commit. A kill, a full disk or an
// error leaves the former file (or none) under the final name, never a cut
// one. Only a regular file (or a new one) may be the target; a link keeps
// pointing at its target, which gets the new content.
class OutputFile {
public:
    static std::unique_ptr<OutputFile> Create(std::string_view path, const OutputGuard& guard,
                                              FileProblem* problem = nullptr);
    // Without commit the new file is dropped.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Buffered; a failure is remembered and reported by Commit.
    void Write(std::string_view bytes);
    bool Failed() const { return problem_ != FileProblem::None; }
    // Writes out, flushes to the disk and renames over the target.
    FileProblem Commit();

private:
    OutputFile() = default;
    void Flush();
    bool WriteOut(const char* data, std::size_t size);
    void Discard();

    std::intptr_t handle_ = -1;
    std::string target_;
    std::string temporary_;
    std::string pending_;
    FileProblem problem_ = FileProblem::None;
    bool committed_ = false;
};

// The whole of bytes to path, through an OutputFile.
FileProblem WriteWholeFile(std::string_view path, std::string_view bytes, const OutputGuard& guard);

}  // namespace vellantorium
