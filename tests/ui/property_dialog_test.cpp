// The settings dialog driven through the table window's settings command:
// the dialog is shown without a modal loop, clicked and typed into, and
// closed the way a player closes it.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "dialog_pixels.h"
#include "group_list.h"
#include "property_dialog.h"
#include "ui_ids.h"
#include "ui_test_support.h"
#include "wheel_text_ids.h"

namespace vellantorium {

namespace {

// The first two are expected to save the settings, the other three to drop them.
enum class Ending { Save, SaveByEnter, Cancel, CancelByEscape, CloseBox };

using Steps = std::function<void(CPropertyDialog&)>;
using Rows = std::vector<QStringList>;

void Click(CPropertyDialog& dialog, int id) {
    QTest::mouseClick(dialog.Control(id), Qt::LeftButton);
}

void ClickNumbers(CPropertyDialog& dialog, std::initializer_list<int> numbers) {
    for (int n : numbers) Click(dialog, NumberButtonId(n));
}

void Type(CPropertyDialog& dialog, int id, const QString& text) {
    // As a player types: over the whole text, and not at all into a disabled edit.
    auto* edit = qobject_cast<QLineEdit*>(dialog.Control(id));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

QCheckBox& Check(CPropertyDialog& dialog, int id) {
    return *qobject_cast<QCheckBox*>(dialog.Control(id));
}

QString Text(CPropertyDialog& dialog, int id) {
    return qobject_cast<QLineEdit*>(dialog.Control(id))->text();
}

// Setting the index from code emits currentIndexChanged but not activated, and emits nothing when
// the category is already the current one.
void Choose(CPropertyDialog& dialog, int category) {
    qobject_cast<QComboBox*>(dialog.Control(kCategoryList))->setCurrentIndex(category);
}

// A mouse click on a row, or beside the rows with -1.
void ClickRow(CPropertyDialog& dialog, int row) {
    GroupList& list = dialog.groupList();
    // The point for -1 lies three pixels above the bottom of the viewport, so it misses the rows
    // only while the list is short enough to leave that strip empty.
    const QPoint point =
        row >= 0 ? list.visualRect(list.model()->index(row, 0)).center() : QPoint(5, list.viewport()->height() - 3);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, point);
}

// Column 0 is the group's name and the numbers follow. Each row has as many cells as the list has
// columns, so a smaller group ends in empty strings.
Rows RowsOf(CPropertyDialog& dialog) {
    const GroupList& list = dialog.groupList();
    Rows rows;
    for (int r = 0; r < list.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list.columnCount(); ++c) cells << list.CellText(r, c);
        rows.push_back(cells);
    }
    return rows;
}

// Opens the custom groups and adds the given ones, each with its numbers.
void AddGroups(CPropertyDialog& dialog, const std::vector<std::vector<int>>& groups) {
    Choose(dialog, kCustomGroupCategory);
    for (const std::vector<int>& numbers : groups) {
        Click(dialog, kAddGroupButton);
        // The new group is the last row. It is clicked before its numbers because the number
        // buttons act on the selected row. The last group added is therefore still selected when
        // this returns, and the dialog must be in adding mode for the numbers to go in.
        ClickRow(dialog, dialog.groupList().rowCount() - 1);
        for (int n : numbers) Click(dialog, NumberButtonId(n));
    }
}

}  // namespace

// Each test opens the dialog through Settings(), checks the draft and the controls while it is
// shown, and checks the session's model, the tracker or the settings file after it has closed.
// Settings() can be called several times in one test to see what one opening leaves for the next.
class PropertyDialogTest : public QObject {
    Q_OBJECT

private:
    // The window is made by the harness, so it is declared second and destroyed first.
    std::unique_ptr<test::WindowHarness> harness_;
    std::unique_ptr<TableWindow> window_;

    // The settings held by the session, as opposed to the dialog's draft and to the tracker's own
    // copy of the categories. The reference is good only while the window lives.
    SettingsModel& model() { return window_->session().model(); }

    // The settings command with the steps run on the shown dialog; true when
    // it ended with "Сохранить".
    bool Settings(const Steps& steps, Ending ending = Ending::Save) {
        bool saved = false;
        // The runner stands where a modal loop would: the window hands it the dialog and learns
        // from the returned value whether the settings were accepted. Everything in it has
        // finished by the time OpenSettings() returns.
        window_->SetSettingsRunner([&](CPropertyDialog& dialog) {
            dialog.show();
            // A failed QCOMPARE or QVERIFY in the steps returns from the steps alone. The dialog
            // is still ended below and the test goes on, though it is recorded as failed.
            steps(dialog);
            switch (ending) {
                case Ending::Save:
                    Click(dialog, kSaveButton);
                    break;
                case Ending::SaveByEnter:
                    // The key goes to the dialog itself, which passes Enter on to its default
                    // button. This ending therefore depends on "Сохранить" being the default.
                    QTest::keyClick(&dialog, Qt::Key_Return);
                    break;
                case Ending::Cancel:
                    Click(dialog, kCancelButton);
                    break;
                case Ending::CancelByEscape:
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                    break;
                case Ending::CloseBox:
                    dialog.close();
                    break;
            }
            // Both are asked for, so that an accepted result on a dialog still on the screen does
            // not pass as a save.
            saved = dialog.isHidden() && dialog.result() == QDialog::Accepted;
            return saved;
        });
        window_->OpenSettings();
        return saved;
    }

private slots:
    // Qt Test runs this before every test function and again before every data row, so no row sees
    // the settings or files left by another.
    void init() {
        harness_ = std::make_unique<test::WindowHarness>();
        window_ = harness_->Make();
        window_->MakeFromTemplate();
        window_->show();
    }
    void cleanup() {
        // The window goes first, while the harness it came from still exists.
        window_.reset();
        harness_.reset();
    }

    void TheDialogIsMadeFromItsTemplate() {
        const auto layout = harness_->resources.Builtin().Template(kSettingsTemplateId);
        QVERIFY(layout);
        QCOMPARE(layout->controls.size(), size_t{66});
        // Set before the dialog opens, because the checks below expect category 0, the one shown
        // first, to start switched off.
        model().categories[0].enabled = 0;
        Settings([&](CPropertyDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Настройки"));
            QCOMPARE(dialog.size(), QSize(701, 393));
            for (const DialogControl& control : layout->controls) {
                // An id of -1 cannot single out one control, so those are passed over. The
                // geometry of combo boxes is not compared either.
                if (control.id == -1 || control.kind == ControlKind::ComboBox) continue;
                QCOMPARE(dialog.Control(control.id)->geometry(), ControlPixels(control));
                QVERIFY(dialog.Control(control.id)->isVisible());
            }
            auto* categories = qobject_cast<QComboBox*>(dialog.Control(kCategoryList));
            QCOMPARE(categories->count(), kCategoryCount);
            QCOMPARE(categories->itemText(10), QStringLiteral(" Произвольные"));
            QCOMPARE(qobject_cast<QPushButton*>(dialog.Control(NumberButtonId(36)))->text(), QStringLiteral("36"));
            QVERIFY(qobject_cast<QPushButton*>(dialog.Control(kSaveButton))->isDefault());
            // Category 0 with its switches off: only "Вкл/Выкл" can be used, and no group.
            QVERIFY(Check(dialog, kEnabledCheck).isEnabled());
            QVERIFY(!Check(dialog, kRandomThresholdCheck).isEnabled());
            QVERIFY(!dialog.Control(kMaxBetsEdit)->isEnabled());
            QVERIFY(!dialog.groupList().isEnabled());
            QVERIFY(!dialog.Control(kGroupThresholdEdit)->isEnabled());
            QCOMPARE(Text(dialog, kGroupProgressionEdit), QStringLiteral("1,Q"));
            Click(dialog, kEnabledCheck);
            QVERIFY(Check(dialog, kSoundSignalCheck).isEnabled());
            // Switching the category on is not enough for the second threshold: its edit also
            // waits for the random threshold check box, clicked below.
            QVERIFY(!dialog.Control(kThreshold2Edit)->isEnabled());
            QVERIFY(!dialog.Control(kMaxBetsEdit)->isEnabled());  // never for the even chances
            Click(dialog, kRandomThresholdCheck);
            QVERIFY(dialog.Control(kThreshold2Edit)->isEnabled());
        });
    }

    void EveryEndingClosesTheDialog_data() {
        QTest::addColumn<int>("ending");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Сохранить") << int(Ending::Save) << true;
        QTest::newRow("Enter") << int(Ending::SaveByEnter) << true;
        QTest::newRow("Отмена") << int(Ending::Cancel) << false;
        QTest::newRow("Escape") << int(Ending::CancelByEscape) << false;
        QTest::newRow("close box") << int(Ending::CloseBox) << false;
    }
    void EveryEndingClosesTheDialog() {
        QFETCH(int, ending);
        QFETCH(bool, saved);
        // The one edit made is a flip of this switch, so a save must give 1 - before and any other
        // ending must leave the value alone.
        const int before = window_->tracker().categories[0].enabled;
        const bool result =
            Settings([](CPropertyDialog& dialog) { Click(dialog, kEnabledCheck); }, static_cast<Ending>(ending));
        QCOMPARE(result, saved);
        QCOMPARE(window_->tracker().categories[0].enabled, saved ? 1 - before : before);
        // The directory starts without a settings file, so finding one here means that this ending
        // wrote it.
        QCOMPARE(QFileInfo::exists(harness_->directory.filePath("vellantoriumv2.cfg")), saved);
        // A dialog ended without saving leaves its mark: the session is to read the settings again
        // before the next opening.
        QCOMPARE(window_->session().reloadBeforeOpen(), !saved);
    }

    void ReopeningStartsOnCategoryZeroInAddingMode() {
        Settings([](CPropertyDialog& dialog) {
            Choose(dialog, 5);
            Choose(dialog, kCustomGroupCategory);
            Click(dialog, kRemoveModeButton);
            QCOMPARE(qobject_cast<QLabel*>(dialog.Control(kModeLabel))->text(),
                     QStringLiteral("Удаление чисел из группы"));
        });
        // The removing mode was saved along with the rest, so the adding mode seen at the next
        // opening comes from the opening itself and not from the stored value.
        QCOMPARE(window_->session().settingsDialog().addMode, 0);
        Settings([&](CPropertyDialog& dialog) {
            QCOMPARE(qobject_cast<QComboBox*>(dialog.Control(kCategoryList))->currentIndex(), 0);
            QCOMPARE(dialog.draft().dialog.currentCategory, 0);
            QCOMPARE(dialog.draft().dialog.addMode, 1);
            QCOMPARE(qobject_cast<QLabel*>(dialog.Control(kModeLabel))->text(),
                     QStringLiteral("Добавление чисел в группу"));
            // The label already has the adding text but stays disabled, since category 0 has no
            // groups to add to.
            QVERIFY(!dialog.Control(kModeLabel)->isEnabled());
        });
    }

    // Sizes 4, 2 and 4 need four number columns; removing the first group keeps
    // them, removing a number of the last leaves three.
    void NumberColumnsFollowTheLargestGroup() {
        Settings([](CPropertyDialog& dialog) {
            AddGroups(dialog, {{1, 2, 3, 4}, {5, 6}, {7, 8, 9, 10}});
            // One column for the name and four for the largest group.
            QCOMPARE(dialog.groupList().columnCount(), 5);
            QCOMPARE(dialog.groupList().columnWidth(0), 66);
            QCOMPARE(dialog.groupList().columnWidth(4), 24);
            ClickRow(dialog, 0);
            Click(dialog, kRemoveGroupButton);
            // The names follow the position in the list, so the former third group is now called
            // "Группа 2". It still has four numbers, which is why the shorter row keeps two empty
            // cells.
            QCOMPARE(RowsOf(dialog), (Rows{{"Группа 1", "5", "6", "", ""}, {"Группа 2", "7", "8", "9", "10"}}));
            Click(dialog, kRemoveModeButton);
            ClickRow(dialog, 1);
            // Taking out 8 leaves three numbers in the largest group, so the list shrinks from
            // five columns to four.
            ClickNumbers(dialog, {8, 36});  // 36 is not in the group: nothing
            QCOMPARE(RowsOf(dialog), (Rows{{"Группа 1", "5", "6", ""}, {"Группа 2", "7", "9", "10"}}));
        });
        QCOMPARE(window_->tracker().categories[kCustomGroupCategory].itemCount, 2);
        QCOMPARE(window_->tracker().GroupSize(kCustomGroupCategory, 1), 3);
    }

    // "Сектор…" fills the selected group with a sector, or with a number
    // clicked next and its neighbours on the wheel, in wheel order; with no
    // group selected it makes one.
    void SectorFillMakesTheGroup_data() {
        // Entries 0 to 3 are the sectors, 4 is the separator, and 5 to 8 ask for one to four
        // neighbours on each side.
        QTest::addColumn<int>("entry");  // in the menu: four sectors, a separator, one to four neighbours
        // The number clicked after the entry, or -1 for a sector, which needs no click.
        QTest::addColumn<int>("centre");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("Voisins") << 0 << -1 << true << QStringList{"22", "18", "29", "7",  "28", "12", "35", "3", "26",
                                                                   "0",  "32", "15", "19", "4",  "21", "2",  "25"};
        QTest::newRow("Orphelins") << 2 << -1 << true << QStringList{"1", "20", "14", "31", "9", "17", "34", "6"};
        QTest::newRow("Jeu zéro, new group") << 3 << -1 << false << QStringList{"12", "35", "3", "26", "0", "32", "15"};
        // Entry 6 means two neighbours on each side, so 2 + 1 + 2 = 5 numbers with 0 in the
        // middle.
        QTest::newRow("2 neighbours of 0") << 6 << 0 << true << QStringList{"3", "26", "0", "32", "15"};
        QTest::newRow("4 neighbours of 17")
            << 8 << 17 << false << QStringList{"4", "21", "2", "25", "17", "34", "6", "27", "13"};
    }
    void SectorFillMakesTheGroup() {
        QFETCH(int, entry);
        QFETCH(int, centre);
        QFETCH(bool, selected);
        QFETCH(QStringList, numbers);
        // With the first group selected the fill goes into slot 0. With none selected the new
        // group comes after it, in slot 1.
        const int slot = selected ? 0 : 1;
        Settings([&](CPropertyDialog& dialog) {
            QVERIFY(!dialog.sectorFillButton()->isEnabled());
            // The fill must replace these four numbers and not add to them: the rows expected
            // below hold the filled numbers alone.
            AddGroups(dialog, {{1, 2, 5, 8}});
            QVERIFY(dialog.sectorFillButton()->isEnabled());
            ClickRow(dialog, selected ? 0 : -1);
            // The nine actions include the separator, so the index of an entry counts it too.
            const QList<QAction*> menu = dialog.sectorFillButton()->findChild<QMenu*>()->actions();
            QCOMPARE(menu.size(), 9);
            menu[entry]->trigger();
            // A sector is filled at once. Neighbours wait for a number, and until it comes the
            // mode label carries the prompt, which must also fit the label's width.
            if (centre >= 0) {
                const auto* label = qobject_cast<QLabel*>(dialog.Control(kModeLabel));
                QCOMPARE(label->text(), QStringLiteral("Щелкните число для соседей"));
                QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
                Click(dialog, NumberButtonId(centre));
                QCOMPARE(qobject_cast<QLabel*>(dialog.Control(kModeLabel))->text(),
                         QStringLiteral("Добавление чисел в группу"));
            }
            QStringList row{QStringLiteral("Группа %1").arg(slot + 1)};
            row += numbers;
            QStringList shown;
            // Cell 0 is the name, so the numbers run from 1 up to and including numbers.size().
            for (int c = 0; c <= numbers.size(); ++c) shown << dialog.groupList().CellText(slot, c);
            QCOMPARE(shown, row);
            // The first group of four may still be in the list, so the widest row has at least
            // four numbers. The 17 numbers of Voisins give 18 columns.
            QCOMPARE(dialog.groupList().columnCount(), static_cast<int>(std::max<qsizetype>(numbers.size(), 4)) + 1);
            // Back in adding mode: a number clicked now joins the group as before.
            Click(dialog, NumberButtonId(36));
        });
        QCOMPARE(window_->tracker().categories[kCustomGroupCategory].itemCount, slot + 1);
        // The one more is 36, which is in none of the filled lists and so always counts as a new
        // number.
        QCOMPARE(window_->tracker().GroupSize(kCustomGroupCategory, slot), static_cast<int>(numbers.size()) + 1);
        // When a new group was made, the group that was not selected keeps its four numbers.
        if (!selected) QCOMPARE(window_->tracker().GroupSize(kCustomGroupCategory, 0), 4);
    }

    // The row keeps the order of adding until the list is made again.
    void NumbersShowInTheOrderAddedUntilReopened() {
        Settings([](CPropertyDialog& dialog) {
            // The second click on 5 changes nothing, since the group already has it. After a save
            // and a new opening the same group reads 3, 5, in ascending order.
            AddGroups(dialog, {{5, 3, 5}});
            QCOMPARE(RowsOf(dialog), (Rows{{"Группа 1", "5", "3"}}));
        });
        Settings([](CPropertyDialog& dialog) { QCOMPARE(RowsOf(dialog), (Rows{{"Группа 1", "3", "5"}})); });
    }

    // A number button or "- Группа" with no row selected does nothing.
    void WithoutASelectedRowTheButtonsDoNothing() {
        Settings([](CPropertyDialog& dialog) {
            AddGroups(dialog, {{1}, {2}});
            ClickRow(dialog, -1);
            QCOMPARE(dialog.groupList().SelectedRow(), -1);
            ClickNumbers(dialog, {7});
            Click(dialog, kRemoveGroupButton);
            QCOMPARE(RowsOf(dialog), (Rows{{"Группа 1", "1"}, {"Группа 2", "2"}}));
        });
    }

    // After "- Группа" no row is selected: a second click, or a number, must not
    // reach a group the player never picked, and the file keeps both others.
    void AfterARemovalNoRowIsSelected() {
        Settings([](CPropertyDialog& dialog) {
            AddGroups(dialog, {{1}, {2}, {3}});
            ClickRow(dialog, 1);
            Click(dialog, kRemoveGroupButton);
            // Both the list's own answer and Qt's selection model are asked, so that the two
            // cannot disagree about a row still being selected.
            QCOMPARE(dialog.groupList().SelectedRow(), -1);
            QVERIFY(dialog.groupList().selectionModel()->selectedIndexes().isEmpty());
            ClickNumbers(dialog, {7});
            Click(dialog, kRemoveGroupButton);
            QCOMPARE(RowsOf(dialog), (Rows{{"Группа 1", "1"}, {"Группа 2", "3"}}));
        });
        QCOMPARE(model().categories[kCustomGroupCategory].itemCount, 2);
        // The saved dialog state has no current group either, so the removed row's index is not
        // carried over.
        QCOMPARE(window_->session().settingsDialog().currentGroup, -1);
    }

    // Each group's own threshold and progression, typed after a click on its
    // row; removing the second of four moves the fourth into the third row.
    void RemovingTheSecondOfFourGroupsMovesTheOnesAbove() {
        Settings([](CPropertyDialog& dialog) {
            // The fourth group has two numbers, which makes it easy to tell after the move and
            // gives the other rows one empty cell.
            AddGroups(dialog, {{1}, {2}, {3}, {36, 35}});
            for (int row = 0; row < 4; ++row) {
                ClickRow(dialog, row);
                Click(dialog, kUseGroupThresholdCheck);
                // The rows get 10, 11, 12 and 13. Clicking the next row stores the edits of the
                // one before. With the second group gone, 10, 12 and 13 must remain, in that
                // order.
                Type(dialog, kGroupThresholdEdit, QString::number(10 + row));
            }
            // The loop ended on the fourth row, so this progression belongs to that group and has
            // to move with it.
            Click(dialog, kUseGroupProgressionCheck);
            Type(dialog, kGroupProgressionEdit, QStringLiteral("1 2 q"));
            QCOMPARE(Text(dialog, kGroupProgressionEdit), QStringLiteral("1 2 Q"));
            ClickRow(dialog, 1);
            Click(dialog, kRemoveGroupButton);
            QCOMPARE(RowsOf(dialog), (Rows{{"Группа 1", "1", ""}, {"Группа 2", "3", ""}, {"Группа 3", "36", "35"}}));
            // The removal leaves no group chosen, so the group controls are disabled until a row
            // is clicked again.
            QVERIFY(!Check(dialog, kUseGroupThresholdCheck).isEnabled());
            ClickRow(dialog, 2);
            QCOMPARE(Text(dialog, kGroupThresholdEdit), QStringLiteral("13"));
            // Typed with spaces, the progression comes back with commas once it has been stored
            // and shown again.
            QCOMPARE(Text(dialog, kGroupProgressionEdit), QStringLiteral("1,2,Q"));
        });
        const SettingsModel& m = model();
        QCOMPARE(m.categories[kCustomGroupCategory].itemCount, 3);
        // A moved group takes the index of its new place. One still holding 3 would point past the
        // three groups left.
        QCOMPARE(m.groups[2].item.index, 2);
        QCOMPARE(m.groups[2].item.threshold1, 13);
        QCOMPARE(m.groups[1].item.threshold1, 12);
        QCOMPARE(m.groups[2].useGroupProgression, 1);
        // Number 36 was put into the group at index 3, so its row in the group table has to change
        // to 2 with the move.
        QCOMPARE(m.groupTable.Row(36)[0], 1);
        QCOMPARE(m.groupTable.Row(36)[1], 2);
        QCOMPARE(window_->tracker().Items(kCustomGroupCategory)[2].threshold, 13);
    }

    void ThresholdsAreStoredAsTheirEditsSay_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("threshold1");
        // The same text goes into both edits. The category's threshold is raised to at least 1,
        // while the group's is kept as read, even when zero or negative.
        QTest::addColumn<int>("groupThreshold");
        QTest::newRow("0") << "0" << 1 << 0;
        QTest::newRow("-4") << "-4" << 1 << -4;
        // The leading digits count and the rest is ignored. Text with no digits in front reads as
        // 0.
        QTest::newRow("12 and text") << "12abc" << 12 << 12;
        QTest::newRow("text") << "x" << 1 << 0;
    }
    void ThresholdsAreStoredAsTheirEditsSay() {
        QFETCH(QString, typed);
        QFETCH(int, threshold1);
        QFETCH(int, groupThreshold);
        Settings([&](CPropertyDialog& dialog) {
            AddGroups(dialog, {{4}});
            Click(dialog, kEnabledCheck);
            Type(dialog, kThreshold1Edit, typed);
            ClickRow(dialog, 0);
            Click(dialog, kUseGroupThresholdCheck);
            Type(dialog, kGroupThresholdEdit, typed);
        });
        QCOMPARE(model().categories[kCustomGroupCategory].threshold1, threshold1);
        QCOMPARE(model().groups[0].item.threshold1, groupThreshold);
    }

    void MaxIsBoundedByTheCategory_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("corners 99") << 6 << "99" << 22;
        QTest::newRow("dozens 0") << 3 << "0" << 1;
        // There are no groups to bet on, so the upper bound is 0 and it wins over the lower bound
        // of 1 seen in the row above.
        QTest::newRow("groups without a group") << int(kCustomGroupCategory) << "5" << 0;
        QTest::newRow("red/black, not editable") << 0 << "7" << 2;
    }
    void MaxIsBoundedByTheCategory() {
        QFETCH(int, category);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        // A start value that the first three rows do not expect, so a typed value that was never
        // stored shows up. The last row expects just this 2, since its edit takes no keys.
        model().categories[category].maxBets = 2;
        Settings([&](CPropertyDialog& dialog) {
            Choose(dialog, category);
            Click(dialog, kEnabledCheck);
            Type(dialog, kMaxBetsEdit, typed);  // a disabled edit takes no keys
            // The save is made from another category, so the typed value has to be taken over by
            // the time its category is left.
            Choose(dialog, 1);
        });
        QCOMPARE(model().categories[category].maxBets, stored);
    }

    // Group controls are stored only when another row is clicked or on
    // "Сохранить": a category change drops them.
    void GroupEditsAreDroppedOnACategoryChange() {
        Settings([](CPropertyDialog& dialog) {
            AddGroups(dialog, {{4}});
            ClickRow(dialog, 0);
            Click(dialog, kUseGroupThresholdCheck);
            Type(dialog, kGroupThresholdEdit, QStringLiteral("7"));
            // Leaving the category and coming to save elsewhere must not store the 7 typed for the
            // group: the edit falls back to 1, and the model keeps the group's switch off and its
            // threshold at 1.
            Choose(dialog, 3);
            QCOMPARE(Text(dialog, kGroupThresholdEdit), QStringLiteral("1"));
        });
        QCOMPARE(model().groups[0].useGroupThreshold, 0);
        QCOMPARE(model().groups[0].item.threshold1, 1);
    }

    // The keyboard moves the selection, which the number buttons follow, but
    // the group controls stay with the group last clicked.
    void KeyboardSelectionLeavesTheShownGroup() {
        Settings([&](CPropertyDialog& dialog) {
            AddGroups(dialog, {{1}, {2}});
            ClickRow(dialog, 0);
            QTest::keyClick(&dialog.groupList(), Qt::Key_Down);
            QCOMPARE(dialog.groupList().SelectedRow(), 1);
            // The selected row and the current group are two different things: the arrow key moves
            // the first to 1 and leaves the second at 0. The 9 clicked next goes to the selected
            // row.
            QCOMPARE(dialog.draft().dialog.currentGroup, 0);
            ClickNumbers(dialog, {9});
            QCOMPARE(RowsOf(dialog), (Rows{{"Группа 1", "1", ""}, {"Группа 2", "2", "9"}}));
        });
    }

    // A save that fails still closes the dialog and applies the settings, and
    // the player is told the file was not written, and why.
    void AFailedSaveIsToldWithItsReason() {
        // A directory now stands under the settings file's name, with another inside it so that it
        // is not empty. The file cannot be written there.
        QVERIFY(QDir(harness_->directory.path()).mkpath(QStringLiteral("vellantoriumv2.cfg/inside")));
        // The ending still counts as a save, and the tracker has the new group although the file
        // was not written.
        const bool saved = Settings([](CPropertyDialog& dialog) { AddGroups(dialog, {{1, 2}}); });
        QVERIFY(saved);
        QCOMPARE(window_->tracker().categories[kCustomGroupCategory].itemCount, 1);
        QCOMPARE(harness_->boxes.informed,
                 (std::vector<QString>{QStringLiteral("Vellantorium: Не удалось записать файл настроек "
                                                      "vellantoriumv2.cfg: на его месте не обычный файл.")}));

        // Written as it should be, or cancelled: nothing is said.
        QVERIFY(QDir(harness_->directory.filePath(QStringLiteral("vellantoriumv2.cfg"))).removeRecursively());
        Settings([](CPropertyDialog&) {});
        Settings([](CPropertyDialog&) {}, Ending::Cancel);
        // Still the one message from the failed save, after a good save and a cancelled dialog.
        QCOMPARE(harness_->boxes.informed.size(), std::size_t{1});
        QVERIFY(QFileInfo(harness_->directory.filePath(QStringLiteral("vellantoriumv2.cfg"))).isFile());
    }

    // Cancelled after adding groups: the tracker keeps its settings and the
    // next opening shows the file again.
    void CancelLeavesTheTrackerAndReloadsTheFile() {
        Settings([](CPropertyDialog& dialog) { AddGroups(dialog, {{1, 2}}); });
        const QString file = harness_->directory.filePath("vellantoriumv2.cfg");
        QCOMPARE(QFileInfo(file).size(), 21362 + 564);
        // This draft reaches three groups before it is cancelled. The tracker and the file must
        // both stay at the one group of two numbers saved above.
        Settings([](CPropertyDialog& dialog) { AddGroups(dialog, {{3}, {4, 5}}); }, Ending::Cancel);
        QCOMPARE(window_->tracker().categories[kCustomGroupCategory].itemCount, 1);
        QCOMPARE(window_->tracker().GroupSize(kCustomGroupCategory, 0), 2);
        QCOMPARE(QFileInfo(file).size(), 21362 + 564);
        // If the cancelled draft were still in use, three rows would show here. Only the saved
        // group does, so the settings came from the file.
        Settings(
            [](CPropertyDialog& dialog) {
                QCOMPARE(RowsOf(dialog), (Rows{{"Группа 1", "1", "2"}}));
            },
            Ending::Cancel);
    }
};

}  // namespace vellantorium

// The test works with real widgets, which need the application object that QTEST_MAIN creates
// before any test runs.
QTEST_MAIN(vellantorium::PropertyDialogTest)
#include "property_dialog_test.moc"
