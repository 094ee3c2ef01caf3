/*
 * Turns a look's id into a Qt style and a palette for the whole application. Apply settles the id,
 * finds its row in the constant table, and PaletteOf builds the colours from that row alone. Two
 * fields last between calls: the look now shown, and the latest one applied from 215 to 218, which
 * stands in when 211 to 214 is asked for.
 */
#include "application_looks.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <array>

namespace vellantorium {

namespace {

struct Look {
    int id;
    const char* style;
    QRgb window, windowText, base, button, highlight, highlightedText;
};

// Colours after the looks the menu names: classic grey, the light Office and
// Visual Studio shades, the four Office 2007 variants and the pale Windows 7.
constexpr std::array<Look, 11> kLooks{{
    {205, "Windows", 0xd4d0c8, 0x000000, 0xffffff, 0xd4d0c8, 0x0a246a, 0xffffff},
    {206, "Fusion", 0xf7f6f3, 0x000000, 0xffffff, 0xdbd8d1, 0xb6bdd2, 0x000000},
    {207, "Windows", 0xece9d8, 0x000000, 0xffffff, 0xf4f3ee, 0x316ac5, 0xffffff},
    {208, "Fusion", 0xc3daf9, 0x000000, 0xffffff, 0x9ebef5, 0xffeec2, 0x000000},
    {209, "Fusion", 0xe5e2d5, 0x000000, 0xffffff, 0xf5f4ef, 0x3168d5, 0xffffff},
    {210, "Fusion", 0xd5dbe7, 0x000000, 0xffffff, 0xe9ecf3, 0xfce8ad, 0x000000},
    {215, "Fusion", 0xbfdbff, 0x15428b, 0xffffff, 0xdbe8f7, 0xffd767, 0x000000},
    {216, "Fusion", 0x535353, 0xffffff, 0x3c3c3c, 0x6b6b6b, 0xffc84d, 0x000000},
    {217, "Fusion", 0xd0d4dd, 0x000000, 0xffffff, 0xe4e7ee, 0xffd767, 0x000000},
    {218, "Fusion", 0xc4d7d9, 0x0e3e49, 0xffffff, 0xdce9ea, 0x7fc6c7, 0x000000},
    {219, "Fusion", 0xf0f0f0, 0x1e395b, 0xffffff, 0xfafafa, 0x3399ff, 0xffffff},
}};

// Null for an id without a row; Apply then looks up the default, whose row must therefore stay in
// the table.
const Look* Find(int id) {
    for (const Look& look : kLooks) {
        if (look.id == id) return &look;
    }
    return nullptr;
}

QColor Between(QColor a, QColor b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

// The look's colours are those of enabled controls; disabled ones are drawn
// greyed, their text halfway to the background, as the platform draws them.
QPalette PaletteOf(const Look& look) {
    // The constructor derives the bevel shades from these two colours; the calls below override
    // single roles.
    QPalette palette(QColor::fromRgb(look.button), QColor::fromRgb(look.window));
    const QColor window = QColor::fromRgb(look.window);
    const QColor windowText = QColor::fromRgb(look.windowText);
    const QColor button = QColor::fromRgb(look.button);
    const QColor base = QColor::fromRgb(look.base);
    // Only a pure white base gets black text: look 216, with base 0x3c3c3c, gets white, and so
    // would a new row with an off-white base.
    const QColor text = look.base == 0xffffff ? QColor(Qt::black) : QColor(Qt::white);
    const auto enabled = [&palette](QPalette::ColorRole role, const QColor& colour) {
        palette.setColor(QPalette::Active, role, colour);
        palette.setColor(QPalette::Inactive, role, colour);
    };
    enabled(QPalette::WindowText, windowText);
    enabled(QPalette::ButtonText, windowText);
    enabled(QPalette::Text, text);
    enabled(QPalette::Base, base);
    palette.setColor(QPalette::Highlight, QColor::fromRgb(look.highlight));
    palette.setColor(QPalette::HighlightedText, QColor::fromRgb(look.highlightedText));
    palette.setColor(QPalette::ToolTipBase, button);
    palette.setColor(QPalette::ToolTipText, windowText);

    // For look 216, white text (255) on window 0x53 (83) gives (255 + 83) / 2 = 169 per channel.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Between(windowText, window));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Between(windowText, button));
    palette.setColor(QPalette::Disabled, QPalette::Text, Between(text, window));
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    return palette;
}

}  // namespace

void ApplicationLooks::Apply(int id) {
    if (id >= 211 && id <= 214) id = office2007_;
    const Look* look = Find(id);
    if (look == nullptr) look = Find(kDefaultLook);
    // The fallback counts too: an unknown id after 217 shows 216, and 211 to 214 then mean 216.
    if (look->id >= 215 && look->id <= 218) office2007_ = look->id;
    shown_ = look->id;
    // Each of these polishes every window again; the same style or colours
    // once more would change nothing.
    const QString styleName = QString::fromLatin1(look->style);
    if (QApplication::style()->name().compare(styleName, Qt::CaseInsensitive) != 0) {
        // create returns null for a style this Qt lacks; the current style then stays and only the
        // palette changes.
        if (QStyle* style = QStyleFactory::create(styleName)) QApplication::setStyle(style);
    }
    const QPalette palette = PaletteOf(*look);
    if (!(QApplication::palette() == palette)) QApplication::setPalette(palette);
}

}  // namespace vellantorium
