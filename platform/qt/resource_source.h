#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "dialog_template.h"
#include "menu_description.h"
#include "picture.h"
#include "string_table.h"
#include "text_source.h"

namespace vellantorium {

// One language's resources by the program's ids, under a Qt resource root
// (":/ru" for the built-in ones): root/strings.txt, root/bitmap_ID.png,
// root/icon_ID.png (and icon_ID_16.png), root/template_ID.txt, root/menu_ID.txt,
// root/manual.html.
// The built-in table picture is kept as runs of one colour, root/bitmap_ID.runs
// (see picture.h), painted from where it lies: no decoding at start.
class ResourceSource {
public:
    // With texts null, the string table is read from root/strings.txt.
    explicit ResourceSource(QString root, const TextSource* texts = nullptr);
    virtual ~ResourceSource() = default;
    ResourceSource(const ResourceSource&) = delete;
    ResourceSource& operator=(const ResourceSource&) = delete;

    // A pack may lack what the program asks for: then the resource comes from
    // the fallback (the built-in one), so a partial pack never leaves the
    // program without its table, templates, menu or texts.
    void SetFallback(const ResourceSource* fallback) { fallback_ = fallback; }

    std::string TextUtf8(int id) const;
    QString Text(int id) const;
    // Null when missing. BitmapPicture gives the picture as kept, for
    // painting; Bitmap its plain RGB32 pixels.
    QImage Bitmap(int id) const;
    Picture BitmapPicture(int id) const;
    QIcon Icon(int id) const;
    std::optional<DialogTemplate> Template(int id) const;
    std::optional<MenuDescription> Menu(int id) const;
    // The manual, root/manual.html, as UTF-8 HTML; empty when missing.
    QString Manual() const;

private:
    friend std::unique_ptr<ResourceSource> MakeBuiltinResources();

    QString root_;
    bool compiledIn_ = false;  // its data lasts as long as the program
    std::unique_ptr<StringTable> ownTexts_;
    const TextSource* texts_;
    const ResourceSource* fallback_ = nullptr;
};

// The Russian resources compiled into the program.
std::unique_ptr<ResourceSource> MakeBuiltinResources();

}  // namespace vellantorium
