// Draws the table picture (bitmap 2029) of a language and the program's icon
// (icon 128) as PNG files, so the resources can be made again at any time:
//   table_picture --table ru|en OUT.png
//   table_picture --icon SIZE OUT.png
// Cells are 48 pixels square; only the colours of the table are used (text is
// drawn without anti-aliasing), so each pixel is felt, field, edge or line.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

#include "outside_file.h"
#include "picture.h"

namespace {

constexpr int kCell = 48;
const QColor kFelt(0, 128, 0);
const QColor kFeltEdge(0, 96, 0);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

struct Labels {
    std::array<QString, 3> dozens;
    QString even;
    QString odd;
};

const Labels kRussian{{QStringLiteral("1 Дюжина"), QStringLiteral("2 Дюжина"), QStringLiteral("3 Дюжина")},
                      QStringLiteral("Чёт"),
                      QStringLiteral("Нечёт")};
const Labels kEnglish{{QStringLiteral("1 Dozen"), QStringLiteral("2 Dozen"), QStringLiteral("3 Dozen")},
                      QStringLiteral("Even"),
                      QStringLiteral("Odd")};

bool IsRedNumber(int n) {
    static constexpr std::array<int, 18> kRedNumbers{1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
    for (const int red : kRedNumbers) {
        if (red == n) return true;
    }
    return false;
}

QFont PictureFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// A field of the table: its colour, a white line one pixel wide on its own
// edges (two pixels where fields meet) and, on felt, a darker edge inside.
void Field(QPainter& p, const QRect& r, const QColor& colour) {
    p.fillRect(r, kWhite);
    const QRect inside = r.adjusted(1, 1, -1, -1);
    if (colour == kFelt) {
        p.fillRect(inside, kFeltEdge);
        p.fillRect(inside.adjusted(1, 1, -1, -1), kFelt);
    } else {
        p.fillRect(inside, colour);
    }
}

void Label(QPainter& p, const QRect& r, const QString& text, int pixelSize) {
    p.setFont(PictureFont(pixelSize));
    p.setPen(kWhite);
    p.drawText(r, Qt::AlignCenter, text);
}

QImage DrawTable(const Labels& labels) {
    QImage image(14 * kCell, 5 * kCell, QImage::Format_RGB32);
    image.fill(kWhite);  // columns 0 and 13 of the two lower rows are never shown
    QPainter p(&image);

    const QRect zero(0, 0, kCell, 3 * kCell);
    Field(p, zero, kFelt);
    Label(p, QRect(0, 0, kCell, 2 * kCell), QStringLiteral("0"), 18);

    for (int column = 1; column <= 12; ++column) {
        for (int row = 0; row <= 2; ++row) {
            const int n = 3 * column - row;
            const QRect cell(column * kCell, row * kCell, kCell, kCell);
            Field(p, cell, IsRedNumber(n) ? kRed : kBlack);
            // The upper part: the absence counter goes to the lower right.
            Label(p, QRect(cell.left(), cell.top() + 3, kCell, 28), QString::number(n), 17);
        }
    }
    for (int row = 0; row <= 2; ++row) {
        const QRect cell(13 * kCell, row * kCell, kCell, kCell);
        Field(p, cell, kFelt);
        Label(p, cell, QString::number(3 - row), 17);
    }
    for (int dozen = 0; dozen < 3; ++dozen) {
        const QRect cell((1 + 4 * dozen) * kCell, 3 * kCell, 4 * kCell, kCell);
        Field(p, cell, kFelt);
        Label(p, cell, labels.dozens[dozen], 14);
    }
    const std::array<QString, 6> evenChances{QStringLiteral("1-18"), labels.even, QString(), QString(), labels.odd,
                                             QStringLiteral("19-36")};
    const std::array<QColor, 6> evenColours{kFelt, kFelt, kBlack, kRed, kFelt, kFelt};
    for (int i = 0; i < 6; ++i) {
        const QRect cell((1 + 2 * i) * kCell, 4 * kCell, 2 * kCell, kCell);
        Field(p, cell, evenColours[i]);
        if (!evenChances[i].isEmpty()) Label(p, cell, evenChances[i], 14);
    }
    return image;
}

// A small wheel: alternating red and black pockets, one green, round a felt hub.
QImage DrawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(0.5, 0.5, size - 1.0, size - 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 72, 24));
    p.drawEllipse(outer);
    constexpr int kPockets = 12;
    const QRectF pockets = outer.adjusted(size / 16.0, size / 16.0, -size / 16.0, -size / 16.0);
    for (int i = 0; i < kPockets; ++i) {
        p.setBrush(i == 0 ? kFelt : (i % 2 == 0 ? kBlack : kRed));
        p.drawPie(pockets, (90 - 15 + i * 30) * 16, 30 * 16);
    }
    const double hub = size * 0.28;
    p.setBrush(kFelt);
    p.setPen(QPen(kWhite, size / 32.0));
    p.drawEllipse(QPointF(size / 2.0, size / 2.0), hub, hub);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawEllipse(QPointF(size / 2.0, size * 0.2), size / 14.0, size / 14.0);
    return image;
}

bool Save(const QByteArray& bytes, const QString& path) {
    return vellantorium::WriteWholeFile(path.toUtf8().toStdString(),
                                        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                        vellantorium::OutputGuard()) == vellantorium::FileProblem::None;
}

// The picture as the program keeps its built-in one: runs of one colour.
bool SaveRuns(const QImage& picture, const QString& path) {
    const auto bytes = vellantorium::Picture::EncodeRuns(picture);
    return bytes && Save(*bytes, path);
}

bool SavePng(const QImage& picture, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG") && Save(bytes, path);
}

int Usage() {
    std::fputs("usage: table_picture --table ru|en OUT.png|OUT.runs | --icon SIZE OUT.png\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) return Usage();
    QImage image;
    if (args[1] == QStringLiteral("--table") && (args[2] == QStringLiteral("ru") || args[2] == QStringLiteral("en"))) {
        image = DrawTable(args[2] == QStringLiteral("ru") ? kRussian : kEnglish);
    } else if (args[1] == QStringLiteral("--icon") && args[2].toInt() >= 16 && args[2].toInt() <= 256) {
        image = DrawIcon(args[2].toInt());
    } else {
        return Usage();
    }
    const bool saved = args[3].endsWith(QStringLiteral(".runs")) ? SaveRuns(image, args[3]) : SavePng(image, args[3]);
    if (!saved) {
        std::fprintf(stderr, "table_picture: cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    return 0;
}
