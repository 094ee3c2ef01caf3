/*
 * Swaps the application's Qt translation: the former translator is taken out and deleted before
 * the new one loads, so a failed load leaves none in force.
 */
#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace vellantorium {

bool InstallQtTranslations(QCoreApplication& application, const QLocale& locale) {
    // One at a time: the language switch replaces the former language's.
    static QPointer<QTranslator> installed;
    // Null on the first call, after a failed load, and once the application owning the translator
    // has destroyed it.
    if (installed != nullptr) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    auto* translator = new QTranslator(&application);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    installed = translator;
    return QCoreApplication::installTranslator(translator);
}

}  // namespace vellantorium
