#pragma once

#include <QSettings>
#include <QString>

namespace vellantorium {

// Sections of the per-user store, under "Workspace".
inline constexpr char kWorkspaceSection[] = "Workspace";
inline constexpr char kPlacementSection[] = "Workspace/WindowPlacement";
inline constexpr char kMenuBarStateSection[] = "Workspace/MFCToolBar-593980";

// The per-user store of the window preferences: on Windows the registry key
// HKEY_CURRENT_USER\Software\MFC local application\Vellantorium, elsewhere
// Qt's per-user settings file of that organisation and application.
class UserStore {
public:
    UserStore();

    // The default when the value is missing, is not a whole number or lies
    // beyond the range of an int.
    int ReadInt(const char* section, const char* name, int fallback) const;
    // Kept until Flush (or the event loop's next turn, or the end), so the
    // values written together reach the file together: every write of the
    // whole file costs as much as the file, however large a damaged store is.
    void WriteInt(const char* section, const char* name, int value);
    void RemoveSection(const char* section);
    // Writes what changed, once.
    void Flush();

private:
    QSettings settings_;
};

}  // namespace vellantorium
