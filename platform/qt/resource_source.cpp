/*
 * Looks up one language's texts, pictures, icons, templates, menus and manual as files under a
 * root path. Each lookup builds its path and reads the file afresh; only the string table is held,
 * either parsed at construction or borrowed from the caller. What is missing or fails to parse is
 * asked of the fallback source, which answers by the same rules, so sources can form a chain;
 * icons are the exception. The fallback is a plain pointer and must outlive the lookups made here.
 */
#include "resource_source.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QResource>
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

// Read as PNG, what every picture of a pack is: left to guess, the toolkit
// would load every image format plugin first.
QImage ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Null when missing or malformed. Over the resource's own bytes where they last.
std::optional<Picture> ReadRuns(const QString& path, bool lasting) {
    const QResource resource(path);
    if (!resource.isValid()) return std::nullopt;
    if (resource.compressionAlgorithm() != QResource::NoCompression) {
        const QByteArray bytes = resource.uncompressedData();
        // These bytes die with the local array on return, however long the resource itself lasts,
        // so the picture has to copy them.
        return Picture::FromRuns(bytes.constData(), bytes.size(), false);
    }
    return Picture::FromRuns(reinterpret_cast<const char*>(resource.data()), resource.size(), lasting);
}

}  // namespace

ResourceSource::ResourceSource(QString root, const TextSource* texts) : root_(std::move(root)), texts_(texts) {
    if (texts_ == nullptr) {
        // A missing or oversized strings.txt gives the table parsed from empty text, not a
        // failure.
        const auto source = ReadResource(root_ + QStringLiteral("/strings.txt"));
        ownTexts_ = std::make_unique<StringTable>(
            StringTable::Parse(source ? std::string_view(source->constData(), source->size()) : std::string_view()));
        texts_ = ownTexts_.get();
    }
}

std::string ResourceSource::TextUtf8(int id) const {
    // Only a table read from the root is checked for the id: with borrowed texts ownTexts_ is
    // null, and their answer stands even when a fallback is set.
    if (fallback_ != nullptr && ownTexts_ != nullptr && !ownTexts_->Contains(id)) return fallback_->TextUtf8(id);
    return texts_->Text(id);
}

QString ResourceSource::Text(int id) const {
    return QString::fromStdString(TextUtf8(id));
}

QImage ResourceSource::Bitmap(int id) const {
    return BitmapPicture(id).ToImage();
}

Picture ResourceSource::BitmapPicture(int id) const {
    const QString png = root_ + QStringLiteral("/bitmap_%1.png").arg(id);
    Picture picture;
    // An existing PNG decides: if it cannot be decoded, the runs are not tried and the picture
    // stays null, which leads to the fallback.
    if (QFile::exists(png)) {
        const QImage image = ReadPng(png);
        if (!image.isNull()) picture = Picture(image.convertToFormat(QImage::Format_RGB32));
    } else if (auto runs = ReadRuns(root_ + QStringLiteral("/bitmap_%1.runs").arg(id), compiledIn_)) {
        picture = std::move(*runs);
    }
    if (picture.isNull() && fallback_ != nullptr) return fallback_->BitmapPicture(id);
    return picture;
}

QIcon ResourceSource::Icon(int id) const {
    QIcon icon;
    for (const QString& name : {QStringLiteral("/icon_%1.png"), QStringLiteral("/icon_%1_16.png")}) {
        // Read as what it is: handing the file to the icon makes the toolkit
        // load every image format plugin to learn its format.
        QImageReader reader(root_ + name.arg(id), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        // A size that is missing or unreadable is skipped, so the icon may end up with two
        // pixmaps, one or none.
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

std::optional<DialogTemplate> ResourceSource::Template(int id) const {
    if (const auto source = ReadResource(root_ + QStringLiteral("/template_%1.txt").arg(id))) {
        auto parsed = ParseDialogTemplate(std::string_view(source->constData(), source->size()));
        // The id inside the text must match the one in the file name: a template_5.txt that
        // declares 6 counts as missing.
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

QString ResourceSource::Manual() const {
    const auto source = ReadResource(root_ + QStringLiteral("/manual.html"));
    if (!source || source->isEmpty()) return fallback_ != nullptr ? fallback_->Manual() : QString();
    return QString::fromUtf8(*source);
}

std::unique_ptr<ResourceSource> MakeBuiltinResources() {
    auto builtin = std::make_unique<ResourceSource>(QStringLiteral(":/ru"), &BuiltinStrings());
    // Set before the source is handed out, since BitmapPicture passes it on to say whether runs
    // may be used where they lie.
    builtin->compiledIn_ = true;
    return builtin;
}

}  // namespace vellantorium
