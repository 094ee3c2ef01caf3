#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace vellantorium {

// An open file; closed when destroyed.
class ConfigReadStream {
public:
    virtual ~ConfigReadStream() = default;
    // Fewer bytes than asked only at the end of the file or on an error.
    virtual std::size_t Read(void* buffer, std::size_t size) = 0;
};

// Why a file could not be replaced, in terms the player can act on.
enum class SaveFailure {
    None,
    AccessDenied,  // no permission, or a read-only file
    NotAFile,      // a folder, a pipe or a device in the file's place
    DiskFull,
    ReadOnlyDisk,
    NoFolder,
    Other,  // systemError says which
};

struct SaveResult {
    SaveFailure failure = SaveFailure::None;
    int systemError = 0;  // the system's own code, 0 when none applies

    explicit operator bool() const { return failure == SaveFailure::None; }
};

// The configuration files of the working directory.
class ConfigFilePort {
public:
    virtual ~ConfigFilePort() = default;
    // Null when the file cannot be opened.
    virtual std::unique_ptr<ConfigReadStream> OpenForReading(std::string_view name) = 0;
    // All or nothing: on failure the file keeps its former content.
    virtual SaveResult ReplaceAtomically(std::string_view name, std::span<const std::uint8_t> bytes) = 0;
};

// A small text file of key=value lines, read up to its bound: of a bigger
// file only the whole lines before the bound, since a line cut there would
// read as another value. Empty when the file cannot be opened.
std::string ReadWholeLines(ConfigFilePort& files, std::string_view name, std::size_t bound);

}  // namespace vellantorium
