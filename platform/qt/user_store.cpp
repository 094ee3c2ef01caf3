/*
 * Keeps whole numbers in QSettings under keys built as section, slash, name; a section that holds
 * a slash itself becomes a nested group.
 */
#include "user_store.h"

#include <climits>

namespace vellantorium {

namespace {

QString Key(const char* section, const char* name) {
    return QString::fromLatin1(section) + QLatin1Char('/') + QString::fromLatin1(name);
}

}  // namespace

UserStore::UserStore()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("MFC local application"),
                QStringLiteral("Vellantorium")) {}

int UserStore::ReadInt(const char* section, const char* name, int fallback) const {
    // Read wide, so a value beyond the range counts as missing instead of
    // wrapping into it.
    bool ok = false;
    const qlonglong value = settings_.value(Key(section, name)).toLongLong(&ok);
    // For example, 4294967297 would become 1 if narrowed to 32 bits; here it gives the fallback.
    if (!ok || value < INT_MIN || value > INT_MAX) return fallback;
    return static_cast<int>(value);
}

void UserStore::WriteInt(const char* section, const char* name, int value) {
    settings_.setValue(Key(section, name), value);
}

void UserStore::RemoveSection(const char* section) {
    // Takes nested groups too: removing Workspace also removes Workspace/WindowPlacement.
    settings_.remove(QString::fromLatin1(section));
}

void UserStore::Flush() {
    settings_.sync();
}

}  // namespace vellantorium
