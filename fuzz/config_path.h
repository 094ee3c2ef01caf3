#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "answering_question.h"
#include "apply_settings.h"
#include "configuration.h"
#include "memory_config_files.h"
#include "random.h"
#include "tracker.h"

namespace vellantorium::fuzzing {

// One file through everything that follows a load at start-up: the settings
// reach a tracker, a few spins run on them, the model is saved, and the saved
// file must read back to the same bytes.
inline void RunConfigurationPath(const std::uint8_t* data, std::size_t size, std::string_view name) {
    testing::MemoryConfigFiles files;
    files.files[std::string(name)] = std::vector<std::uint8_t>(data, data + size);
    files.readPiece = size % 7 == 0 ? 0 : size % 7;
    testing::AnsweringQuestion question;

    Tracker tracker(std::make_unique<CrtRandom>(1));
    SettingsModel model;
    CaptureSettings(tracker, model);
    LoadConfiguration(model, files, question);
    ApplySettings(tracker, model);
    for (int number : {0, 7, 36, 13, 0, 22, 5}) tracker.EnterNumber(number);
    tracker.Undo();

    SaveConfiguration(model, files);
    testing::MemoryConfigFiles saved;
    saved.files[std::string(kCurrentConfigurationName)] = files.files[std::string(kCurrentConfigurationName)];
    SettingsModel again;
    CaptureSettings(Tracker(std::make_unique<CrtRandom>(1)), again);
    if (!LoadConfiguration(again, saved, question)) std::abort();
    if (ConfigurationBytes(again) != saved.files[std::string(kCurrentConfigurationName)]) std::abort();

    // The reloaded settings over the running bets: refunds and restarts.
    ApplySettings(tracker, again);
    tracker.EnterNumber(17);
}

}  // namespace vellantorium::fuzzing
