// The counter pop-up through the table window: right clicks, its rows, where
// it opens and the pointer movement that closes it.
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "context_dialog.h"
#include "table_geometry.h"
#include "tracker_edit.h"
#include "ui_test_support.h"

namespace vellantorium {

namespace {

// The point is in the table window's own coordinates, so it can go straight to RightClick. The
// halves are integer divisions: a cell 35 wide gives left + 17.
QPoint CentreOf(int number) {
    const TableRect cell = NumberCell(number);
    return QPoint(cell.left + cell.width / 2, cell.top + cell.height / 2);
}

// Flattens the list to one pair of texts per top-level item, in display order, so a whole list can
// be compared at once.
std::vector<QStringList> RowsOf(const QTreeWidget& list) {
    std::vector<QStringList> rows;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        rows.push_back({list.topLevelItem(i)->text(0), list.topLevelItem(i)->text(1)});
    }
    return rows;
}

}  // namespace

// Every test gets a new harness and window from init, so counts and groups edited through the
// tracker are set anew where needed. The harness is declared before the window and so outlives it
// even when only the destructor runs.
class ContextDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::WindowHarness> harness_;
    std::unique_ptr<TableWindow> window_;

    CContextDialog& popUp() { return *window_->contextDialog(); }
    void RightClick(QPoint point) { QTest::mouseClick(window_.get(), Qt::RightButton, {}, point); }
    // A pointer movement over the table to a point relative to the pop-up's corner.
    void MoveTo(QPoint offset) { QTest::mouseMove(window_.get(), window_->mapFromGlobal(popUp().anchor + offset)); }

private slots:
    void init() {
        harness_ = std::make_unique<test::WindowHarness>();
        window_ = harness_->Make();
        window_->MakeFromTemplate();
        // Away from the screen's origin, window and screen coordinates differ, so the position
        // checks can tell them apart.
        window_->move(300, 200);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() {
        // The window goes first, since the harness made it.
        window_.reset();
        harness_.reset();
    }

    void RightClickOnOneListsItsBets() {
        QVERIFY(popUp().isHidden());
        QCOMPARE(popUp().windowTitle(), QStringLiteral("Счетчики невыпадений"));
        QVERIFY(!(popUp().windowFlags() & Qt::WindowCloseButtonHint));
        // Counts are set before the click because the list is filled on showing. Item indexes
        // start at 0 and labels at 1: item 24 of category 8 appears below as "25  Сплит" with 123.
        Edit(window_->tracker()).Items(0)[1].absenceCount = 5;
        Edit(window_->tracker()).Items(8)[24].absenceCount = 123;
        RightClick(CentreOf(1));
        QVERIFY(popUp().isVisible());
        const QTreeWidget& list = popUp().counterList();
        QCOMPARE(list.headerItem()->text(0), QStringLiteral("Число 1"));
        QCOMPARE(list.headerItem()->text(1), QStringLiteral("N"));
        QCOMPARE(list.columnWidth(0), 80);
        QCOMPARE(list.columnWidth(1), 35);
        QCOMPARE(RowsOf(list), (std::vector<QStringList>{{"Красные", " 5"},
                                                         {"Нечетные", " 0"},
                                                         {"Меньшие", " 0"},
                                                         {" 1  Дюжина", " 0"},
                                                         {" 1  Ряд", " 0"},
                                                         {" 1  Сикслайн", " 0"},
                                                         {" 1  Корнер", " 0"},
                                                         {" 1  Стрит", " 0"},
                                                         {" 1  Сплит", " 0"},
                                                         {"25  Сплит", "123"}}));
        // Shown, it keeps its content through another right click.
        RightClick(CentreOf(2));
        QCOMPARE(list.headerItem()->text(0), QStringLiteral("Число 1"));
    }

    void ZeroShowsOnlyTheGroupsHoldingIt() {
        // Without custom groups zero has no rows to list, and an empty pop-up stays hidden.
        RightClick(CentreOf(0));
        QVERIFY(popUp().isHidden());
        QCOMPARE(popUp().rows.rowCount, 0);
        RightClick(QPoint(650, 20));  // a column bet
        QVERIFY(popUp().isHidden());

        // A number's entry holds how many groups it is in, then their indexes from 0. Zero's entry
        // starts the table: 2 groups, indexes 2 and 0.
        std::vector<std::int32_t> table(kNumberCount * kGroupRowWidth, 0);
        table[0] = 2;  // zero: groups 2 and 0, in that order
        table[1] = 2;
        table[2] = 0;
        // Three groups are needed for index 2 to exist.
        Edit(window_->tracker()).categories[kCustomGroupCategory].itemCount = 3;
        Edit(window_->tracker()).SetGroupMembership(table);
        RightClick(CentreOf(0));
        QVERIFY(popUp().isVisible());
        QCOMPARE(popUp().counterList().headerItem()->text(0), QStringLiteral("Число 0"));
        // Rows follow the group index, not the order of membership: 2, 0 in the table comes out as
        // groups 1 and 3.
        QCOMPARE(RowsOf(popUp().counterList()), (std::vector<QStringList>{{" 1  Группа", " 0"}, {" 3  Группа", " 0"}}));
    }

    // It opens with its corner 20 pixels left of and above the click, stays
    // open within 3 pixels of that corner and closes beyond.
    void ItOpensBesideTheClickAndClosesAwayFromIt() {
        const QPoint click = CentreOf(17);
        RightClick(click);
        QVERIFY(popUp().isVisible());
        const QPoint corner = window_->mapToGlobal(click) - QPoint(20, 20);
        QCOMPARE(popUp().anchor, corner);
        QCOMPARE(popUp().pos(), corner);
        // Both corners of the tolerance lie over 4 pixels away diagonally, yet keep it open, so
        // the limit applies to each axis separately. Below, 4 pixels along one axis are enough to
        // close it.
        MoveTo(QPoint(-3, -3));
        MoveTo(QPoint(3, 3));
        QVERIFY(popUp().isVisible());
        MoveTo(QPoint(-4, 0));
        QVERIFY(popUp().isHidden());

        // Each showing moves it again and fills the list anew.
        RightClick(click);
        popUp().hide();
        popUp().show();
        // Showing without a click starts from the last anchor and takes off another 20 pixels: a
        // click at (500, 400) on screen opens it at (480, 380), and this showing at (460, 360).
        QCOMPARE(popUp().pos(), corner - QPoint(20, 20));
        // Rows added without clearing the old ones would make the list longer than rowCount.
        QCOMPARE(popUp().counterList().topLevelItemCount(), popUp().rows.rowCount);
    }
};

}  // namespace vellantorium

// Widgets need the full application object that this macro creates.
QTEST_MAIN(vellantorium::ContextDialogTest)
#include "context_dialog_test.moc"
