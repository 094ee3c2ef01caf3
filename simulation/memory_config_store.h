#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config_file_port.h"

namespace vellantorium {

// Configuration files held in memory: a risk run reads a folder's files once
// and loads every session's settings from those bytes; what a session saves
// stays with that session.
class MemoryConfigStore final : public ConfigFilePort {
public:
    using Files = std::map<std::string, std::vector<std::uint8_t>, std::less<>>;

    explicit MemoryConfigStore(Files files) : files_(std::move(files)) {}

    std::unique_ptr<ConfigReadStream> OpenForReading(std::string_view name) override;
    SaveResult ReplaceAtomically(std::string_view name, std::span<const std::uint8_t> bytes) override;

private:
    Files files_;
};

}  // namespace vellantorium
