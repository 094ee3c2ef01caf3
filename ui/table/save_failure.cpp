/*
 * Builds the message for a failed save in two steps: the reason's text is chosen and formatted
 * with the system error, then set into the general failure text.
 */
#include "save_failure.h"

#include <string>

#include "active_resources.h"
#include "safe_format.h"
#include "ui_ids.h"

namespace vellantorium {

namespace {

int ReasonTextId(SaveFailure failure) {
    switch (failure) {
        case SaveFailure::AccessDenied:
            return kSaveAccessDeniedTextId;
        case SaveFailure::NotAFile:
            return kSaveNotAFileTextId;
        case SaveFailure::DiskFull:
            return kSaveDiskFullTextId;
        case SaveFailure::ReadOnlyDisk:
            return kSaveReadOnlyDiskTextId;
        case SaveFailure::NoFolder:
            return kSaveNoFolderTextId;
        // These two have no text of their own and share the system error one. Without a default
        // label, compilers can warn about an enumerator added later.
        case SaveFailure::None:
        case SaveFailure::Other:
            break;
    }
    return kSaveSystemErrorTextId;
}

}  // namespace

QString SaveFailureText(const ActiveResources& resources, const SaveResult& result) {
    const std::string reason = SafeFormat(resources.Text(ReasonTextId(result.failure)), {result.systemError});
    return QString::fromStdString(SafeFormat(resources.Text(kSaveFailedTextId), {std::string_view(reason)}));
}

}  // namespace vellantorium
