// The table picture kept as runs of one colour: painted pixel for pixel as the
// plain pixels would be, and refused when its bytes are damaged.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QtTest>
#include <cstring>
#include <functional>

#include "picture.h"
#include "resource_source.h"

namespace vellantorium::test {

namespace {

// Flat colours in runs of uneven lengths, some crossing from line to line, a
// run of one pixel, lines of a single run and lines that repeat the one above:
// 37 by 29, more than a few strips.
QImage FlatColours() {
    const QRgb colours[] = {qRgb(0, 128, 0), qRgb(255, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(77, 77, 77)};
    QImage image(37, 29, QImage::Format_RGB32);
    int k = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool plainLine = y % 7 == 3;
            image.setPixel(x, y, colours[plainLine ? y % 5 : ((x * 3 + y * 5 + k / 11) / 4) % 5]);
            ++k;
        }
    }
    image.setPixel(36, 28, colours[4]);
    // Lines that repeat the one above, also across the strips' edges.
    for (const int y : {8, 12, 13, 16, 17, 18}) {
        std::memcpy(image.scanLine(y), image.constScanLine(y - 1), static_cast<std::size_t>(image.bytesPerLine()));
    }
    return image;
}

QByteArray Encoded(const QImage& image) {
    const auto bytes = Picture::EncodeRuns(image);
    return bytes ? *bytes : QByteArray();
}

void Put32(QByteArray& bytes, int at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

}  // namespace

class PictureTest : public QObject {
    Q_OBJECT

private slots:
    void RunsGiveBackTheImage_data() {
        QTest::addColumn<QImage>("image");
        QTest::newRow("flat colours") << FlatColours();
        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(qRgb(1, 2, 3));
        QTest::newRow("one pixel") << one;
        QImage wide(8192, 2, QImage::Format_RGB32);  // a line that is one run
        wide.fill(qRgb(0, 128, 0));
        QTest::newRow("widest line") << wide;
        QImage alpha(5, 3, QImage::Format_ARGB32);  // kept as the window paints it: opaque
        alpha.fill(qRgba(10, 20, 30, 40));
        QTest::newRow("with alpha") << alpha;
    }
    void RunsGiveBackTheImage() {
        QFETCH(QImage, image);
        const QByteArray bytes = Encoded(image);
        QVERIFY(!bytes.isEmpty());
        const auto picture = Picture::FromRuns(bytes.constData(), bytes.size(), false);
        QVERIFY(picture);
        QCOMPARE(picture->size(), image.size());
        QCOMPARE(picture->ToImage(), image.convertToFormat(QImage::Format_RGB32));
    }

    void TooManyColoursAreNotEncoded() {
        QImage image(16, 17, QImage::Format_RGB32);
        for (int i = 0; i < 16 * 17; ++i) image.setPixel(i % 16, i / 16, qRgb(i % 256, i / 256, 0));
        QVERIFY(!Picture::EncodeRuns(image));
        QVERIFY(Picture::EncodeRuns(image.copy(0, 0, 16, 16)));
    }

    // What a paint of the table does to a part of the picture, under the
    // painter's translation, clip and scale, drawn from the runs and from the
    // plain pixels onto the same background.
    void RunsPaintAsThePixels_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRect>("source");
        QTest::addColumn<int>("setup");  // 0 plain, 1 translated and clipped, 2 scaled by 2, 3 by 1.5
        const QRect whole(0, 0, 37, 29);
        for (int setup = 0; setup <= 3; ++setup) {
            const QByteArray s = QByteArray::number(setup);
            QTest::newRow("whole " + s) << QPoint(0, 0) << whole << setup;
            QTest::newRow("whole, moved " + s) << QPoint(5, 9) << whole << setup;
            QTest::newRow("inner band " + s) << QPoint(3, 2) << QRect(4, 5, 20, 17) << setup;
            QTest::newRow("one line " + s) << QPoint(1, 1) << QRect(0, 8, 37, 1) << setup;
            QTest::newRow("one column " + s) << QPoint(0, 0) << QRect(36, 0, 1, 29) << setup;
            QTest::newRow("past the right and bottom " + s) << QPoint(2, 3) << QRect(30, 20, 20, 20) << setup;
            QTest::newRow("before the left and top " + s) << QPoint(10, 10) << QRect(-4, -6, 15, 15) << setup;
            QTest::newRow("outside " + s) << QPoint(0, 0) << QRect(40, 0, 5, 5) << setup;
            // drawImage takes no width or height as "to the edge"
            QTest::newRow("no width " + s) << QPoint(0, 0) << QRect(3, 3, 0, 4) << setup;
            QTest::newRow("no height " + s) << QPoint(4, 1) << QRect(3, 20, 5, 0) << setup;
        }
    }
    void RunsPaintAsThePixels() {
        QFETCH(QPoint, at);
        QFETCH(QRect, source);
        QFETCH(int, setup);
        const QImage plain = FlatColours();
        const QByteArray bytes = Encoded(plain);
        const auto runs = Picture::FromRuns(bytes.constData(), bytes.size(), true);
        QVERIFY(runs);
        const auto paint = [&](const std::function<void(QPainter&)>& draw) {
            QImage target(100, 90, QImage::Format_RGB32);
            target.fill(qRgb(12, 34, 56));
            QPainter p(&target);
            if (setup == 1) {
                p.translate(3, 4);
                p.setClipRegion(QRegion(0, 0, 30, 12) + QRegion(6, 14, 40, 40));
            } else if (setup == 2) {
                p.scale(2, 2);
            } else if (setup == 3) {
                p.scale(1.5, 1.5);
            }
            draw(p);
            p.end();
            return target;
        };
        const QImage expected = paint([&](QPainter& p) { p.drawImage(at, plain, source); });
        QCOMPARE(paint([&](QPainter& p) { runs->Draw(p, at, source); }), expected);
        const Picture pixels(plain);
        QCOMPARE(paint([&](QPainter& p) { pixels.Draw(p, at, source); }), expected);
    }

    void DamagedRunsAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = Encoded(FlatColours());
        const int colours = 5;
        const int runs = 16 + 4 * colours;
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("header cut") << good.left(15);
        QTest::newRow("colours cut") << good.left(runs - 1);
        QTest::newRow("runs cut") << good.left(good.size() - 1);
        QTest::newRow("a byte too many") << good + QByteArray(1, '\0');
        QByteArray bytes = good;
        bytes[0] = 'X';
        QTest::newRow("another layout") << bytes;
        for (const auto& [name, at, value] :
             {std::tuple{"no width", 4, 0u}, std::tuple{"too wide", 4, 8193u}, std::tuple{"no height", 8, 0u},
              std::tuple{"too high", 8, 8193u}, std::tuple{"no colours", 12, 0u},
              std::tuple{"too many colours", 12, 257u}, std::tuple{"one line more", 8, 30u},
              std::tuple{"one column more", 4, 38u}, std::tuple{"one column fewer", 4, 36u}}) {
            bytes = good;
            Put32(bytes, at, value);
            QTest::newRow(name) << bytes;
        }
        bytes = good;
        bytes[runs] = 0;  // a run of no pixels
        bytes[runs + 1] = 0;
        QTest::newRow("empty run") << bytes;
        bytes = good;
        bytes[runs + 1] = 1;  // 256 more: past the line's end
        QTest::newRow("run past the line") << bytes;
        bytes = good;
        bytes[runs + 2] = static_cast<char>(colours);
        QTest::newRow("colour beyond the table") << bytes;
        QVERIFY(Picture::FromRuns(good.constData(), good.size(), false));
    }
    void DamagedRunsAreRefused() {
        QFETCH(QByteArray, bytes);
        QVERIFY(!Picture::FromRuns(bytes.constData(), bytes.size(), false));
    }

    // The fuzzer's seeds are well-formed pictures, so that it starts from
    // the painting and not only from the checks.
    void FuzzSeedsAreTaken() {
        const QDir seeds(QStringLiteral(VT_FUZZ_CORPUS "/picture"));
        const QStringList names = seeds.entryList(QDir::Files);
        QVERIFY(!names.isEmpty());
        for (const QString& name : names) {
            QFile file(seeds.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const auto picture = Picture::FromRuns(bytes.constData(), bytes.size(), false);
            QVERIFY2(picture, qPrintable(name));
            QCOMPARE(Picture::EncodeRuns(picture->ToImage()), bytes);
        }
    }

    // Bytes that do not last are copied: the picture outlives them.
    void PassingBytesAreCopied() {
        const QImage image = FlatColours();
        QByteArray bytes = Encoded(image);
        const auto picture = Picture::FromRuns(bytes.constData(), bytes.size(), false);
        QVERIFY(picture);
        std::memset(bytes.data(), 0, static_cast<std::size_t>(bytes.size()));
        bytes.clear();
        QCOMPARE(picture->ToImage(), image);
    }

    // The built-in table picture gives the same pixels as painted and as an image.
    void BuiltinPictureGivesTheSamePixelsEitherWay() {
        const auto builtin = MakeBuiltinResources();
        const Picture picture = builtin->BitmapPicture(2029);
        QCOMPARE(picture.size(), QSize(672, 240));
        const QImage pixels = builtin->Bitmap(2029);
        QCOMPARE(pixels.format(), QImage::Format_RGB32);
        QCOMPARE(picture.ToImage(), pixels);
        QCOMPARE(pixels.pixelColor(24, 60), QColor(0, 128, 0));  // zero's felt
        QVERIFY(builtin->BitmapPicture(9999).isNull());
    }
};

}  // namespace vellantorium::test

QTEST_GUILESS_MAIN(vellantorium::test::PictureTest)
#include "picture_test.moc"
