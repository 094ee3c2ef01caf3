#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

namespace vellantorium {

class ActiveResources;

// Numbers in the windows' texts as the active language writes them (a decimal
// comma and spaced thousands in Russian), whatever the system's locale; the
// fields and files keep the C locale.
QLocale TextLocale(const ActiveResources& resources);

// The form of a counted word for n, from a resource text of its forms split by
// '|': three forms follow the Russian rule (1, 2-4, 5-20), two the English.
QString PluralWord(const QString& forms, std::int64_t n);
// "43 спина": n as the language writes it, and its word.
QString CountOf(const ActiveResources& resources, int formsId, std::int64_t n);

}  // namespace vellantorium
