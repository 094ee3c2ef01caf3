#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config_file_port.h"

namespace vellantorium::testing {

// Configuration files held in memory, for tests and fuzzing. It can hand out
// data in small pieces, refuse to replace a file and count what it was asked.
class MemoryConfigFiles final : public ConfigFilePort {
public:
    std::unique_ptr<ConfigReadStream> OpenForReading(std::string_view name) override;
    SaveResult ReplaceAtomically(std::string_view name, std::span<const std::uint8_t> bytes) override;

    std::map<std::string, std::vector<std::uint8_t>, std::less<>> files;
    // The most bytes one Read hands out; 0 for no limit.
    std::size_t readPiece = 0;
    bool failReplace = false;
    int replaceCount = 0;
    // Streams handed out and not yet closed.
    int OpenStreams() const { return *openStreams_; }

private:
    std::shared_ptr<int> openStreams_ = std::make_shared<int>(0);
};

}  // namespace vellantorium::testing
