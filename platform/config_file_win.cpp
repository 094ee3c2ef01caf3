#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <random>
#include <string>

#include "config_file.h"
#include "outside_file.h"

namespace vellantorium {

namespace {

std::wstring Widen(const std::string& utf8) {
    if (utf8.empty()) return std::wstring();
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

// Closes its handle when it goes.
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    void Reset(HANDLE handle) {
        Close();
        handle_ = handle;
    }
    bool Close() {
        if (!valid()) return true;
        const bool closed = ::CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

// A settings file read through the one door for outside files.
class OutsideReadStream final : public ConfigReadStream {
public:
    explicit OutsideReadStream(std::unique_ptr<InputFile> file) : file_(std::move(file)) {}

    std::size_t Read(void* buffer, std::size_t size) override { return file_->Read(buffer, size); }

private:
    std::unique_ptr<InputFile> file_;
};

SaveResult Failure(DWORD error) {
    const int code = static_cast<int>(error);
    switch (error) {
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return {SaveFailure::AccessDenied, code};
        case ERROR_DIRECTORY:
        case ERROR_BAD_FILE_TYPE:
            return {SaveFailure::NotAFile, code};
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return {SaveFailure::DiskFull, code};
        case ERROR_WRITE_PROTECT:
            return {SaveFailure::ReadOnlyDisk, code};
        case ERROR_PATH_NOT_FOUND:
        case ERROR_FILE_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return {SaveFailure::NoFolder, code};
        default:
            return {SaveFailure::Other, code};
    }
}

SaveResult LastFailure() {
    return Failure(::GetLastError());
}

bool WriteAll(HANDLE file, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD n = 0;
        if (!::WriteFile(file, bytes.data() + done, want, &n, nullptr)) return false;
        if (n == 0) {
            ::SetLastError(ERROR_DISK_FULL);
            return false;
        }
        done += n;
    }
    return true;
}

// Only a file on a disk: a device or a pipe in its place is a file that
// cannot be opened.
HANDLE OpenDiskFile(const std::wstring& path, DWORD access, DWORD creation) {
    const HANDLE file = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return file;
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        ::SetLastError(ERROR_BAD_FILE_TYPE);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

constexpr wchar_t kTemporaryMark[] = L".tmp.";

// A new file named after this process, so that a later save can tell whether
// its writer is still alive.
HANDLE CreateUniqueFile(const std::wstring& stem, std::wstring& path) {
    static std::minstd_rand next{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t suffix[40];
        std::swprintf(suffix, 40, L"%lu.%08lx", static_cast<unsigned long>(::GetCurrentProcessId()),
                      static_cast<unsigned long>(next()));
        path = stem + suffix;
        const HANDLE file =
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

// The writer's process id in a name CreateUniqueFile made, or 0.
DWORD WriterOf(const std::wstring& name, const std::wstring& prefix) {
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::wstring rest = name.substr(prefix.size());
    wchar_t* end = nullptr;
    const unsigned long pid = std::wcstoul(rest.c_str(), &end, 10);
    if (end == rest.c_str() || pid == 0 || *end != L'.') return 0;
    const std::wstring tail(end + 1);
    if (tail.size() != 8 || tail.find_first_not_of(L"0123456789abcdef") != std::wstring::npos) return 0;
    return static_cast<DWORD>(pid);
}

bool ProcessIsGone(DWORD pid) {
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

// Temporary files of saves that were killed before their rename; a file of a
// process that still runs may be a save in progress and stays.
void RemoveStaleTemporaries(const std::wstring& folder, const std::wstring& name) {
    const std::wstring prefix = L"." + name + kTemporaryMark;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((folder + L"\\" + prefix + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        const DWORD writer = WriterOf(found.cFileName, prefix);
        if (writer == 0 || writer == ::GetCurrentProcessId() || !ProcessIsGone(writer)) continue;
        ::DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// The old way, for a file whose folder takes no new file: not crash-safe,
// but the player's file is writable and the save is not lost.
SaveResult RewriteInPlace(HANDLE file, std::span<const std::uint8_t> bytes) {
    LARGE_INTEGER start{};
    if (!::SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return LastFailure();
    if (!WriteAll(file, bytes)) return LastFailure();
    if (!::SetEndOfFile(file) || !::FlushFileBuffers(file)) return LastFailure();
    return {};
}

// The final path of a link, without the "\\?\" that the system puts before it.
std::wstring FinalPath(const std::wstring& link) {
    const Handle file(::CreateFileW(link.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) return {};
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(file.get(), path.data(), static_cast<DWORD>(path.size()), 0);
    if (length >= path.size()) {
        path.resize(length + 1);
        length = ::GetFinalPathNameByHandleW(file.get(), path.data(), static_cast<DWORD>(path.size()), 0);
    }
    if (length == 0 || length >= path.size()) return {};
    path.resize(length);
    return path;
}

std::pair<std::wstring, std::wstring> SplitPath(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return {L".", path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

ConfigFileDirectory::ConfigFileDirectory(std::string directory) : directory_(std::move(directory)) {}

std::unique_ptr<ConfigReadStream> ConfigFileDirectory::OpenForReading(std::string_view name) {
    // Others may read and write meanwhile, as with a file opened "rb"; a save
    // may rename over it.
    std::unique_ptr<InputFile> file = InputFile::Open(directory_ + "\\" + std::string(name));
    if (!file) return nullptr;
    return std::make_unique<OutsideReadStream>(std::move(file));
}

SaveResult ConfigFileDirectory::ReplaceAtomically(std::string_view name, std::span<const std::uint8_t> bytes) {
    std::wstring target = Widen(directory_ + "\\" + std::string(name));
    // A link stays a link: its target gets the new settings, through a
    // temporary file beside the target.
    const DWORD linkAttributes = ::GetFileAttributesW(target.c_str());
    if (linkAttributes != INVALID_FILE_ATTRIBUTES && (linkAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        const std::wstring final = FinalPath(target);
        if (!final.empty()) target = final;
    }

    // The player's file as it is: a read-only one is not replaced either.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    Handle existing;
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {SaveFailure::NotAFile, ERROR_DIRECTORY};
        if (attributes & FILE_ATTRIBUTE_READONLY) return {SaveFailure::AccessDenied, ERROR_ACCESS_DENIED};
        existing.Reset(OpenDiskFile(target, GENERIC_WRITE, OPEN_EXISTING));
        if (!existing.valid()) return LastFailure();
    } else if (const DWORD error = ::GetLastError(); error != ERROR_FILE_NOT_FOUND) {
        return Failure(error);
    }

    const auto [folder, base] = SplitPath(target);
    RemoveStaleTemporaries(folder, base);
    std::wstring temporary;
    Handle fresh(CreateUniqueFile(folder + L"\\." + base + kTemporaryMark, temporary));
    if (!fresh.valid()) {
        const DWORD refused = ::GetLastError();
        if (existing.valid() && refused == ERROR_ACCESS_DENIED) return RewriteInPlace(existing.get(), bytes);
        return Failure(refused);
    }
    existing.Close();

    SaveResult result;
    if (!WriteAll(fresh.get(), bytes) || !::FlushFileBuffers(fresh.get())) result = LastFailure();
    if (!fresh.Close() && result) result = LastFailure();
    if (result) {
        // ReplaceFile keeps the replaced file's attributes and security; a new
        // file is simply moved into place.
        const bool moved = attributes != INVALID_FILE_ATTRIBUTES
                               ? ::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                               : ::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        if (!moved) result = LastFailure();
    }
    if (!result) {
        ::DeleteFileW(temporary.c_str());
        return result;
    }
    return {};
}

}  // namespace vellantorium
