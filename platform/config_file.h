#pragma once

#include <string>

#include "config_file_port.h"

namespace vellantorium {

// The configuration files of one directory, the working directory unless
// told otherwise. A replacement goes to a temporary file beside the target
// and is renamed over it once written and flushed.
class ConfigFileDirectory final : public ConfigFilePort {
public:
    explicit ConfigFileDirectory(std::string directory = ".");

    std::unique_ptr<ConfigReadStream> OpenForReading(std::string_view name) override;
    bool ReplaceAtomically(std::string_view name, std::span<const std::uint8_t> bytes) override;

private:
    std::string directory_;
};

}  // namespace vellantorium
