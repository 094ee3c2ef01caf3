#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "config_file_port.h"
#include "question_port.h"
#include "settings_model.h"

namespace vellantorium {

inline constexpr std::string_view kCurrentConfigurationName = "vellantoriumv2.cfg";
inline constexpr std::string_view kOldConfigurationName = "vellantorium.config1";

// Reads one of the two files into the model; sets loadStatus, and says in
// bothFilesFound (when given) whether both files were there. True when the
// model now holds a whole file's settings.
bool LoadConfiguration(SettingsModel& model, ConfigFilePort& files, QuestionPort& question,
                       bool* bothFilesFound = nullptr);

// Reads an opened current file into the model. What was read before an early
// end stays in the model.
LoadStatus ReadCurrentConfiguration(SettingsModel& model, ConfigReadStream& file);

// Reads an opened old file into the model and closes it. Never fails.
void ReadOldConfiguration(SettingsModel& model, std::unique_ptr<ConfigReadStream> file);

// The current file's bytes: 21,362 plus 564 for each group.
std::vector<std::uint8_t> ConfigurationBytes(const SettingsModel& model);

// Replaces the current file in one step; a failed save leaves the former file
// as it was and says why.
SaveResult SaveConfiguration(const SettingsModel& model, ConfigFilePort& files);

}  // namespace vellantorium
