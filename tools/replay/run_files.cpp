/*
 * Keeps the outputs of a run from overwriting its own files. The constructor sorts those files
 * into two guards; CreateOutput asks one itself and hands the other to OutputFile::Create, turning
 * a refusal or failure into a message.
 */
#include "run_files.h"

#include <filesystem>

namespace vellantorium {

namespace {

std::string InFolder(const std::string& folder, std::string_view name) {
    const std::filesystem::path path =
        std::filesystem::path(std::u8string(folder.begin(), folder.end())) / std::u8string(name.begin(), name.end());
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

RunFiles::RunFiles(const std::string& folder, const std::vector<std::string>& inputs) {
    reads_.AddOwnFiles(folder);
    for (const std::string& input : inputs) reads_.AddInput(input);
    writes_.AddInput(InFolder(folder, OutputGuard::kOwnFiles[0]));
}

std::unique_ptr<OutputFile> RunFiles::CreateOutput(const std::string& path, std::string& error) const {
    // Tested first, so a path refused by writes_ is explained as written by the run and Create is
    // not called for it.
    if (writes_.Refuses(path)) {
        error = "cannot write " + path + ": the run writes it";
        return nullptr;
    }
    FileProblem problem = FileProblem::None;
    std::unique_ptr<OutputFile> file = OutputFile::Create(path, reads_, &problem);
    if (!file) error = "cannot write " + path + OutputProblemText(problem);
    return file;
}

std::string OutputProblemText(FileProblem problem) {
    switch (problem) {
        case FileProblem::InputOfTheRun:
            return ": the run reads it";
        case FileProblem::NotAFile:
            return ": not a regular file";
        case FileProblem::Missing:
            return ": no such folder";
        case FileProblem::AccessDenied:
            return ": access denied";
        case FileProblem::DiskFull:
            return ": the disk is full";
        case FileProblem::ReadOnlyDisk:
            return ": the disk is read-only";
        // No text for these, so the message ends after the path. The other texts start with a
        // colon because CreateOutput appends them straight to it.
        case FileProblem::None:
        case FileProblem::Other:
            break;
    }
    return "";
}

}  // namespace vellantorium
