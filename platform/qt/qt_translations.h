#pragma once

class QCoreApplication;
class QLocale;

namespace vellantorium {

// Qt's own texts (standard buttons, file dialogs) in the language of the given
// locale, from the translations installed with Qt, in place of the ones
// installed before; they stay English when there are none. True when a
// translation was installed.
bool InstallQtTranslations(QCoreApplication& application, const QLocale& locale);

}  // namespace vellantorium
