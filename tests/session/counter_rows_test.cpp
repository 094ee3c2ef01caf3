/*
 * Fills the rows of counters shown for one number and compares their texts, order and count with
 * what the tracker holds. The fixture keeps a tracker, a stub for the text templates and the row
 * store; a test edits the tracker, calls ShowCountersFor and reads the store back through RowsOf.
 * Bets of the fixed categories come first, then the player's groups that hold the number.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "counter_rows.h"
#include "tracker_edit.h"

namespace vellantorium {
namespace {

// Stands in for the program's texts. The group and line names take a number through "%2d", which
// pads it to two places, while the even-chance names take none.
class PopUpTexts final : public TextSource {
public:
    std::string Text(int id) const override {
        static const std::map<int, std::string> texts{{131, "%2d  Дюжина"}, {132, "%2d  Ряд"},   {133, "%2d  Сикслайн"},
                                                      {134, "%2d  Корнер"}, {135, "%2d  Стрит"}, {136, "%2d  Сплит"},
                                                      {137, "%2d  Группа"}, {138, "Черные"},     {139, "Красные"},
                                                      {140, "Четные"},      {141, "Нечетные"},   {142, "Меньшие"},
                                                      {143, "Большие"},     {144, "Число %d"}};
        const auto it = texts.find(id);
        // An unknown id gives an empty text, so a wrong id shows up as a wrong row and not as a
        // crash.
        return it == texts.end() ? std::string() : it->second;
    }
};

using Rows = std::vector<std::pair<std::string, std::string>>;

Rows RowsOf(const CounterRows& rows) {
    Rows out;
    // Only the first rowCount entries belong to the latest call; the store has a fixed size and
    // may hold more.
    for (int i = 0; i < rows.rowCount; ++i) out.emplace_back(rows.nameTexts[i], rows.countTexts[i]);
    return out;
}

// Groups by slot, each listing its numbers; written into the tracker's table
// in the order given, as a player adds them.
void SetGroups(Tracker& tracker, const std::vector<std::vector<int>>& groups) {
    // One row per number: cell 0 counts the groups, and the cells after it hold their slots.
    std::vector<std::int32_t> table(kNumberCount * kGroupRowWidth, 0);
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        for (int n : groups[g]) {
            std::int32_t* row = table.data() + n * kGroupRowWidth;
            // The count goes up first and then serves as the index. With groups {0,7}, {7}, {0}
            // the row of number 0 becomes 2, 0, 2 and that of number 7 becomes 2, 0, 1.
            row[++row[0]] = g;
        }
    }
    Edit(tracker).categories[kCustomGroupCategory].itemCount = static_cast<int>(groups.size());
    Edit(tracker).SetGroupMembership(table);
}

class CounterRowsTest : public ::testing::Test {
protected:
    Tracker tracker;
    PopUpTexts texts;
    CounterRows rows;
};

TEST_F(CounterRowsTest, OneListsItsTenBetsInCategoryOrder) {
    Edit(tracker).Items(0)[1].absenceCount = 5;     // red
    Edit(tracker).Items(8)[24].absenceCount = 123;  // the split 1-4
    Edit(tracker).categories[3].enabled = 0;        // switched off, still listed
    ShowCountersFor(tracker, texts, 1, rows);
    EXPECT_EQ(rows.headerText, "Число 1");
    // Names count slots from one, so slot 24 of the splits shows as 25. Counts are padded to two
    // places but not cut, as 123 shows.
    EXPECT_EQ(RowsOf(rows), (Rows{{"Красные", " 5"},
                                  {"Нечетные", " 0"},
                                  {"Меньшие", " 0"},
                                  {" 1  Дюжина", " 0"},
                                  {" 1  Ряд", " 0"},
                                  {" 1  Сикслайн", " 0"},
                                  {" 1  Корнер", " 0"},
                                  {" 1  Стрит", " 0"},
                                  {" 1  Сплит", " 0"},
                                  {"25  Сплит", "123"}}));
}

TEST_F(CounterRowsTest, ZeroListsOnlyTheGroupsHoldingIt) {
    ShowCountersFor(tracker, texts, 0, rows);
    EXPECT_EQ(rows.rowCount, 0);

    SetGroups(tracker, {{0, 7}, {7}, {0}});
    // A view of the tracker's own row, so the swap below changes what ShowCountersFor reads, and
    // the checks at the end see what it left there.
    std::span<std::int32_t> zeroRow = Edit(tracker).MembershipRow(kCustomGroupCategory, 0);
    std::swap(zeroRow[1], zeroRow[2]);  // added to group 2 first
    Edit(tracker).Items(kCustomGroupCategory)[2].absenceCount = 9;
    ShowCountersFor(tracker, texts, 0, rows);
    EXPECT_EQ(rows.headerText, "Число 0");
    EXPECT_EQ(RowsOf(rows), (Rows{{" 1  Группа", " 0"}, {" 3  Группа", " 9"}}));
    // The tracker's row is left sorted.
    EXPECT_EQ(zeroRow[1], 0);
    EXPECT_EQ(zeroRow[2], 2);
}

// Sixteen bets of the fixed categories hold 5; with a hundred groups holding
// it too, every group still gets its row and nothing is written past the store.
TEST_F(CounterRowsTest, ANumberInEveryGroupListsThemAll) {
    SetGroups(tracker, std::vector<std::vector<int>>(kMaxGroups, std::vector<int>{5}));
    ShowCountersFor(tracker, texts, 5, rows);
    // Row 16 is group 1 and the last row is group 100, which makes 116 rows, the whole store. The
    // test stops here on a mismatch because the lines below index by position.
    ASSERT_EQ(rows.rowCount, kCounterRowCapacity);
    EXPECT_TRUE(rows.nameTexts[15].ends_with("  Сплит"));  // the last split before the groups
    EXPECT_EQ(rows.nameTexts[16], " 1  Группа");
    EXPECT_EQ(rows.nameTexts[kCounterRowCapacity - 1], "100  Группа");
}

}  // namespace
}  // namespace vellantorium
