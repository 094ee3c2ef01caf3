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

    // The default when the value is missing or is not a whole number.
    int ReadInt(const char* section, const char* name, int fallback) const;
    // Written through at once, so a killed program keeps what was stored.
    void WriteInt(const char* section, const char* name, int value);
    void RemoveSection(const char* section);

private:
    QSettings settings_;
};

}  // namespace vellantorium
