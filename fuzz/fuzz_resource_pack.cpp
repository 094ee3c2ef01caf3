// The structure of a language pack. Every pack that the check takes is then
// registered and read whole by the toolkit, as the program would: a pack that
// passes must be safe to hand over, however it was made.
#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QResource>
#include <cstddef>
#include <cstdint>
#include <span>

#include "resource_pack_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Smaller bounds than the program's keep each run short; the code is the same.
    vellantorium::ResourcePackLimits limits;
    limits.text = 64 << 10;
    limits.picture = 128 << 10;
    limits.total = 1 << 20;
    if (vellantorium::CheckResourcePack(std::span(data, size), limits)) return 0;
    const QByteArray copy(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto* bytes = reinterpret_cast<const uchar*>(copy.constData());
    if (!QResource::registerResource(bytes, QStringLiteral("/fuzz"))) return 0;
    QDirIterator entries(QStringLiteral(":/fuzz"), QDir::AllEntries | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        QFile file(entries.next());
        if (file.open(QIODevice::ReadOnly)) (void)file.readAll();
    }
    QResource::unregisterResource(bytes, QStringLiteral("/fuzz"));
    return 0;
}
