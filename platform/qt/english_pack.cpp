#include "english_pack.h"

#include <QDir>
#include <QFileInfo>
#include <QResource>

namespace vellantorium {

std::unique_ptr<ResourceSource> LoadEnglishPack(const QString& directory, const ResourceSource* fallback) {
    const QString path = QDir(directory).filePath(QString::fromLatin1(kEnglishPackName));
    if (!QFileInfo(path).isFile()) return nullptr;
    // Resource data only: Qt reads the file's tree and contents, nothing runs.
    if (!QResource::registerResource(path, QStringLiteral("/vteng"))) return nullptr;
    auto pack = std::make_unique<ResourceSource>(QStringLiteral(":/vteng/en"));
    pack->SetFallback(fallback);
    return pack;
}

}  // namespace vellantorium
