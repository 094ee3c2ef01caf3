// The manual: the same chapters in both languages, F1 at the chapter of the
// window in front (a modal dialog's too), and the one-line hints of the readings.

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>
#include <QtTest>
#include <memory>

#include "english_pack.h"
#include "main_window.h"
#include "manual_window.h"
#include "ui_ids.h"
#include "ui_test_support.h"
#include "application.h"

namespace vellantorium::test {

namespace {

// The names stay in document order with repeats kept; the tests rely on both when they compare
// languages and look for duplicates.
QStringList Anchors(const QString& html) {
    QStringList names;
    for (const auto& match : QRegularExpression(QStringLiteral("<a name=\"([^\"]+)\"")).globalMatch(html)) {
        names << match.captured(1);
    }
    return names;
}

// Collects links within the page. The pattern also accepts a bare "#", whose empty name then fails
// the look-up among the anchors.
QStringList Links(const QString& html) {
    QStringList names;
    for (const auto& match : QRegularExpression(QStringLiteral("href=\"#([^\"]*)\"")).globalMatch(html)) {
        names << match.captured(1);
    }
    return names;
}

// Reads the ids from the file itself, so a text that a loaded source would take from the other
// language still shows up as missing. An unreadable file gives an empty set.
QSet<int> TextIds(const QString& language) {
    QFile file(QStringLiteral(VT_RESOURCES_DIR "/%1/strings.txt").arg(language));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QSet<int> ids;
    const QRegularExpression line(QStringLiteral("^(\\d+)\\s"));
    for (const QByteArray& each : file.readAll().split('\n')) {
        const auto match = line.match(QString::fromUtf8(each));
        if (match.hasMatch()) ids.insert(match.captured(1).toInt());
    }
    return ids;
}

// The heading at the top of the manual's view.
QString TopHeading(ManualWindow& manual) {
    QTextBrowser& browser = manual.browser();
    // The position is in viewport coordinates, so this is the text block now scrolled to the top
    // left corner.
    return browser.cursorForPosition(QPoint(4, 4)).block().text().trimmed();
}

}  // namespace

// Runs the application with the harness's services, so resources, boxes and clock must outlive it.
// The tests hold the application in a local variable, which is gone before cleanup drops the
// harness.
class ManualTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> storeDir_;
    std::unique_ptr<WindowHarness> harness_;

    std::unique_ptr<Application> Start() {
        auto app = std::make_unique<Application>(
            TableWindow::Services{harness_->resources, harness_->tone, harness_->boxes, harness_->configFiles,
                                       harness_->logFile, harness_->clock},
            QStringLiteral(VT_PACK_DIR));
        // A helper with a return value can't use QVERIFY, so a failed start is reported as null
        // for the test to check.
        if (!app->Start()) return nullptr;
        return app;
    }

private slots:
    void init() {
        storeDir_ = std::make_unique<QTemporaryDir>();
        // Sends native user settings to a new temporary folder where Qt lets the path be changed.
        // It must come before a QSettings is made, as existing objects keep their path.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, storeDir_->path());
        harness_ = std::make_unique<WindowHarness>();
    }
    void cleanup() { harness_.reset(); }

    // A text or a chapter missing in one language shows the other's, or nothing.
    void bothLanguagesHoldTheSameTextsAndChapters() {
        const QSet<int> russian = TextIds(QStringLiteral("ru"));
        // Guards the next comparison: two unreadable files would give two equal, empty sets.
        QVERIFY(russian.contains(kManualTitleTextId));
        QCOMPARE(TextIds(QStringLiteral("en")), russian);

        const auto english = LoadEnglishPack(QStringLiteral(VT_PACK_DIR), &harness_->resources.Builtin());
        QVERIFY(english != nullptr);
        const QString ru = harness_->resources.Builtin().Manual();
        const QString en = english->Manual();
        QVERIFY(ru.contains(QStringLiteral("Ввод спинов")));
        // Without this check a Russian manual returned for English would pass the anchor
        // comparison, being equal to itself.
        QVERIFY(en.contains(QStringLiteral("Entering spins")));
        QCOMPARE(Anchors(en), Anchors(ru));
        for (const QString& manual : {ru, en}) {
            QStringList anchors = Anchors(manual);
            // removeDuplicates returns how many entries it took out, so 0 means every anchor name
            // is unique.
            QCOMPARE(anchors.removeDuplicates(), 0);
            for (const QString& link : Links(manual)) QVERIFY2(anchors.contains(link), qPrintable(link));
            // Every chapter a window names.
            for (const char* chapter : {"contents", "entry", "table", "settings", "rules", "stats-numbers",
                                        "stats-sleepers", "stats-score", "stats-wheel", "backtest", "limits"}) {
                QVERIFY2(anchors.contains(QLatin1String(chapter)), chapter);
            }
        }
    }

    // Shown on hover over a column or a field: one line, on any screen.
    void hintsAreOneLineThatFits() {
        const auto english = LoadEnglishPack(QStringLiteral(VT_PACK_DIR), &harness_->resources.Builtin());
        QVERIFY(english != nullptr);
        const QFontMetrics metrics(QToolTip::font());
        QList<int> ids{kManualCommand};
        // Five sleeper hints and five limit hints join the manual command's own hint: eleven ids
        // in each language.
        for (int k = 0; k < 5; ++k) ids << kFirstSleeperHintTextId + k << kFirstLimitHintTextId + k;
        for (const ResourceSource* language :
             std::initializer_list<const ResourceSource*>{&harness_->resources.Builtin(), english.get()}) {
            for (int id : ids) {
                const QString text = language->Text(id);
                // The message gives the id, because an empty text would say nothing about which
                // hint failed.
                QVERIFY2(!text.isEmpty() && !text.contains(QLatin1Char('\n')), qPrintable(QString::number(id)));
                QVERIFY2(metrics.horizontalAdvance(text) < 1000, qPrintable(text));
            }
        }
    }

    void f1OpensTheChapterOfTheWindowInFront() {
        auto app = Start();
        QVERIFY(app != nullptr);
        MainWindow& frame = *app->frame();
        frame.activateWindow();
        frame.OnCommand(kManualCommand);
        ManualWindow* manual = frame.manualWindow();
        QVERIFY(manual != nullptr);
        QCOMPARE(manual->shownChapter(), QStringLiteral("entry"));
        QCOMPARE(manual->windowTitle(), QStringLiteral("Справка"));
        // The view has moved down from the top, so the chapter was scrolled to and not just noted.
        QVERIFY(manual->browser().verticalScrollBar()->value() > 0);
        QCOMPARE(TopHeading(*manual), QStringLiteral("Ввод спинов"));

        // From the manual itself, a link of its contents moves within it; F1
        // there asks for the contents.
        manual->browser().scrollToAnchor(QStringLiteral("contents"));
        // Emitting the signal stands in for a mouse click on the link.
        emit manual->browser().anchorClicked(QUrl(QStringLiteral("#limits")));
        QCOMPARE(TopHeading(*manual), QStringLiteral("Лимиты и риск"));
        // The fragment names a real chapter, but the address is on another host, so the view must
        // stay where it was.
        emit manual->browser().anchorClicked(QUrl(QStringLiteral("https://example.org/#entry")));
        QCOMPARE(TopHeading(*manual), QStringLiteral("Лимиты и риск"));
        QCOMPARE(ManualChapterOf(manual), QStringLiteral("contents"));

        // In English after the switch, in the one window.
        frame.OnCommand(kLanguageCommand);
        frame.OnCommand(kManualCommand);
        // The window is reused: its title changes to English and it leaves the limits chapter for
        // the frame's own.
        QCOMPARE(frame.manualWindow(), manual);
        QCOMPARE(manual->windowTitle(), QStringLiteral("Help"));
        QCOMPARE(TopHeading(*manual), QStringLiteral("Entering spins"));
        app->frame()->close();
    }

    // A modal dialog blocks the frame's menu and every other window: F1
    // there opens a manual of the dialog's own, at its chapter.
    void f1InAModalDialogOpensItsChapter() {
        auto app = Start();
        QVERIFY(app != nullptr);
        MainWindow& frame = *app->frame();
        QString shown;
        bool reachable = false;
        // Queued before the command, because OnCommand does not return until the modal dialog
        // closes; the timer fires inside the dialog's event loop.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            // Without a dialog shown stays empty, and the comparison at the end fails.
            if (dialog == nullptr) return;
            QTest::keyClick(dialog, Qt::Key_F1);
            // The manual is looked for among the dialog's children, so one owned by the frame
            // would not be found.
            for (auto* manual : dialog->findChildren<ManualWindow*>()) {
                shown = manual->shownChapter();
                reachable = manual->isVisible();  // the modal dialog's own window: not blocked by it
                manual->close();
            }
            // Closing the dialog ends its loop and lets OnCommand return; otherwise the test would
            // hang there.
            dialog->close();
        });
        frame.OnCommand(kLimitsCommand);
        QCOMPARE(shown, QStringLiteral("limits"));
        QVERIFY(reachable);
        app->frame()->close();
    }
};

}  // namespace vellantorium::test

// Creates a QApplication, needed for the windows, the tooltip font and the modal dialog.
QTEST_MAIN(vellantorium::test::ManualTest)
#include "manual_test.moc"
