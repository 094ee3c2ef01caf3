#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "config_file.h"
#include "config_file_port.h"

namespace vellantorium {

// One settings file chosen by the player, wherever it lies and whatever its
// name, seen as the settings of its folder: a file named as the old layout is
// read as one, any other as the current layout; the limits file beside it is
// the folder's. Never written: a backtest changes nothing.
class SettingsFilePort final : public ConfigFilePort {
public:
    // path: UTF-8.
    explicit SettingsFilePort(const std::string& path);

    std::unique_ptr<ConfigReadStream> OpenForReading(std::string_view name) override;
    SaveResult ReplaceAtomically(std::string_view name, std::span<const std::uint8_t> bytes) override;

private:
    std::unique_ptr<ConfigFileDirectory> folder_;
    std::string fileName_;
    bool oldLayout_ = false;
};

}  // namespace vellantorium
