#include "user_store.h"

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
    bool ok = false;
    const int value = settings_.value(Key(section, name)).toInt(&ok);
    return ok ? value : fallback;
}

void UserStore::WriteInt(const char* section, const char* name, int value) {
    settings_.setValue(Key(section, name), value);
    settings_.sync();
}

void UserStore::RemoveSection(const char* section) {
    settings_.remove(QString::fromLatin1(section));
    settings_.sync();
}

}  // namespace vellantorium
