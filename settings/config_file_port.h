#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace vellantorium {

// An open file; closed when destroyed.
class ConfigReadStream {
public:
    virtual ~ConfigReadStream() = default;
    // Fewer bytes than asked only at the end of the file or on an error.
    virtual std::size_t Read(void* buffer, std::size_t size) = 0;
};

// The configuration files of the working directory.
class ConfigFilePort {
public:
    virtual ~ConfigFilePort() = default;
    // Null when the file cannot be opened.
    virtual std::unique_ptr<ConfigReadStream> OpenForReading(std::string_view name) = 0;
    // All or nothing: on failure the file keeps its former content.
    virtual bool ReplaceAtomically(std::string_view name, std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace vellantorium
