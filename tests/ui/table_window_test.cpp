// The table window under the offscreen platform: making it, its fields, clicks,
// painting and its end.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStringEncoder>
#include <QTest>
#include <memory>
#include <utility>
#include <vector>

#include "paste_spins_dialog.h"
#include "property_dialog.h"
#include "table_geometry.h"
#include "tracker_edit.h"
#include "ui_test_support.h"

namespace vellantorium {

namespace {

// Pixels are compared with these by exact equality, so a blended pixel at a glyph's edge counts as
// none of them.
const QColor kGreen(0, 255, 0);
const QColor kWhite(255, 255, 255);
const QColor kFrameBlue(0, 0, 200);

struct Counts {
    int green = 0;
    int white = 0;
};

// The colours in the part of a number's cell where its counter is drawn,
// inside the cell's own lines.
Counts CounterPixels(const QImage& image, int n) {
    const TableRect cell = NumberCell(n);
    Counts counts;
    for (int y = cell.top + 35; y <= cell.top + 45; ++y) {
        for (int x = cell.left + 29; x <= cell.left + 45; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == kGreen) ++counts.green;
            if (c == kWhite) ++counts.white;
        }
    }
    return counts;
}

// The log is checked as raw bytes, so Cyrillic text expected in it has to be put into the same
// single-byte coding first.
QByteArray Cp1251(const QString& text) {
    QStringEncoder encoder("windows-1251");
    return encoder(text);
}

// Categories 0 and 8 advise on every spin and sound; the others are off.
std::unique_ptr<Tracker> TwoToneTracker() {
    auto tracker = std::make_unique<Tracker>();
    for (int k = 0; k < kCategoryCount; ++k) {
        // Sound and thresholds are set alike for every category, so it is this flag alone that
        // keeps the other categories quiet.
        Edit(*tracker).categories[k].enabled = (k == 0 || k == 8) ? 1 : 0;
        Edit(*tracker).categories[k].soundSignal = 1;
        for (BetItem& item : Edit(*tracker).ItemsInUse(k)) item.threshold = item.threshold1 = item.threshold2 = 1;
    }
    return tracker;
}

// A file that can't be opened reads as empty, the same as an empty one. The file is opened without
// text translation, so the \r\n pairs the tests look for arrive as they were written.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Qt Test runs each private slot as a test, except init and cleanup, which it runs around every
// test and every data row, and the _data slots, which supply the rows. No window, log or recorded
// message carries over from one test to the next.
class TableWindowTest : public QObject {
    Q_OBJECT

private:
    // Declared before window_ so that it is destroyed after it: the window writes to the harness's
    // log while it is going away.
    std::unique_ptr<test::WindowHarness> harness_;
    std::unique_ptr<TableWindow> window_;

    // The template has to be applied before the window is shown, and the wait for exposure comes
    // before a test clicks or grabs. A test that needs files in place before the window is made
    // must create them before calling this.
    void MakeShown(std::unique_ptr<Tracker> tracker = nullptr) {
        window_ = harness_->Make(std::move(tracker));
        window_->MakeFromTemplate();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    // Renders the window and its child widgets into an image through their own paint code, not
    // from the screen, so it also works while the window is minimised.
    QImage Grab() { return window_->grab().toImage(); }

private slots:
    void init() { harness_ = std::make_unique<test::WindowHarness>(); }
    void cleanup() {
        // The window goes first because its end still writes the session's last lines to the
        // harness's log. Tests that have already reset it leave a null pointer here, and resetting
        // that does nothing.
        window_.reset();
        harness_.reset();
    }

    void WindowIsLaidOutFromItsTemplate() {
        MakeShown();
        QCOMPARE(window_->size(), QSize(672, 284));
        QCOMPARE(window_->FieldEdit(Field::Chip)->geometry(), QRect(252, 247, 60, 23));
        QCOMPARE(window_->FieldEdit(Field::Recent)->geometry(), QRect(86, 247, 115, 23));
        QCOMPARE(window_->FieldEdit(Field::Score)->geometry(), QRect(354, 247, 96, 23));
        QVERIFY(window_->FieldEdit(Field::Score)->isReadOnly());
        QVERIFY(!window_->FieldEdit(Field::Chip)->isReadOnly());
        QStringList labels;
        // findChildren keeps the order of the children, so the comparison below fixes the number
        // and order of the labels as well as their texts.
        for (const QLabel* label : window_->findChildren<QLabel*>()) labels << label->text();
        QCOMPARE(labels, (QStringList{QStringLiteral("Числа"), QStringLiteral("Фишка"), QStringLiteral("Счет")}));
        QCOMPARE(window_->FieldEdit(Field::Chip)->text(), QStringLiteral("1"));
        QCOMPARE(window_->FieldEdit(Field::Score)->text(), QStringLiteral("0"));
        QVERIFY(!window_->appIcon().isNull());
        QVERIFY(harness_->boxes.asked.empty());
    }

    void BothConfigurationsAskWhichToLoad() {
        for (const char* name : {"vellantorium.config1", "vellantoriumv2.cfg"}) {
            QFile file(harness_->directory.filePath(QString::fromLatin1(name)));
            // Opening for writing creates an empty file, and its existence is enough to bring up
            // the question; the contents play no part here.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        window_ = harness_->Make();
        window_->MakeFromTemplate();
        // The size is checked before the element is read: a failed QCOMPARE returns from the test,
        // so asked[0] is not reached when nothing was asked.
        QCOMPARE(harness_->boxes.asked.size(), std::size_t{1});
        QCOMPARE(harness_->boxes.asked[0],
                 QStringLiteral("Vellantorium: Обнаружена и старая и новая конфигурации. Загрузить старую?"));
    }

    void LeftClickEntersTheNumberAndWritesTheFields() {
        MakeShown();
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, QPoint(100, 10));  // 6
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, QPoint(20, 20));   // 0
        Tracker& t = window_->tracker();
        QCOMPARE(Edit(t).spinCount, 2);
        // Items(9) is indexed by the number itself. After 6 and then 0, the 6 has been missing for
        // one spin and the 0, which came last, for none.
        QCOMPARE(Edit(t).Items(9)[6].absenceCount, 1);
        QCOMPARE(Edit(t).Items(9)[0].absenceCount, 0);
        QCOMPARE(window_->FieldEdit(Field::Recent)->text(), QString::fromStdString(t.RecentText()));
        // The comparison above would also hold for two empty strings; this shows that the entered
        // number really got into the field.
        QVERIFY(window_->FieldEdit(Field::Recent)->text().contains(QStringLiteral("6")));
        const QByteArray log = ReadAll(harness_->LogPath());
        // The session's start and the spin carry the same time, 14:05:07, because the harness's
        // clock stands still; that is what makes exact log text testable.
        QVERIFY(log.contains(Cp1251(QStringLiteral("Начало сессии - 14:05:07  09:03:2024"))));
        QVERIFY(log.contains(" 0 - 14:05:07\r\n"));
    }

    void ClicksBesideTheNumbersChangeNothing() {
        MakeShown();
        // The points are one to the right of the numbers, two in the rows below them and one in
        // the empty lower left corner, outside the table.
        for (const QPoint point : {QPoint(630, 10), QPoint(100, 150), QPoint(100, 200), QPoint(10, 200)}) {
            QTest::mouseClick(window_.get(), Qt::LeftButton, {}, point);
        }
        // The same point enters 6 when clicked with the left button, so the button is what makes
        // the difference.
        QTest::mouseClick(window_.get(), Qt::RightButton, {}, QPoint(100, 10));
        QCOMPARE(window_->tracker().spinCount, 0);
        QVERIFY(!QFile::exists(harness_->LogPath()) || ReadAll(harness_->LogPath()).isEmpty());
        // A tone may come after the click has returned, so its absence can be told only by waiting
        // a while for the first one.
        QVERIFY(!harness_->tone.WaitFor(1, std::chrono::milliseconds(150)));
    }

    void ChipValueWithoutANumberDropsTheClick() {
        MakeShown();
        // QApplication::focusWidget() is null unless a window of the application is active, so the
        // focus check below depends on this.
        QApplication::setActiveWindow(window_.get());
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QLineEdit* chip = window_->FieldEdit(Field::Chip);
        chip->setText(QStringLiteral("abc"));
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, QPoint(100, 10));
        QCOMPARE(window_->tracker().spinCount, 0);
        QCOMPARE(harness_->boxes.informed, (std::vector<QString>{QStringLiteral("Vellantorium: Введите число.")}));
        // The field gets the focus with its text selected, so the next key typed replaces the bad
        // value.
        QCOMPARE(QApplication::focusWidget(), chip);
        QCOMPARE(chip->selectedText(), QStringLiteral("abc"));

        chip->setText(QStringLiteral("0,5"));  // the comma ends the number
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, QPoint(100, 10));
        // "0,5" is read as 0, which does count as a number: the spin is entered, and the field is
        // rewritten from the stored value, losing the ",5".
        QCOMPARE(window_->tracker().spinCount, 1);
        QCOMPARE(window_->tracker().chipValue, 0.0f);
        QCOMPARE(chip->text(), QStringLiteral("0"));
        // Still the one message from "abc"; the second click added none.
        QCOMPARE(harness_->boxes.informed.size(), std::size_t{1});
    }

    void LargestCountersAreGreen() {
        MakeShown();
        QImage image = Grab();
        for (int n = 0; n <= 36; ++n) {  // all 0: all the largest
            const Counts c = CounterPixels(image, n);
            // One colour must be there and the other missing, so a half-repainted counter fails
            // too. The message gives the number, since the line alone doesn't tell which turn of
            // the loop failed.
            QVERIFY2(c.green > 0 && c.white == 0, qPrintable(QString::number(n)));
        }
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, QPoint(100, 10));   // 6
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, QPoint(100, 100));  // 4
        image = Grab();
        // Every cell is looked at again, not just the two clicked, because a spin changes the
        // counters of all the other numbers as well.
        for (int n = 0; n <= 36; ++n) {
            const Counts c = CounterPixels(image, n);
            const bool largest = n != 6 && n != 4;  // 2 spins apart from 6 (1) and 4 (0)
            QVERIFY2(largest ? (c.green > 0 && c.white == 0) : (c.white > 0 && c.green == 0),
                     qPrintable(QString::number(n)));
        }
    }

    void StakeBoxesFollowTheTracker_data() {
        QTest::addColumn<int>("showBets");
        QTest::addColumn<int>("enabled");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("stake");
        QTest::addColumn<bool>("box");
        // Each later row differs from this one in a single input, so a failing row points at the
        // condition that broke. A stake of 0 still gets its box: the step decides whether there is
        // a bet, not the amount.
        QTest::newRow("advised") << 1 << 1 << 0 << 7 << true;
        QTest::newRow("stake 0") << 1 << 1 << 0 << 0 << true;
        QTest::newRow("stakes hidden") << 0 << 1 << 0 << 7 << false;
        QTest::newRow("category off") << 1 << 0 << 0 << 7 << false;
        QTest::newRow("no bet") << 1 << 1 << -1 << 7 << false;
        QTest::newRow("beyond the progression") << 1 << 1 << 1 << 7 << false;
    }
    void StakeBoxesFollowTheTracker() {
        QFETCH(int, showBets);
        QFETCH(int, enabled);
        QFETCH(int, step);
        QFETCH(int, stake);
        QFETCH(bool, box);
        MakeShown();
        // Taken before anything is advised; where no box is expected, the area must match this
        // image pixel for pixel.
        const QImage plain = Grab();
        Tracker& t = window_->tracker();
        Edit(t).showBets = showBets;
        for (int k = 0; k <= 2; ++k) {
            Edit(t).categories[k].enabled = enabled;
            BetItem& item = Edit(t).Items(k)[1];  // red, odd, high
            // The default progression is restored before its first step is overwritten, so the
            // row's step is judged against a known length: 0 finds the stake, 1 is already past
            // the end.
            item.progression = Progression::Default();
            item.progression.steps[0] = static_cast<std::int16_t>(stake);
            item.step = step;
        }
        // The tracker was changed directly and not through the window, so the window has to be
        // told to draw again.
        window_->RepaintTable();
        const QImage image = Grab();
        for (int k = 0; k <= 2; ++k) {
            const TableRect b = StakeBox(k, 1);
            if (box) {
                // The box is 22 pixels square: offsets 0 and 21 are its frame, 1 and 20 the white
                // just inside it.
                QCOMPARE(image.pixelColor(b.left, b.top), kFrameBlue);
                QCOMPARE(image.pixelColor(b.left + 21, b.top + 21), kFrameBlue);
                QCOMPARE(image.pixelColor(b.left + 1, b.top + 1), kWhite);
                QCOMPARE(image.pixelColor(b.left + 20, b.top + 20), kWhite);
                int dark = 0;  // the stake's digits
                for (int y = b.top + 1; y < b.top + 21; ++y) {
                    // value() is the largest of red, green and blue, so the frame's blue, at 200,
                    // isn't taken for a digit. The limit of 3 below is low so as not to depend on
                    // the font.
                    for (int x = b.left + 1; x < b.left + 21; ++x) dark += image.pixelColor(x, y).value() < 128;
                }
                QVERIFY(dark > 3);
            } else {
                QCOMPARE(image.copy(b.left, b.top, b.width, b.height), plain.copy(b.left, b.top, b.width, b.height));
            }
            const TableRect other = StakeBox(k, 0);  // never advised here
            QCOMPARE(image.copy(other.left, other.top, other.width, other.height),
                     plain.copy(other.left, other.top, other.width, other.height));
        }
    }

    // Columns 0 and 13 of the two lower rows are not the table's: the window's
    // background shows there, apart from the bands' edge pixels.
    void CornerCellsShowTheWindowBackground() {
        MakeShown();
        const QImage image = Grab();
        const QColor background = window_->palette().color(QPalette::Window);
        // With a white background the outline and band pixels checked below could not be told from
        // it.
        QVERIFY(background != kWhite);
        // Each corner block is probed at two opposite corners and one point inside: x from 0 to 46
        // and from 625 to 671, y from 145 to 239. One pixel further, at x 47 or y 144, the table's
        // own white begins.
        for (const QPoint p :
             {QPoint(0, 145), QPoint(46, 239), QPoint(20, 200), QPoint(625, 145), QPoint(671, 239), QPoint(650, 170)}) {
            QCOMPARE(image.pixelColor(p), background);
        }
        QCOMPARE(image.pixelColor(47, 200), kWhite);            // the table's outline
        QCOMPARE(image.pixelColor(10, 144), kWhite);            // the first pixel row of row 3
        QCOMPARE(image.pixelColor(24, 60), QColor(0, 128, 0));  // zero's felt
    }

    // Minimised, the window shows its icon centred and no table.
    void MinimisedWindowDrawsOnlyItsIcon() {
        MakeShown();
        window_->showMinimized();
        QVERIFY(window_->isMinimized());
        const QImage image = Grab();
        const QColor background = window_->palette().color(QPalette::Window);
        // 336 and 142 are half of the window's 672 by 284, so minimising must leave the size as it
        // was for this point to be the centre.
        QCOMPARE(image.pixelColor(336, 142), QColor(0, 128, 0));  // the icon's hub, centred over 19's red
        QCOMPARE(image.pixelColor(60, 10), background);           // 3's field is not drawn
        QCOMPARE(image.pixelColor(600, 200), background);
    }

    void EnterKeyOpensTheSettings() {
        MakeShown();
        int opened = 0;
        // The runner is handed the dialog in place of a user, so the key press returns at once and
        // the counter tells how often the settings were asked for.
        window_->SetSettingsRunner([&opened](CPropertyDialog&) {
            ++opened;
            return false;
        });
        QTest::keyClick(window_.get(), Qt::Key_Return);
        // Key_Return is the main key and Key_Enter the keypad's. The total of 2 needs both to
        // work, one in the window and the other in a field.
        QTest::keyClick(window_->FieldEdit(Field::Chip), Qt::Key_Enter);
        QCOMPARE(opened, 2);
    }

    // A number is typed on the table itself: in a field the digits and Enter
    // are the field's, and Enter there opens the settings as before; a click
    // drops half-typed digits and enters its own number.
    void TypingIsTheTablesAndNotTheFields() {
        MakeShown();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        window_->setFocus();
        int opened = 0;
        window_->SetSettingsRunner([&opened](CPropertyDialog&) {
            ++opened;
            return false;
        });
        QStringList shown;
        connect(window_.get(), &TableWindow::typingChanged, this, [&shown](const QString& text) { shown << text; });
        QLineEdit* chip = window_->FieldEdit(Field::Chip);
        const QString chipText = chip->text();

        QTest::keyClick(window_.get(), Qt::Key_1);
        chip->setFocus();  // the typed 1 goes
        // End drops any selection and puts the cursor after the text, so the 7 is appended instead
        // of replacing something.
        QTest::keyClick(chip, Qt::Key_End);
        QTest::keyClick(chip, Qt::Key_7);
        QTest::keyClick(chip, Qt::Key_Return);
        QCOMPARE(chip->text(), chipText + QStringLiteral("7"));
        QCOMPARE(opened, 1);
        QCOMPARE(window_->tracker().spinCount, 0);
        // One signal for the typed 1 and one, empty, when the focus left; the 7 typed in the field
        // sent none.
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown.back().isEmpty());

        chip->setText(chipText);
        window_->setFocus();
        QTest::keyClick(window_.get(), Qt::Key_2);
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, QPoint(100, 10));  // 6
        // Had the 2 outlived the click, this key would have entered it: two spins and the settings
        // opened once, instead of one spin and twice.
        QTest::keyClick(window_.get(), Qt::Key_Return);                         // nothing typed now
        QCOMPARE(opened, 2);
        QCOMPARE(window_->tracker().spinCount, 1);
    }

    // Pasted spins go in as clicks on the same numbers would, oldest first
    // whatever order the list is in: the same log and state, one undo step
    // each, and one set of tones at the end instead of one per spin.
    void PastedSpinsEnterAsTheirClicks() {
        MakeShown(TwoToneTracker());
        bool newestFirst = false;
        window_->SetPasteRunner([&newestFirst](CPasteSpinsDialog& dialog) {
            newestFirst = dialog.NewestFirst();
            return true;
        });
        // Five numbers with a different separator in each gap: comma and space, semicolon, tab,
        // line end.
        QGuiApplication::clipboard()->setText(QStringLiteral("5, 12;0\t36\r\n1"));
        window_->notifier().Run(Command::PasteSpins);
        // The spins go in from the event loop after Run has returned, and QTRY_VERIFY keeps that
        // loop turning while it waits.
        QTRY_VERIFY(!window_->Pasting());
        QVERIFY(newestFirst);  // as casino histories list them
        QCOMPARE(window_->tracker().spinCount, 5);
        QTRY_COMPARE(harness_->tone.Count(), 2);
        QVERIFY(!harness_->tone.WaitFor(3, std::chrono::milliseconds(300)));

        // A harness of its own gives the second window a separate log to compare, and being
        // declared before the window it also outlives it.
        test::WindowHarness clickedHarness;
        auto clicked = clickedHarness.Make(TwoToneTracker());
        clicked->MakeFromTemplate();
        clicked->show();
        QVERIFY(QTest::qWaitForWindowExposed(clicked.get()));
        // The pasted list backwards, since it was taken as newest first: 1 is the oldest spin and
        // 5 the latest.
        for (const int n : {1, 36, 0, 12, 5}) {
            const TableRect cell = NumberCell(n);
            QTest::mouseClick(clicked.get(), Qt::LeftButton, {}, QPoint(cell.left + 10, cell.top + 10));
        }
        QCOMPARE(window_->tracker().RecentText(), clicked->tracker().RecentText());
        QCOMPARE(window_->tracker().score, clicked->tracker().score);
        QCOMPARE(Grab(), clicked->grab().toImage());
        window_->notifier().Run(Command::Undo);
        clicked->notifier().Run(Command::Undo);
        // One undo takes back one spin, 5 to 4, and not the whole paste.
        QCOMPARE(window_->tracker().spinCount, 4);
        QCOMPARE(Grab(), clicked->grab().toImage());
        // Both windows must be gone before the logs are read, because the end of the session is
        // written as they close. The fixed clock lets the two files match byte for byte.
        window_.reset();
        clicked.reset();
        QCOMPARE(ReadAll(harness_->LogPath()), ReadAll(clickedHarness.LogPath()));
    }

    // Anything but 0 to 36 refuses the whole list, naming its first bad
    // item; nothing is entered and the dialog does not open.
    void PasteRefusesBadListsWhole_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("message");
        // 40 is out of range too, but the message names the third item, the first bad one.
        QTest::newRow("bad item") << QStringLiteral("1 2 x 40")
                                  << QStringLiteral("Элемент 3 («x») — не число от 0 до 36: ничего не введено.");
        QTest::newRow("above 36") << QStringLiteral("37")
                                  << QStringLiteral("Элемент 1 («37») — не число от 0 до 36: ничего не введено.");
        QTest::newRow("empty") << QStringLiteral(" \n ")
                               << QStringLiteral("В буфере обмена нет чисел: ничего не введено.");
        QTest::newRow("too many")
            << QStringLiteral("1 ").repeated(10001)
            << QStringLiteral(
                   "В буфере обмена больше 10000 чисел: ничего не введено. Вставляйте не больше 10000 за раз.");
    }
    void PasteRefusesBadListsWhole() {
        QFETCH(QString, clipboard);
        QFETCH(QString, message);
        MakeShown();
        bool opened = false;
        // The assignment also returns true, so if the dialog did open, the paste would be accepted
        // and the later checks would fail as well.
        window_->SetPasteRunner([&opened](CPasteSpinsDialog&) { return opened = true; });
        QGuiApplication::clipboard()->setText(clipboard);
        window_->notifier().Run(Command::PasteSpins);
        QVERIFY(!opened);
        QVERIFY(!window_->Pasting());
        QCOMPARE(harness_->boxes.informed.size(), std::size_t{1});
        QCOMPARE(harness_->boxes.informed[0], QStringLiteral("Vellantorium: ") + message);
        QCOMPARE(window_->tracker().spinCount, 0);
    }

    // Ten thousand spins go in a few at a time: the window keeps handling its
    // events meanwhile, and neither a click nor a typed number slips in
    // between, and the tones sound once at the end; Ctrl+Shift+V asks for the
    // paste as the menu does.
    void LongPasteKeepsTheWindowLive() {
        MakeShown(TwoToneTracker());
        std::vector<Command> asked;
        connect(&window_->notifier(), &TableNotifier::windowCommand, this,
                [&asked](Command command, int) { asked.push_back(command); });
        window_->SetPasteRunner([](CPasteSpinsDialog& dialog) {
            // Turns off the newest-first choice, so the spins go in as listed and the final one is
            // the last in the text.
            dialog.SetNewestFirst(false);
            return true;
        });
        QString text;
        for (int i = 0; i < 10000; ++i) text += QString::number(i % 37) + QLatin1Char('\n');
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(window_.get(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(asked, std::vector<Command>{Command::PasteSpins});
        // Checked straight after the key press: the paste must have started and not yet finished,
        // or the input below would not fall in the middle of it.
        QVERIFY(window_->Pasting());
        QVERIFY(window_->tracker().spinCount < 10000);
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, QPoint(100, 10));  // 6
        QTest::keyClick(window_.get(), Qt::Key_7);
        QTest::keyClick(window_.get(), Qt::Key_Return);
        // Far more than the macro's usual five seconds, as ten thousand spins have to pass through
        // the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(!window_->Pasting(), 60000);
        // Exactly the pasted count: the click on 6 or the typed 7, had either got in, would have
        // made it larger.
        QCOMPARE(window_->tracker().spinCount, 10000);
        QTRY_COMPARE(harness_->tone.Count(), 2);  // once, at the end
        QVERIFY(!harness_->tone.WaitFor(3, std::chrono::milliseconds(300)));
        // 9999 % 37 is 9: the last spin entered is the list's last.
        QVERIFY(window_->tracker().RecentText().ends_with("9"));
    }

    // The keys run their commands through the notifier, as the menu does: a
    // function key of the command table in the window or a field is handed
    // on to whoever holds the window; a key without a command is not.
    void FunctionKeysRunTheirCommands() {
        MakeShown();
        std::vector<std::pair<Command, int>> asked;
        connect(&window_->notifier(), &TableNotifier::windowCommand, this,
                [&asked](Command command, int menuId) { asked.emplace_back(command, menuId); });
        QTest::keyClick(window_.get(), Qt::Key_F3);
        QTest::keyClick(window_->FieldEdit(Field::Chip), Qt::Key_F3);
        QTest::keyClick(window_.get(), Qt::Key_F9);
        // Two entries leave none for F9, and they make the indexes used below valid.
        QCOMPARE(asked.size(), std::size_t{2});
        QVERIFY(asked[0].first == Command::Statistics && asked[1].first == Command::Statistics);
    }

    // Categories 0 and 8 advise on a first spin and sound; the others are off.
    void SpinSoundsTheTonesOfTheRepaintedState() {
        auto tracker = std::make_unique<Tracker>();
        for (int k = 0; k < kCategoryCount; ++k) {
            // The same settings as in TwoToneTracker, so a change to what gives two tones has to
            // be made in both places.
            Edit(*tracker).categories[k].enabled = (k == 0 || k == 8) ? 1 : 0;
            Edit(*tracker).categories[k].soundSignal = 1;
            for (BetItem& item : Edit(*tracker).ItemsInUse(k)) item.threshold = item.threshold1 = item.threshold2 = 1;
        }
        // The tracker is moved into the window, so from here on it is reached through
        // window_->tracker().
        MakeShown(std::move(tracker));
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, QPoint(60, 110));  // 1
        QTRY_COMPARE(harness_->tone.Count(), 2);
        // Comparing whole vectors fixes the order of the tones as well as their values.
        QCOMPARE(harness_->tone.Tones(), (std::vector<std::pair<int, int>>{{500, 50}, {3000, 50}}));
        const SpinTones expected = TonesFor(window_->tracker());
        QCOMPARE(expected.count, 2);
        QVERIFY(!harness_->tone.WaitFor(3, std::chrono::milliseconds(200)));
    }

    void ClosingEndsTheLogSession() {
        MakeShown();
        // A spin is entered first, so that the log has a session to end.
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, QPoint(100, 10));
        window_.reset();
        const QByteArray log = ReadAll(harness_->LogPath());
        // endsWith also fixes the blank lines after the closing text: nothing may follow the third
        // line end.
        QVERIFY(log.endsWith(Cp1251(QStringLiteral("Конец  сессии - 14:05:07  09:03:2024\r\n\r\n\r\n"))));
    }
};

}  // namespace vellantorium

// Creates the QApplication and runs the test slots. The .moc file is included after it because a
// Q_OBJECT class defined in a .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(vellantorium::TableWindowTest)
#include "table_window_test.moc"
