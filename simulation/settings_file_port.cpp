/*
 * Presents one chosen file to the configuration loader under the standard name of its layout, and
 * passes the limits file through from the same folder.
 */
#include "settings_file_port.h"

#include <filesystem>

#include "configuration.h"
#include "limits_file.h"

namespace vellantorium {

namespace {

std::filesystem::path Utf8Path(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string Utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

SettingsFilePort::SettingsFilePort(const std::string& path) {
    const std::filesystem::path file = Utf8Path(path);
    std::filesystem::path folder = file.parent_path();
    // A bare file name has no parent path; the current folder is meant then.
    if (folder.empty()) folder = ".";
    folder_ = std::make_unique<ConfigFileDirectory>(Utf8Text(folder));
    fileName_ = Utf8Text(file.filename());
    oldLayout_ = fileName_ == kOldConfigurationName;
}

std::unique_ptr<ConfigReadStream> SettingsFilePort::OpenForReading(std::string_view name) {
    // The loader asks by standard name but gets the chosen file, whatever it is called. The other
    // layout's name falls through to null, so only one layout is found.
    if (name == (oldLayout_ ? kOldConfigurationName : kCurrentConfigurationName)) {
        return fileName_.empty() ? nullptr : folder_->OpenForReading(fileName_);
    }
    if (name == kLimitsFileName) return folder_->OpenForReading(name);
    return nullptr;
}

SaveResult SettingsFilePort::ReplaceAtomically(std::string_view, std::span<const std::uint8_t>) {
    return SaveResult{SaveFailure::AccessDenied, 0};
}

}  // namespace vellantorium
