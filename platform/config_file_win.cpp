#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <string>

#include "config_file.h"

namespace vellantorium {

namespace {

std::wstring Widen(const std::string& utf8) {
    if (utf8.empty()) return std::wstring();
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

class WinReadStream final : public ConfigReadStream {
public:
    explicit WinReadStream(HANDLE file) : file_(file) {}
    ~WinReadStream() override { ::CloseHandle(file_); }
    WinReadStream(const WinReadStream&) = delete;
    WinReadStream& operator=(const WinReadStream&) = delete;

    std::size_t Read(void* buffer, std::size_t size) override {
        auto* out = static_cast<unsigned char*>(buffer);
        std::size_t got = 0;
        while (got < size) {
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - got, 1u << 20));
            DWORD n = 0;
            if (!::ReadFile(file_, out + got, want, &n, nullptr) || n == 0) break;
            got += n;
        }
        return got;
    }

private:
    HANDLE file_;
};

bool WriteAll(HANDLE file, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD n = 0;
        if (!::WriteFile(file, bytes.data() + done, want, &n, nullptr) || n == 0) return false;
        done += n;
    }
    return true;
}

}  // namespace

ConfigFileDirectory::ConfigFileDirectory(std::string directory) : directory_(std::move(directory)) {}

std::unique_ptr<ConfigReadStream> ConfigFileDirectory::OpenForReading(std::string_view name) {
    const std::wstring path = Widen(directory_ + "\\" + std::string(name));
    // Others may read and write meanwhile, as with a file opened "rb"; a save
    // may rename over it.
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<WinReadStream>(file);
}

bool ConfigFileDirectory::ReplaceAtomically(std::string_view name, std::span<const std::uint8_t> bytes) {
    const std::wstring directory = Widen(directory_);
    const std::wstring target = Widen(directory_ + "\\" + std::string(name));
    wchar_t temporary[MAX_PATH + 1] = {};
    // Creates an empty file with a unique name in the target's directory.
    if (::GetTempFileNameW(directory.c_str(), L"vtc", 0, temporary) == 0) return false;

    const HANDLE file =
        ::CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ::DeleteFileW(temporary);
        return false;
    }
    bool ok = WriteAll(file, bytes) && ::FlushFileBuffers(file) != 0;
    ok = ::CloseHandle(file) != 0 && ok;
    ok = ok && ::MoveFileExW(temporary, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) {
        ::DeleteFileW(temporary);
        return false;
    }
    return true;
}

}  // namespace vellantorium
