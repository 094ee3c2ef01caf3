/*
 * Picks between the old and the current configuration file and fills the model from the one
 * picked; when both open, the question port decides. The return value gives the outcome, and the
 * model's loadStatus gives the reason for a failure.
 */
#include "configuration.h"

namespace vellantorium {

bool LoadConfiguration(SettingsModel& model, ConfigFilePort& files, QuestionPort& question, bool* bothFilesFound) {
    model.loadStatus = LoadStatus::Complete;
    if (bothFilesFound != nullptr) *bothFilesFound = false;
    std::unique_ptr<ConfigReadStream> old = files.OpenForReading(kOldConfigurationName);
    std::unique_ptr<ConfigReadStream> current = files.OpenForReading(kCurrentConfigurationName);

    if (old && !current) {
        ReadOldConfiguration(model, std::move(old));
        // An old file that ends early still counts as loaded: ReadOldConfiguration reports nothing
        // back, so loadStatus stays Complete.
        return true;
    }
    if (old && current) {
        if (bothFilesFound != nullptr) *bothFilesFound = true;
        if (question.AskLoadOldConfiguration()) {
            current.reset();
            ReadOldConfiguration(model, std::move(old));
            return true;
        }
        old.reset();
    }
    if (current) {
        model.loadStatus = ReadCurrentConfiguration(model, *current);
        current.reset();
        return model.loadStatus == LoadStatus::Complete;
    }
    model.loadStatus = LoadStatus::NoFile;
    return false;
}

}  // namespace vellantorium
