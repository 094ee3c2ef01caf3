/*
 * Checks the two directions between a SettingsModel and the controls of one category. ShowCategory
 * turns the stored words into switches, texts and enabled flags; StoreCategory parses the texts
 * back and brings the numbers into range. The tests look at showing alone, at storing edited
 * texts, and at a full round trip that must repair damaged values.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "category_controls.h"

namespace vellantorium {
namespace {

SettingsModel ModelWithCategory(int k, CategorySettings s) {
    SettingsModel model;
    // The index has to match the slot the settings go into; s is a copy, so the caller's settings
    // stay as they were.
    s.index = k;
    model.categories[k] = s;
    return model;
}

TEST(CategoryControls, ShowsTheSwitchesAndEnablesByCategory) {
    CategorySettings s;
    s.enabled = 1;
    s.randomThreshold = 0;
    s.threshold1 = 4;
    s.threshold2 = 9;
    s.maxBets = 2;
    s.itemCount = 2;
    s.progressionText = "1, 2,,4";
    const CategoryControls c = ShowCategory(ModelWithCategory(0, s), 0);
    EXPECT_TRUE(c.enabled);
    EXPECT_FALSE(c.randomThreshold);
    EXPECT_EQ(c.threshold1, "4");
    EXPECT_EQ(c.threshold2, "9");
    EXPECT_EQ(c.maxBets, "2");
    EXPECT_EQ(c.progressionText, "1, 2,,4");  // shown as typed
    EXPECT_TRUE(c.switchesEnabled);
    EXPECT_FALSE(c.threshold2Enabled);
    EXPECT_FALSE(c.maxBetsEnabled);  // the even chances never edit "Max"

    // With the random threshold on, the second threshold can be edited; it was locked above, where
    // the switch was 0.
    s.randomThreshold = 1;
    s.itemCount = 22;
    const CategoryControls corners = ShowCategory(ModelWithCategory(6, s), 6);
    EXPECT_TRUE(corners.threshold2Enabled);
    EXPECT_TRUE(corners.maxBetsEnabled);

    // The random threshold is still 1 here, so this shows that a category switched off locks the
    // second threshold and "Max" regardless.
    s.enabled = 0;
    const CategoryControls off = ShowCategory(ModelWithCategory(6, s), 6);
    EXPECT_FALSE(off.switchesEnabled);
    EXPECT_FALSE(off.threshold2Enabled);
    EXPECT_FALSE(off.maxBetsEnabled);
}

struct StoreCase {
    int category;
    int itemCount;
    const char* threshold1;
    const char* maxBets;
    int storedThreshold1;
    int storedMaxBets;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside StoreCase; it
// makes a failed case readable by its inputs.
void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << "category " << c.category << " Max \"" << c.maxBets << "\" threshold \"" << c.threshold1 << "\"";
}

class StoreCategoryTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreCategoryTest, RaisesAndBoundsTheNumbers) {
    const StoreCase& c = GetParam();
    CategorySettings s;
    s.itemCount = c.itemCount;
    SettingsModel model = ModelWithCategory(c.category, s);
    // Starting from the shown controls means that only the three texts replaced below differ from
    // the model.
    CategoryControls shown = ShowCategory(model, c.category);
    shown.threshold1 = c.threshold1;
    shown.threshold2 = c.threshold1;
    shown.maxBets = c.maxBets;
    StoreCategory(model, c.category, shown);
    EXPECT_EQ(model.categories[c.category].threshold1, c.storedThreshold1);
    EXPECT_EQ(model.categories[c.category].threshold2, c.storedThreshold1);
    EXPECT_EQ(model.categories[c.category].maxBets, c.storedMaxBets);
}

// Thresholds are at least 1 and "Max" is held between 1 and the item count: "99" with 22 items
// stores 22, and "0" stores 1. With no items the upper bound wins, so "5" stores 0. Digits before
// other text count, so "7x" gives 7, while "abc" falls back to 1.
INSTANTIATE_TEST_SUITE_P(Cases, StoreCategoryTest,
                         ::testing::Values(StoreCase{6, 22, "0", "99", 1, 22}, StoreCase{6, 22, "-4", "0", 1, 1},
                                           StoreCase{3, 3, "7x", "50", 7, 3}, StoreCase{10, 0, "abc", "5", 1, 0},
                                           StoreCase{0, 2, " 3", "1", 3, 1}));

TEST(CategoryControls, StoringWhatIsShownNormalisesADamagedCategory) {
    CategorySettings s;
    s.enabled = 5;  // a damaged file may hold any word; a check box holds on or off
    s.takeOffAll = 0;
    s.resetOnZero = -1;
    s.soundSignal = 0;
    s.randomThreshold = 2;
    s.threshold1 = 0;
    s.threshold2 = -7;
    s.maxBets = 40;
    s.itemCount = 37;
    s.progressionText = "3 5";
    SettingsModel model = ModelWithCategory(9, s);
    // Nothing is edited between showing and storing, so every change comes from the round trip: 5,
    // 2 and -1 become 1, the thresholds 0 and -7 rise to 1, and 40 bets drop to the 37 items.
    StoreCategory(model, 9, ShowCategory(model, 9));
    const CategorySettings& stored = model.categories[9];
    EXPECT_EQ(stored.enabled, 1);
    EXPECT_EQ(stored.takeOffAll, 0);
    EXPECT_EQ(stored.resetOnZero, 1);
    EXPECT_EQ(stored.soundSignal, 0);
    EXPECT_EQ(stored.randomThreshold, 1);
    EXPECT_EQ(stored.threshold1, 1);
    EXPECT_EQ(stored.threshold2, 1);
    EXPECT_EQ(stored.maxBets, 37);
    EXPECT_EQ(stored.progressionText, "3 5");
}

}  // namespace
}  // namespace vellantorium
