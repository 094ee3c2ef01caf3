#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "log_file_port.h"

namespace vellantorium {

// "log.txt" in the given directory (the working directory by default), held
// for writing by one process at a time; other processes may still read it.
class LogFile final : public LogFilePort {
public:
    explicit LogFile(std::filesystem::path directory = ".");
    ~LogFile() override;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool Open() override;
    void Write(std::string_view bytes) override;
    std::uint64_t Position() override;
    void TruncateTo(std::uint64_t position) override;
    void Close() override;

    bool IsOpen() const { return handle_ != kNoHandle; }
    std::filesystem::path Path() const { return directory_ / "log.txt"; }

private:
    // A descriptor on POSIX, a HANDLE on Windows; -1 is "none" on both.
    static constexpr std::intptr_t kNoHandle = -1;

    std::filesystem::path directory_;
    std::intptr_t handle_ = kNoHandle;
};

}  // namespace vellantorium
