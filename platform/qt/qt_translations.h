#pragma once

class QCoreApplication;
class QLocale;

namespace vellantorium {

// Qt's own texts (the standard buttons of message boxes) in the language of
// the given locale, from the translations installed with Qt; they stay
// English when there are none. True when a translation was installed.
bool InstallQtTranslations(QCoreApplication& application, const QLocale& locale);

}  // namespace vellantorium
