#include "english_pack.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QResource>
#include <algorithm>
#include <cstdio>
#include <span>
#include <utility>

#include "outside_file.h"
#include "resource_pack_check.h"

namespace vellantorium {

namespace {

const QString kPackRoot = QStringLiteral("/vteng");

// The pack's bytes, registered while they live. A base of the pack, so they
// are registered before its texts are read and unregistered after.
class RegisteredBytes {
public:
    explicit RegisteredBytes(QByteArray bytes) : bytes_(std::move(bytes)) {
        registered_ = QResource::registerResource(Data(), kPackRoot);
    }
    ~RegisteredBytes() {
        if (registered_) QResource::unregisterResource(Data(), kPackRoot);
    }
    RegisteredBytes(const RegisteredBytes&) = delete;
    RegisteredBytes& operator=(const RegisteredBytes&) = delete;

    bool Registered() const { return registered_; }

private:
    const uchar* Data() const { return reinterpret_cast<const uchar*>(bytes_.constData()); }

    QByteArray bytes_;
    bool registered_ = false;
};

class EnglishPack final : private RegisteredBytes, public ResourceSource {
public:
    explicit EnglishPack(QByteArray bytes)
        : RegisteredBytes(std::move(bytes)), ResourceSource(QStringLiteral(":/vteng/en")) {}
    using RegisteredBytes::Registered;
};

void Refuse(const QString& path, const std::string& reason) {
    std::fprintf(stderr, "vellantorium: language pack %s refused: %s\n", QFile::encodeName(path).constData(),
                 reason.c_str());
}

}  // namespace

std::unique_ptr<ResourceSource> LoadEnglishPack(const QString& directory, const ResourceSource* fallback) {
    const QString path = QDir(directory).filePath(QString::fromLatin1(kEnglishPackName));
    // Read once into memory: a pack replaced or cut short while the program
    // runs cannot pull the data from under it, as a mapped file would. Opened
    // first and checked on the open file: a pipe or a device put in its place
    // between a check and the open cannot block the start.
    const ResourcePackLimits limits;
    const std::unique_ptr<InputFile> file = InputFile::Open(path.toUtf8().toStdString());
    if (!file) return nullptr;
    // In pieces up to one byte over the bound: a buffer of the bound's size
    // at once would also make the allocator keep every later large block.
    const qint64 bound = static_cast<qint64>(limits.pack) + 1;
    constexpr qint64 kPiece = 1 << 16;
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(std::min(static_cast<qint64>(file->SizeAtOpen()) + 1, bound)));
    char piece[kPiece];
    while (bytes.size() < bound) {
        const std::size_t got = file->Read(piece, static_cast<std::size_t>(std::min(kPiece, bound - bytes.size())));
        if (got == 0) break;
        bytes.append(piece, static_cast<qsizetype>(got));
    }
    if (file->ReadFailed()) return nullptr;
    // Resource data only, and only once every offset in it is known to lie
    // inside it: the toolkit trusts them all.
    const auto data =
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    if (const auto problem = CheckResourcePack(data, limits)) {
        Refuse(path, *problem);
        return nullptr;
    }
    auto pack = std::make_unique<EnglishPack>(std::move(bytes));
    if (!pack->Registered()) {
        Refuse(path, "not a resource file");
        return nullptr;
    }
    pack->SetFallback(fallback);
    return pack;
}

}  // namespace vellantorium
