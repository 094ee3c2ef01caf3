#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "log_file_port.h"

namespace vellantorium::testing {

// An in-memory log file that remembers every write call; writes while closed
// are remembered and dropped, as the real file drops them.
class MemoryLogFile final : public LogFilePort {
public:
    bool Open() override {
        if (refuseOpen) return false;
        open = true;
        position = content.size();
        return true;
    }
    void Write(std::string_view bytes) override {
        writes.emplace_back(bytes);
        if (!open) return;
        content.replace(position, bytes.size(), bytes);
        position += bytes.size();
    }
    std::uint64_t Position() override { return position; }
    void TruncateTo(std::uint64_t at) override {
        content.resize(at);
        position = at;
    }
    void Close() override {
        open = false;
        ++closes;
    }

    bool refuseOpen = false;
    bool open = false;
    int closes = 0;
    std::string content;
    std::uint64_t position = 0;
    std::vector<std::string> writes;
};

}  // namespace vellantorium::testing
