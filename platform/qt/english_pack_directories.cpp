/*
 * Looks for the English pack in a fixed list of folders.
 */
#include "english_pack_directories.h"

#include <QDir>
#include <QFileInfo>

#include "english_pack.h"

namespace vellantorium {

QStringList EnglishPackDirectories(const QString& programDirectory) {
    // cleanPath works on the text alone: "/opt/x/bin" gives "/opt/x/share/vellantorium".
    return {programDirectory, QDir::cleanPath(programDirectory + QStringLiteral("/../share/vellantorium"))};
}

QString FindEnglishPackDirectory(const QString& programDirectory) {
    for (const QString& directory : EnglishPackDirectories(programDirectory)) {
        // A folder that happens to bear the pack's name does not count.
        if (QFileInfo(QDir(directory).filePath(QString::fromLatin1(kEnglishPackName))).isFile()) return directory;
    }
    return programDirectory;
}

}  // namespace vellantorium
