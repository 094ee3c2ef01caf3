#include "table_fonts.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace vellantorium {

namespace {

// The faces the program was drawn with first, then the nearest ones that the
// Debian font packages install (same widths for Arial, same design family for
// Tahoma).
const QStringList kTahomaLike{QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                              QStringLiteral("Liberation Sans")};
const QStringList kArialLike{QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
// Templates are laid out in units of the 8-point dialog font, whose letters are
// narrow; a wider face would clip the labels, so Liberation Sans comes first here.
const QStringList kDialogLike{QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
                              QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};

// The largest pixel size whose line (ascent plus descent) fits the height.
QFont WithCellHeight(const QStringList& families, int cellHeight, QFont::StyleStrategy strategy) {
    QFont font;
    font.setFamilies(families);
    font.setWeight(QFont::Medium);  // 500
    font.setStyleStrategy(strategy);
    for (int size = cellHeight; size > 1; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= cellHeight) break;
    }
    return font;
}

}  // namespace

QFont CounterFont() {
    return WithCellHeight(kTahomaLike, kCounterFontHeight, QFont::NoAntialias);
}

QFont StakeFont() {
    return WithCellHeight(kArialLike, kStakeFontHeight, QFont::PreferAntialias);
}

QFont DialogFont() {
    QFont font;
    font.setFamilies(kDialogLike);
    font.setPixelSize(11);  // 8 points at 96 dots per inch
    return font;
}

}  // namespace vellantorium
