// The English pack as outside data: damaged, hostile or replaced while the
// program runs, it is refused or read safely, never trusted.

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <random>

#include "../platform/resource_pack_builder.h"
#include "application.h"
#include "english_pack.h"
#include "frame_status_bar.h"
#include "message_boxes.h"
#include "resource_source.h"
#include "ui_test_support.h"

namespace vellantorium::test {

namespace {

// Gives an empty array when the pack cannot be opened, so the tests that index into the bytes
// check the size first.
QByteArray RealPack() {
    QFile file(QStringLiteral(VT_PACK_DIR "/vteng.rcc"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The bytes are copied, so the result stays valid when the BuiltPack passed in is a temporary.
QByteArray Bytes(const BuiltPack& pack) {
    return QByteArray(reinterpret_cast<const char*>(pack.bytes.data()), static_cast<qsizetype>(pack.bytes.size()));
}

// Truncating matters where one path is written repeatedly: a shorter pack must not keep the tail
// of the one before it. A failed check here returns from this helper only; the calling test goes
// on, already marked as failed.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Stores the highest byte first: the shifts are 24, 16, 8 and 0, so 0x10000000 becomes the bytes
// 10 00 00 00. The caller has to keep at + 3 inside the array.
void SetWord(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

std::uint32_t Word(const QByteArray& bytes, qsizetype at) {
    std::uint32_t value = 0;
    // The cast to an unsigned byte prevents sign extension. With a signed char, a byte such as
    // 0x80 would widen to 0xffffff80 and overwrite the higher bytes already gathered.
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// Everything the program reads from a pack, as a text to compare.
QString ReadEverything(const ResourceSource& pack) {
    // Missing menus and templates add nothing to the text, so a pack that loses one of them
    // compares differently. The damage tests ignore the result and call this only to make the pack
    // decode its contents.
    QString seen;
    for (int id : {127, 131, 2029, 57665, 61713}) seen += pack.Text(id) + QLatin1Char('|');
    if (const auto menu = pack.Menu(128)) seen += QString::number(menu->items.size());
    for (int id : {102, 311, 3000}) {
        if (const auto dialog = pack.Template(id)) seen += QString::number(dialog->id);
    }
    const QImage picture = pack.Bitmap(2029);
    seen += QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height());
    seen += QString::number(pack.Icon(128).availableSizes().size());
    return seen;
}

// What the code under test writes to standard error.
class CapturedStandardError {
public:
    // Works on descriptor 2 itself, so text is caught whichever route it takes to standard error.
    // The flush comes first, or text already buffered would end up in the capture instead of on
    // the real stream.
    CapturedStandardError() : file_(std::tmpfile()) {
        std::fflush(stderr);
        saved_ = dup(2);
        dup2(fileno(file_), 2);
    }
    // Restores the stream even when Text was not called, as in randomDamageNeverCrashes, and does
    // so before the file behind descriptor 2 is closed.
    ~CapturedStandardError() {
        Restore();
        std::fclose(file_);
    }
    // Ends the capture before reading, so whatever is written afterwards goes to the real stream.
    // At most the first 4096 bytes are returned.
    QString Text() {
        Restore();
        std::rewind(file_);
        QByteArray text(4096, '\0');
        text.resize(static_cast<qsizetype>(std::fread(text.data(), 1, static_cast<std::size_t>(text.size()), file_)));
        return QString::fromLocal8Bit(text);
    }

private:
    // May run twice, from Text and then from the destructor; saved_ at -1 marks the work as done.
    // The flush must precede dup2, so that buffered text still reaches the file.
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_ = -1;
};

}  // namespace

class EnglishPackTest : public QObject {
    Q_OBJECT

private slots:
    void soundPacksLoad() {
        {
            QTemporaryDir dir;
            Write(dir.filePath(QStringLiteral("vteng.rcc")), RealPack());
            const auto real = LoadEnglishPack(dir.path());
            QVERIFY(real);
            QVERIFY(real->Menu(128));
            QCOMPARE(real->Bitmap(2029).size(), QSize(672, 240));
        }

        // A pack made here reads back through the toolkit as written: the
        // check and the toolkit agree on the layout.
        for (std::uint32_t version : {1u, 2u, 3u}) {
            QTemporaryDir made;
            Write(made.filePath(QStringLiteral("vteng.rcc")), Bytes(BuildPack(SoundEntries(), version)));
            const auto pack = LoadEnglishPack(made.path());
            QVERIFY(pack);
            QCOMPARE(pack->Text(127), QStringLiteral("Ready"));
        }
    }

    // Each row damages one thing. The first rows edit the real pack at offsets read from its own
    // header, the "made" ones edit a small built pack, and the compressed ones leave the structure
    // alone and swap one entry.
    void hostilePacksAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray real = RealPack();
        // Checked before the header words at bytes 8 and 12 are touched, since Word and SetWord do
        // no bounds check of their own.
        QVERIFY(real.size() > 24);
        const std::uint32_t tree = Word(real, 8);
        QByteArray farChild = real;
        SetWord(farChild, tree + 10, 0x10000000u);  // the root's first child
        QTest::newRow("root's child far outside") << farChild;
        QByteArray farData = real;
        // 0x7ffffff0 is 15 below the largest signed 32-bit value, so adding even a small offset to
        // it in signed 32-bit arithmetic would overflow.
        SetWord(farData, 12, 0x7ffffff0u);
        QTest::newRow("data far outside") << farData;
        QTest::newRow("cut in half") << real.left(real.size() / 2);

        BuiltPack far = BuildPack(SoundEntries());
        far.SetWord(far.Node(1) + 10, 0x00ffffffu);
        QTest::newRow("made: folder's children outside") << Bytes(far);
        BuiltPack entry = BuildPack(SoundEntries());
        entry.SetWord(entry.Node(2) + 10, 0x7ffffff0u);
        QTest::newRow("made: an entry outside") << Bytes(entry);

        auto bomb = SoundEntries();
        // 4 << 20 is 4194304 equal characters, which zlib shrinks to a tiny fraction, so the file
        // is small and only the unpacked size is large.
        bomb[1] = {"menu_128.txt", std::string(4 << 20, '#'), Packing::Zlib, 0};
        QTest::newRow("menu that decompresses to 4 MB") << Bytes(BuildPack(bomb));
        bomb[1] = {"menu_128.txt", std::string(4 << 20, '#'), Packing::Zlib, 100};
        QTest::newRow("menu that says 100 bytes and gives 4 MB") << Bytes(BuildPack(bomb));
        // The content is not a zstd stream at all; only the stated size, 1u << 30 or 1073741824
        // bytes, is large. The refusal therefore cannot depend on unpacking it.
        bomb[1] = {"menu_128.txt", "junk", Packing::ZstdHeader, 1u << 30};
        QTest::newRow("menu of 1 GB in zstd") << Bytes(BuildPack(bomb));
        QTest::newRow("not a pack") << QByteArray("this is text, not resources\n");
    }

    void hostilePacksAreRefused() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        Write(dir.filePath(QStringLiteral("vteng.rcc")), bytes);
        CapturedStandardError err;
        const auto pack = LoadEnglishPack(dir.path());
        // Taking the text ends the capture, so the messages of the checks below reach the real
        // standard error.
        const QString said = err.Text();
        // A pack that gets through is read before the test fails, which also shows whether reading
        // it would crash.
        if (pack) ReadEverything(*pack);
        QVERIFY(!pack);
        QVERIFY2(said.contains(QStringLiteral("vteng.rcc refused: ")), qPrintable(said));
        // One newline means one message for each refused pack, with no further complaints from the
        // toolkit.
        QCOMPARE(said.count(QLatin1Char('\n')), 1);
    }

    // Small random damage of the real pack, as a disk or a download gives it:
    // each pack is refused or read without a crash.
    void randomDamageNeverCrashes() {
        const QByteArray real = RealPack();
        QVERIFY(!real.isEmpty());
        // The seed is fixed and the generator's sequence is set by the C++ standard, so every run
        // damages the same bytes and a failure can be repeated.
        std::mt19937 random(2024);
        QTemporaryDir dir;
        int loaded = 0;
        for (int i = 0; i < 150; ++i) {
            QByteArray bytes = real;
            const int flips = 1 + static_cast<int>(random() % 4);
            // The header and the tree hold the offsets; damage them most.
            const std::uint32_t tree = Word(real, 8);
            for (int f = 0; f < flips; ++f) {
                const bool inTree = random() % 2 == 0 && tree < static_cast<std::uint32_t>(real.size());
                // About half of the flips land between the tree and the end of the file: with 1000
                // bytes and a tree at 900, the remainder by 100 gives 900 to 999. The bound on
                // tree keeps that divisor above zero.
                const qsizetype at = inTree ? tree + static_cast<qsizetype>(random() % (real.size() - tree))
                                            : static_cast<qsizetype>(random() % real.size());
                bytes[at] = static_cast<char>(random());
            }
            Write(dir.filePath(QStringLiteral("vteng.rcc")), bytes);
            // Keeps the refusal messages out of the test's output; the destructor puts the stream
            // back on every pass.
            CapturedStandardError quiet;
            const auto pack = LoadEnglishPack(dir.path());
            if (pack) {
                ++loaded;
                ReadEverything(*pack);
            }
        }
        // The number is only reported. How many damaged packs load is not a condition of the test.
        qInfo("%d of 150 damaged packs passed the check and were read", loaded);
    }

    // A pack's texts are data: markup in them is shown as it is written, never
    // read as rich text (which could load the files it names).
    void packTextsAreShownAsPlainText() {
        QTemporaryDir store;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
        {
            // The inner scope destroys this object, which writes the value to disk before the
            // application starts and reads it.
            QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("MFC local application"),
                          QStringLiteral("Vellantorium"));
            raw.setValue(QStringLiteral("Workspace/Language"), 1);
        }
        auto entries = SoundEntries();
        entries[0].bytes =
            "57345 \"<img src=\\\"/dev/zero\\\"> Ready\"\n"
            "154 \"<b>Spins</b> %d\"\n"
            "59137 \"<u>CAP</u>\"\n";
        QTemporaryDir packDir;
        Write(packDir.filePath(QStringLiteral("vteng.rcc")), Bytes(BuildPack(entries)));
        WindowHarness harness;
        Application app(TableWindow::Services{harness.resources, harness.tone, harness.boxes, harness.configFiles,
                                              harness.logFile, harness.clock},
                        packDir.path());
        QVERIFY(app.Start());
        QVERIFY(app.englishLoaded());
        MainWindow& frame = *app.frame();
        // Text 154 serves as the format of the count, so its tags must come out unchanged around
        // the number put in for %d.
        QCOMPARE(frame.frameStatusBar().CountText(), QStringLiteral("<b>Spins</b> 0"));
        const QList<QLabel*> labels = frame.findChildren<QLabel*>();
        // Guards the loop below, which would pass without checking anything if no labels were
        // found.
        QVERIFY(labels.size() >= 5);
        for (const QLabel* label : labels) {
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->text()));
        }
        frame.close();
    }

    void messageBoxesShowPlainText() {
        const QString text = QStringLiteral("<img src=\"/dev/zero\"> <b>Введите число.</b>");
        QList<Qt::TextFormat> formats;
        // Runs inside the box's own event loop: the timer is queued before the blocking call and
        // fires once the box is up. Closing the box with done is what lets Inform and AskYesNo
        // return.
        const auto answer = [&formats] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
                    formats << box->textFormat();
                    box->done(QMessageBox::Yes);
                }
            }
        };
        QtMessageBoxes boxes;
        QTimer::singleShot(0, answer);
        boxes.Inform(nullptr, QStringLiteral("<b>title</b>"), text);
        QTimer::singleShot(0, answer);
        boxes.AskYesNo(nullptr, QStringLiteral("<b>title</b>"), text);
        // Two entries also prove that each call really showed one box.
        QCOMPARE(formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText}));
    }

    // The pack is read once: replacing or cutting the file afterwards changes
    // nothing that the program reads.
    void replacingThePackWhileItIsUsed() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vteng.rcc"));
        Write(path, RealPack());
        const auto pack = LoadEnglishPack(dir.path());
        QVERIFY(pack);
        const QString before = ReadEverything(*pack);
        {
            // Cut in place, as a copy over the file does before it writes.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The same file is shortened rather than a new one put in its place, so a pack still
            // mapped from it would lose its contents here.
            QVERIFY(file.resize(0));
        }
        QCOMPARE(ReadEverything(*pack), before);
        Write(path, QByteArray(100, 'x'));
        QCOMPARE(ReadEverything(*pack), before);
    }
};

}  // namespace vellantorium::test

// The test class is declared in a .cpp file, so its generated meta-object code has to be included
// after it.
QTEST_MAIN(vellantorium::test::EnglishPackTest)
#include "english_pack_test.moc"
