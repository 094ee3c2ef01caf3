/*
 * Checks where the program looks for its English pack: first the candidate folders worked out from
 * the program's folder, then the choice among them by which folder really holds the pack file. The
 * choice is tested on real files in a temporary tree that stands in for the file system root, and
 * each data row builds its own folders there and removes them at the end.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "english_pack.h"
#include "english_pack_directories.h"

using vellantorium::EnglishPackDirectories;
using vellantorium::FindEnglishPackDirectory;
using vellantorium::kEnglishPackName;

class EnglishPackDirectoriesTest : public QObject {
    Q_OBJECT

private:
    // One folder serves all data rows and is deleted with the test object.
    QTemporaryDir root_;

    QString Path(const QString& relative) const { return root_.path() + relative; }
    // An empty file is enough, as the search is tested only for where the pack lies.
    void Touch(const QString& directory) {
        QVERIFY(QDir().mkpath(directory));
        QFile pack(QDir(directory).filePath(QString::fromLatin1(kEnglishPackName)));
        QVERIFY(pack.open(QIODevice::WriteOnly));
    }

private slots:
    void besideTheProgramThenTheSharedDataFolder() {
        QCOMPARE(EnglishPackDirectories(QStringLiteral("/usr/bin")),
                 (QStringList{QStringLiteral("/usr/bin"), QStringLiteral("/usr/share/vellantorium")}));
        // An unpacked package keeps its layout wherever it lies.
        QCOMPARE(EnglishPackDirectories(QStringLiteral("/tmp/root/usr/bin")).last(),
                 QStringLiteral("/tmp/root/usr/share/vellantorium"));
    }

    void findsThePackWhereItLies_data() {
        QTest::addColumn<QStringList>("packs");
        QTest::addColumn<QString>("expected");
        // With no pack anywhere the answer is still the program's folder, not an empty path.
        QTest::newRow("none") << QStringList{} << QStringLiteral("/usr/bin");
        QTest::newRow("shared data") << QStringList{QStringLiteral("/usr/share/vellantorium")}
                                     << QStringLiteral("/usr/share/vellantorium");
        // The shared folder is filled first, so the result cannot come from the order of creation.
        QTest::newRow("beside wins") << QStringList{QStringLiteral("/usr/share/vellantorium"),
                                                    QStringLiteral("/usr/bin")}
                                     << QStringLiteral("/usr/bin");
        QTest::newRow("another folder of share")
            << QStringList{QStringLiteral("/usr/share/other")} << QStringLiteral("/usr/bin");
    }

    void findsThePackWhereItLies() {
        QFETCH(QStringList, packs);
        QFETCH(QString, expected);
        QVERIFY(root_.isValid());
        // The program's folder must exist even in rows that put no pack there.
        QVERIFY(QDir().mkpath(Path(QStringLiteral("/usr/bin"))));
        for (const QString& pack : packs) Touch(Path(pack));
        QCOMPARE(FindEnglishPackDirectory(Path(QStringLiteral("/usr/bin"))), Path(expected));
        // A pack left behind would be found by the next row.
        QVERIFY(QDir(Path(QStringLiteral("/usr"))).removeRecursively());
    }
};

QTEST_GUILESS_MAIN(EnglishPackDirectoriesTest)
#include "english_pack_directories_test.moc"
