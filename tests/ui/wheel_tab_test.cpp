// The statistics window's wheel tab: it follows spins, undo and reset, says
// what the scan and the signature found, exports, and fits at the window's
// default size in both languages.
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "active_resources.h"
#include "english_pack.h"
#include "play_stats.h"
#include "stats_window.h"
#include "tracker.h"
#include "wheel_tab.h"

namespace vellantorium {

class WheelTabTest : public QObject {
    Q_OBJECT

private:
    struct Session {
        Session() : stats(tracker) { stats.Sync(tracker, PlayStats::Command::Other); }
        void Spin(int number) {
            tracker.EnterNumber(number);
            stats.Sync(tracker, PlayStats::Command::Spin);
        }
        Tracker tracker;
        PlayStats stats;
    };

    QTemporaryDir dir_;
    ActiveResources resources_;
    std::unique_ptr<ResourceSource> english_;

    std::unique_ptr<StatsWindow> Window(Session& session) {
        auto window = std::make_unique<StatsWindow>(session.stats, resources_,
                                                    dir_.filePath(QStringLiteral("log.txt")).toStdString());
        window->tabs()->setCurrentIndex(StatsWindow::kWheelTab);
        return window;
    }

private slots:
    void initTestCase() {
        english_ = LoadEnglishPack(QStringLiteral(VT_PACK_DIR), &resources_.Builtin());
        QVERIFY(english_ != nullptr);
    }

    void followsSpinsUndoAndReset() {
        Session session;
        auto window = Window(session);
        window->show();
        WheelTab& tab = *window->wheelTab();
        QCOMPARE(window->tabs()->tabText(StatsWindow::kWheelTab), QStringLiteral("Колесо"));
        QCOMPARE(tab.wheelPicture().last, -1);
        for (const int n : {17, 34, 6, 17, 34}) {
            session.Spin(n);
            window->Refresh();
        }
        QCOMPARE(tab.wheelPicture().last, 34);
        QCOMPARE(tab.wheelPicture().counts[17], 2);
        // Orphelins holds all five; Voisins none.
        QCOMPARE(tab.sectorsTable()->item(2, 1)->text(), QStringLiteral("5"));
        QCOMPARE(tab.sectorsTable()->item(0, 1)->text(), QStringLiteral("0"));
        QCOMPARE(tab.sectorsTable()->item(2, 3)->text(), QStringLiteral("100,0 % (21,6 %)"));
        // Three pockets 17, 34, 6 hold all five spins where 5 * 3 / 37 were
        // expected: too rare for the simulation to count, so a bound.
        QVERIFY2(tab.summaryLabel()->text().startsWith(QStringLiteral(
                     "Сектор 3 кармана 17–6 выпал 5 раз вместо 0,4; так часто где-нибудь на колесе бывает реже, "
                     "чем в 1 из")),
                 qPrintable(tab.summaryLabel()->text()));
        // 17 to 34 is one pocket, 34 to 6 one, 6 to 17 thirty-five: distances 1 and 35 hold three and one.
        QCOMPARE(tab.distancePicture().distances[1], 3);
        QCOMPARE(tab.distancePicture().distances[35], 1);

        session.tracker.Undo();
        session.stats.Sync(session.tracker, PlayStats::Command::Undo);
        window->Refresh();
        QCOMPARE(tab.wheelPicture().last, 17);
        QCOMPARE(tab.distancePicture().distances[1], 2);
        QCOMPARE(tab.sectorsTable()->item(2, 1)->text(), QStringLiteral("4"));

        // A reset keeps the wheel's spins, as on the other tabs.
        session.tracker.Reset();
        session.stats.Sync(session.tracker, PlayStats::Command::Reset);
        window->Refresh();
        QCOMPARE(tab.wheelPicture().counts[17], 2);
        QCOMPARE(tab.wheelPicture().last, 17);
    }

    // A refresh while another tab is in view waits until the wheel is shown.
    void hiddenTabCatchesUpWhenShown() {
        Session session;
        auto window = Window(session);
        window->tabs()->setCurrentIndex(StatsWindow::kNumbersTab);
        window->show();
        session.Spin(0);
        window->Refresh();
        QCOMPARE(window->wheelTab()->wheelPicture().last, -1);
        window->tabs()->setCurrentIndex(StatsWindow::kWheelTab);
        QCOMPARE(window->wheelTab()->wheelPicture().last, 0);
        QCOMPARE(window->wheelTab()->summaryLabel()->text().count(QLatin1Char('\n')), 3);
    }

    void exportsPictureAndTable() {
        Session session;
        for (const int n : {0, 32, 15, 0}) session.Spin(n);
        auto window = Window(session);
        window->show();
        const QString png = dir_.filePath(QStringLiteral("wheel.png"));
        const QString csv = dir_.filePath(QStringLiteral("wheel.csv"));
        QVERIFY(window->SaveChartPng(StatsWindow::kWheelTab, png));
        QVERIFY(window->SaveTableCsv(StatsWindow::kWheelTab, csv));
        QImage image(png);
        QCOMPARE(image.size(), window->wheelTab()->picture()->size());
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 38);
        QCOMPARE(lines[0],
                 QStringLiteral("position,number,hits,expected,sectors,distance,distance_hits,distance_expected"));
        // Zero twice; from 15 back to zero is 35 pockets clockwise.
        QCOMPARE(lines[1], QStringLiteral("0,0,2,0.108108108,voisins jeu_zero,0,0,0.0810810811"));
        QCOMPARE(lines[36], QStringLiteral("35,3,0,0.108108108,voisins jeu_zero,35,1,0.0810810811"));
        QCOMPARE(lines[2].section(QLatin1Char(','), 6, 6), QStringLiteral("2"));
        // Never over the program's own files.
        QVERIFY(!window->SaveTableCsv(StatsWindow::kWheelTab, dir_.filePath(QStringLiteral("log.txt"))));
    }

    void fitsAtTheDefaultSize_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        // The default size, and what is left of it beside the table window on a 1366 x 768 screen.
        for (const QString language : {QStringLiteral("ru"), QStringLiteral("en")}) {
            QTest::newRow(qPrintable(language + QStringLiteral("-900"))) << language << 900;
            QTest::newRow(qPrintable(language + QStringLiteral("-686"))) << language << 686;
        }
    }
    void fitsAtTheDefaultSize() {
        QFETCH(QString, language);
        QFETCH(int, width);
        resources_.SetActive(language == QStringLiteral("en") ? english_.get() : nullptr);
        Session session;
        // Long enough for every line, and a sector that stands out so that its bound is given.
        for (int i = 0; i < 600; ++i) session.Spin(i % 3 == 0 ? 17 : static_cast<int>((i * 7919) % 37));
        auto window = Window(session);
        window->Retranslate();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->size(), QSize(900, 640));
        window->resize(width, 640);
        QApplication::processEvents();
        const WheelTab& tab = *window->wheelTab();
        QLabel* summary = tab.summaryLabel();
        QCOMPARE(summary->text().count(QLatin1Char('\n')), 3);
        QVERIFY2(summary->height() >= summary->heightForWidth(summary->width()),
                 qPrintable(
                     QStringLiteral("%1 < %2").arg(summary->height()).arg(summary->heightForWidth(summary->width()))));
        QTableWidget* table = tab.sectorsTable();
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(table->verticalScrollBar()->maximum(), 0);
        for (const QWidget* child : tab.picture()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(child->width() >= child->minimumWidth() && child->height() >= child->minimumHeight(),
                     child->metaObject()->className());
        }
        // The legend under the wheel, each line within the wheel's width.
        const QWidget* wheel = tab.wheelView();
        const auto& picture = tab.wheelPicture();
        for (const QString& text : {picture.title, picture.marks, picture.fewer + picture.asExpected + picture.more}) {
            QVERIFY2(wheel->fontMetrics().horizontalAdvance(text) <= wheel->width() - 8, qPrintable(text));
        }
        resources_.SetActive(nullptr);
    }
};

}  // namespace vellantorium

QTEST_MAIN(vellantorium::WheelTabTest)
#include "wheel_tab_test.moc"
