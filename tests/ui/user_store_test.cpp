// The per-user store over a temporary folder: damaged values, and values
// written together.

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>

#include "user_store.h"

namespace vellantorium::test {

// Plants values in the settings file through plain QSettings and checks what UserStore reads back,
// then checks when its own writes reach the disk. Each run gets a fresh folder from init, which
// must redirect QSettings before any settings object is made. Raw and FileBytes name the same
// organisation and application, so both see the file the store works on.
class UserStoreTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;

    static QSettings Raw() {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("MFC local application"),
                         QStringLiteral("Vellantorium"));
    }
    // Read past QSettings, which shares unwritten values between its objects
    // and writes them when any of them goes.
    QByteArray FileBytes() const {
        // A file that cannot be opened reads as empty, which the write test rules out before it
        // compares.
        QFile file(dir_->filePath(QStringLiteral("MFC local application/Vellantorium.conf")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }

private slots:
    // Runs before every data row too, so no stored value carries over to the next one.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_->path());
    }

    void valuesBeyondAnIntCountAsMissing_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("read");
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("negative") << "-5" << -5;
        QTest::newRow("largest int") << "2147483647" << INT_MAX;
        QTest::newRow("smallest int") << "-2147483648" << INT_MIN;
        // Cut to 32 bits, 4294967297 would read as 1; getting the default 77 shows the value was
        // refused whole.
        QTest::newRow("2^32 + 1 wraps to 1") << "4294967297" << 77;
        QTest::newRow("2^31") << "2147483648" << 77;
        QTest::newRow("below the smallest") << "-2147483649" << 77;
        QTest::newRow("2^63") << "9223372036854775808" << 77;
        QTest::newRow("not a number") << "one" << 77;
        QTest::newRow("empty") << "" << 77;
    }
    void valuesBeyondAnIntCountAsMissing() {
        QFETCH(QString, stored);
        QFETCH(int, read);
        {
            // The block ends this object, and with it writes the value, before the store reads.
            QSettings raw = Raw();
            raw.setValue(QStringLiteral("Workspace/Language"), stored);
        }
        const UserStore store;
        QCOMPARE(store.ReadInt(kWorkspaceSection, "Language", 77), read);
    }

    // Several values reach the file in one write, not one each.
    void valuesAreWrittenTogetherOnce() {
        {
            // Gives the file contents to compare with, and an entry the store never touches that
            // must survive its flush.
            QSettings raw = Raw();
            raw.setValue(QStringLiteral("Workspace/Other"), 5);
        }
        const QByteArray before = FileBytes();
        QVERIFY(!before.isEmpty());
        UserStore store;
        store.WriteInt(kWorkspaceSection, "Language", 1);
        store.WriteInt(kPlacementSection, "ShowCmd", 0);
        store.RemoveSection(kMenuBarStateSection);
        // Two writes and a removal have been made, yet the bytes on disk are still the old ones
        // until Flush.
        QCOMPARE(FileBytes(), before);
        store.Flush();
        const QByteArray after = FileBytes();
        QVERIFY(after.contains("Language=1"));
        QVERIFY(after.contains("ShowCmd=0"));
        QVERIFY(after.contains("Other=5"));
        // The default is 0, so 1 can come from the stored value alone.
        QCOMPARE(store.ReadInt(kWorkspaceSection, "Language", 0), 1);
    }
};

}  // namespace vellantorium::test

QTEST_GUILESS_MAIN(vellantorium::test::UserStoreTest)
#include "user_store_test.moc"
