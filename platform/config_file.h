#pragma once

#include <string>

#include "config_file_port.h"

namespace vellantorium {

// The configuration files of one directory, the working directory unless
// told otherwise; only regular files are read or written. A replacement goes
// to a temporary file beside the target and is renamed over it once written
// and flushed. It honours the file the player has: one that may not be
// written is left alone, a link keeps pointing at its target (which gets the
// new content), the mode, owner and group carry over, and in a folder that
// takes no new file a writable file is rewritten in place.
class ConfigFileDirectory final : public ConfigFilePort {
public:
    explicit ConfigFileDirectory(std::string directory = ".");

    std::unique_ptr<ConfigReadStream> OpenForReading(std::string_view name) override;
    SaveResult ReplaceAtomically(std::string_view name, std::span<const std::uint8_t> bytes) override;

private:
    std::string directory_;
};

}  // namespace vellantorium
