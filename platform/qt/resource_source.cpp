#include "resource_source.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QResource>
#include <QSysInfo>
#include <QtEndian>
#include <cstdint>
#include <cstring>
#include <utility>

#include "builtin_strings.h"

namespace vellantorium {

namespace {

// Resource packs are small; anything larger is not one of ours.
constexpr qint64 kMaxTextResource = 1 << 20;

std::optional<QByteArray> ReadResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTextResource) return std::nullopt;
    return file.readAll();
}

// Pixels as the table window paints them: "VTPX", then width, height and bytes
// a line as 32-bit little-endian numbers, then the lines of an RGB32 image.
constexpr char kPixelsMagic[4] = {'V', 'T', 'P', 'X'};
constexpr qsizetype kPixelsHeader = 16;
constexpr std::uint32_t kMaxPixelsSide = 8192;

std::uint32_t LittleEndian32(const uchar* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

// Null when missing or malformed. Over the resource's own bytes where they
// last and are aligned; a copy otherwise.
QImage ReadPixels(const QString& path, bool lasting) {
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) return {};
    const uchar* bytes = resource.data();
    const qint64 size = resource.size();
    if (bytes == nullptr || size < kPixelsHeader || std::memcmp(bytes, kPixelsMagic, 4) != 0) return {};
    const std::uint32_t width = LittleEndian32(bytes + 4);
    const std::uint32_t height = LittleEndian32(bytes + 8);
    const std::uint32_t bytesPerLine = LittleEndian32(bytes + 12);
    if (width == 0 || height == 0 || width > kMaxPixelsSide || height > kMaxPixelsSide || bytesPerLine % 4 != 0 ||
        bytesPerLine < 4 * width || size - kPixelsHeader < qint64{bytesPerLine} * height) {
        return {};
    }
    const uchar* pixels = bytes + kPixelsHeader;
    const QImage view(pixels, static_cast<int>(width), static_cast<int>(height), static_cast<qsizetype>(bytesPerLine),
                      QImage::Format_RGB32);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        if (lasting && reinterpret_cast<quintptr>(pixels) % 4 == 0) return view;
        return view.copy();
    } else {
        QImage copy = view.copy();
        for (int y = 0; y < copy.height(); ++y) {
            auto* line = reinterpret_cast<std::uint32_t*>(copy.scanLine(y));
            for (int x = 0; x < copy.width(); ++x) line[x] = qFromLittleEndian(line[x]);
        }
        return copy;
    }
}

}  // namespace

ResourceSource::ResourceSource(QString root, const TextSource* texts) : root_(std::move(root)), texts_(texts) {
    if (texts_ == nullptr) {
        const auto source = ReadResource(root_ + QStringLiteral("/strings.txt"));
        ownTexts_ = std::make_unique<StringTable>(
            StringTable::Parse(source ? std::string_view(source->constData(), source->size()) : std::string_view()));
        texts_ = ownTexts_.get();
    }
}

std::string ResourceSource::TextUtf8(int id) const {
    if (fallback_ != nullptr && ownTexts_ != nullptr && !ownTexts_->Contains(id)) return fallback_->TextUtf8(id);
    return texts_->Text(id);
}

QString ResourceSource::Text(int id) const {
    return QString::fromStdString(TextUtf8(id));
}

QImage ResourceSource::Bitmap(int id) const {
    // Read as PNG, what every picture of a pack is: left to guess, the toolkit
    // would load every image format plugin first.
    const QString png = root_ + QStringLiteral("/bitmap_%1.png").arg(id);
    QImage image;
    if (QFile::exists(png)) {
        QImageReader reader(png, "png");
        reader.setAutoDetectImageFormat(false);
        image = reader.read();
    } else {
        image = ReadPixels(root_ + QStringLiteral("/bitmap_%1.pixels").arg(id), compiledIn_);
    }
    if (image.isNull() && fallback_ != nullptr) return fallback_->Bitmap(id);
    return image;
}

QIcon ResourceSource::Icon(int id) const {
    QIcon icon;
    for (const QString& name : {QStringLiteral("/icon_%1.png"), QStringLiteral("/icon_%1_16.png")}) {
        // Read as what it is: handing the file to the icon makes the toolkit
        // load every image format plugin to learn its format.
        QImageReader reader(root_ + name.arg(id), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

std::optional<DialogTemplate> ResourceSource::Template(int id) const {
    if (const auto source = ReadResource(root_ + QStringLiteral("/template_%1.txt").arg(id))) {
        auto parsed = ParseDialogTemplate(std::string_view(source->constData(), source->size()));
        if (parsed && parsed->id == id) return parsed;
    }
    if (fallback_ != nullptr) return fallback_->Template(id);
    return std::nullopt;
}

std::optional<MenuDescription> ResourceSource::Menu(int id) const {
    const auto source = ReadResource(root_ + QStringLiteral("/menu_%1.txt").arg(id));
    MenuDescription menu;
    if (!source || !ParseMenuDescription(std::string_view(source->constData(), source->size()), menu) ||
        menu.id != id) {
        if (fallback_ != nullptr) return fallback_->Menu(id);
        return std::nullopt;
    }
    return menu;
}

std::unique_ptr<ResourceSource> MakeBuiltinResources() {
    auto builtin = std::make_unique<ResourceSource>(QStringLiteral(":/ru"), &BuiltinStrings());
    builtin->compiledIn_ = true;
    return builtin;
}

}  // namespace vellantorium
