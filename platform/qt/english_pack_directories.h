#pragma once

#include <QString>
#include <QStringList>

namespace vellantorium {

// Where the English pack may lie, in the order tried: beside the program (a
// build tree, or an install that keeps them together), then the data folder
// of an install under a prefix: /usr/share/vellantorium for /usr/bin.
QStringList EnglishPackDirectories(const QString& programDirectory);

// The first of those holding the pack; the program's own folder when none does.
QString FindEnglishPackDirectory(const QString& programDirectory);

}  // namespace vellantorium
