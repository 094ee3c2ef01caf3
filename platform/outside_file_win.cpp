/*
 * Opens, reads and replaces disk files through Win32 handles, taking UTF-8 paths and turning
 * system error codes into FileProblem. Input is opened and checked by OpenDiskFile and read in
 * bounded pieces. Output goes to a temporary beside the target: Create probes the target first,
 * WriteOut fills the temporary, and Commit flushes, closes and moves it over the target. A failed
 * Commit deletes the temporary, and Discard does so when there was no Commit. Handles are kept as
 * integers, with -1 for none.
 */
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <random>
#include <string>

#include "outside_file.h"

namespace vellantorium {

namespace {

// The first call only measures and the second converts. The length is passed explicitly because a
// string_view need not end in a null.
std::wstring Widen(std::string_view utf8) {
    if (utf8.empty()) return std::wstring();
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

FileProblem ProblemOf(DWORD error) {
    switch (error) {
        case ERROR_SUCCESS:
            return FileProblem::None;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return FileProblem::Missing;
        // A sharing or lock violation means another process holds the file, which the caller sees
        // as denied access.
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return FileProblem::AccessDenied;
        case ERROR_DIRECTORY:
        case ERROR_BAD_FILE_TYPE:
            return FileProblem::NotAFile;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return FileProblem::DiskFull;
        case ERROR_WRITE_PROTECT:
            return FileProblem::ReadOnlyDisk;
        default:
            return FileProblem::Other;
    }
}

void Tell(FileProblem* problem, FileProblem value) {
    if (problem != nullptr) *problem = value;
}

// Lets others go on reading, writing, renaming or deleting a file while it is open here.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Only a file on a disk: a device or a pipe in its place is refused. A pipe
// with no free instance fails at once instead of waiting.
HANDLE OpenDiskFile(const std::wstring& path, DWORD access) {
    const HANDLE file =
        ::CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return file;
    BY_HANDLE_FILE_INFORMATION info{};
    // The checks run on the open handle, so the file cannot be swapped between check and use.
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ::CloseHandle(file);
        ::SetLastError(ERROR_BAD_FILE_TYPE);
        // The error was set after CloseHandle, which could have overwritten it. Callers read it
        // with GetLastError, and ProblemOf makes it NotAFile.
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// The volume serial number and the 64-bit file index together name a file. The index comes in two
// halves: high 1 and low 5 give 4294967301.
FileIdentity IdentityOfInfo(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | static_cast<std::uint64_t>(info.nFileIndexLow)};
}

// Returns an open handle and leaves its name in path. On failure the last error holds the reason,
// so callers must read it before any other system call.
HANDLE CreateBeside(const std::wstring& target, std::wstring& path) {
    thread_local std::minstd_rand next{std::random_device{}()};
    // Windows accepts both slashes, so the last of either kind ends the folder. "out\a.txt"
    // becomes something like "out\.a.txt.tmp.1234.0012abcd".
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
    const std::wstring name = slash == std::wstring::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t suffix[48];
        std::swprintf(suffix, 48, L".tmp.%lu.%08lx", static_cast<unsigned long>(::GetCurrentProcessId()),
                      static_cast<unsigned long>(next()));
        path = folder + L"." + name + suffix;
        // CREATE_NEW fails if the name exists, so an existing file is never overwritten. Share
        // mode 0 keeps others from opening the temporary while it is being written.
        const HANDLE file =
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a name clash leads to another attempt, at most 100 in all.
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

std::optional<FileIdentity> IdentityOf(std::string_view path) {
    // Access 0 asks for attributes only, so a file that may not be read can still be identified.
    // The backup flag is what allows a directory to be opened.
    const HANDLE file =
        ::CreateFileW(Widen(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(file, &info) != 0;
    ::CloseHandle(file);
    if (!known) return std::nullopt;
    return IdentityOfInfo(info);
}

std::unique_ptr<InputFile> InputFile::Open(std::string_view path, FileProblem* problem) {
    const HANDLE handle = OpenDiskFile(Widen(path), GENERIC_READ);
    if (handle == INVALID_HANDLE_VALUE) {
        Tell(problem, ProblemOf(::GetLastError()));
        return nullptr;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    ::GetFileInformationByHandle(handle, &info);
    std::unique_ptr<InputFile> file(new InputFile);
    // INVALID_HANDLE_VALUE is -1 as an integer, which is why the other methods test handle_
    // against -1.
    file->handle_ = reinterpret_cast<std::intptr_t>(handle);
    file->sizeAtOpen_ = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    file->identity_ = IdentityOfInfo(info);
    Tell(problem, FileProblem::None);
    return file;
}

InputFile::~InputFile() {
    // Both go before the handle is closed; left to the automatic destruction of members, they
    // would go after it.
    stream_.reset();
    buffer_.reset();
    if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

// Returns fewer bytes than asked only at the end of the file or on a failure, which readFailed_
// records. Once set, it makes later calls return 0.
std::size_t InputFile::Read(void* buffer, std::size_t size) {
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t got = 0;
    while (got < size && !readFailed_) {
        // ReadFile takes a 32-bit count, so a larger size must not be cast directly. Pieces of 1
        // MiB split 2500000 bytes into 1048576, 1048576 and 402848.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - got, 1u << 20));
        DWORD n = 0;
        if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), out + got, want, &n, nullptr)) readFailed_ = true;
        // A successful read of no bytes is the end of the file.
        if (n == 0) break;
        got += n;
    }
    return got;
}

std::unique_ptr<OutputFile> OutputFile::Create(std::string_view path, const OutputGuard& guard, FileProblem* problem) {
    if (guard.Refuses(path)) {
        Tell(problem, FileProblem::InputOfTheRun);
        return nullptr;
    }
    const std::wstring target = Widen(path);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    // With no attributes to be had, the target is taken as absent. If its folder is missing too,
    // CreateBeside fails and that error is reported.
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            Tell(problem, FileProblem::AccessDenied);
            return nullptr;
        }
        // Opened only to learn whether it is a disk file that may be written. OPEN_EXISTING leaves
        // its content alone, and the handle is closed before the temporary is made.
        const HANDLE existing = OpenDiskFile(target, GENERIC_WRITE);
        if (existing == INVALID_HANDLE_VALUE) {
            Tell(problem, ProblemOf(::GetLastError()));
            return nullptr;
        }
        ::CloseHandle(existing);
    }
    std::wstring temporary;
    const HANDLE handle = CreateBeside(target, temporary);
    if (handle == INVALID_HANDLE_VALUE) {
        Tell(problem, ProblemOf(::GetLastError()));
        return nullptr;
    }
    std::unique_ptr<OutputFile> file(new OutputFile);
    file->handle_ = reinterpret_cast<std::intptr_t>(handle);
    // The reverse of Widen, again measuring first. The names are stored as UTF-8, and Commit and
    // Discard widen them for each system call.
    const auto narrow = [](const std::wstring& wide) {
        const int length =
            ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<std::size_t>(length), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr,
                              nullptr);
        return text;
    };
    file->target_ = std::string(path);
    file->temporary_ = narrow(temporary);
    Tell(problem, FileProblem::None);
    return file;
}

bool OutputFile::WriteOut(const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 20));
        DWORD n = 0;
        // Taking no bytes counts as a failure even when the call succeeds, or the loop would never
        // end.
        if (!::WriteFile(reinterpret_cast<HANDLE>(handle_), data + done, want, &n, nullptr) || n == 0) {
            problem_ =
                n == 0 && ::GetLastError() == ERROR_SUCCESS ? FileProblem::DiskFull : ProblemOf(::GetLastError());
            // A failed write must leave a problem behind, even when the system gave no error code.
            if (problem_ == FileProblem::None) problem_ = FileProblem::Other;
            return false;
        }
        done += n;
    }
    return true;
}

FileProblem OutputFile::Commit() {
    // Nothing is left to commit after a first Commit or a Discard, so the answer is the recorded
    // problem or Other, never None.
    if (committed_ || handle_ == -1) return problem_ == FileProblem::None ? FileProblem::Other : problem_;
    Flush();
    const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
    // From here the local handle is the only one, so Discard will not close it again.
    handle_ = -1;
    // The content is forced to disk before the move gives it the target's name.
    if (!Failed() && !::FlushFileBuffers(handle)) problem_ = ProblemOf(::GetLastError());
    // The close has to come before the move: the handle was opened without sharing, and Windows
    // would refuse to rename the file under it. It is closed even after a failure.
    if (!::CloseHandle(handle) && !Failed()) problem_ = ProblemOf(::GetLastError());
    // The move replaces an existing target, and the write-through flag makes the call wait until
    // the move is on the disk.
    if (!Failed() && !::MoveFileExW(Widen(temporary_).c_str(), Widen(target_).c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        problem_ = ProblemOf(::GetLastError());
    }
    if (Failed()) {
        if (problem_ == FileProblem::None) problem_ = FileProblem::Other;
        ::DeleteFileW(Widen(temporary_).c_str());
        // Keeps Discard from deleting by this name a second time.
        temporary_.clear();
        return problem_;
    }
    committed_ = true;
    return FileProblem::None;
}

void OutputFile::Discard() {
    if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
    // Reached with a name only if Commit did not run to its end; after a commit the file lives
    // under the target's name.
    if (!committed_ && !temporary_.empty()) ::DeleteFileW(Widen(temporary_).c_str());
}

OutputFile::~OutputFile() {
    Discard();
}

}  // namespace vellantorium
