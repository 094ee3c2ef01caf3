/*
 * Pins the byte layout that ConfigurationBytes writes. Offsets are literal numbers, so a moved
 * field fails here even if saving and loading still agree with each other. After 66 header bytes
 * and a zero word come 11 category blocks of 576 bytes from 70, a flag at 6406, a slot count at
 * 6410, the group table from 6414 and one 564-byte record per custom group from 21362. Expected
 * values come from the sample model, the catalogue and ParseProgression.
 */
#include <gtest/gtest.h>

#include "configuration.h"
#include "progression_text.h"
#include "settings_test_support.h"

namespace vellantorium {
namespace {

using testing::Int16At;
using testing::Int32At;

TEST(ConfigurationLayout, EveryFieldSitsAtItsOffset) {
    const SettingsModel model = testing::SampleModel();
    const std::vector<std::uint8_t> file = ConfigurationBytes(model);
    ASSERT_EQ(file.size(), 21362u + 564u * 3u);

    // Header: UTF-16LE without terminator or byte-order mark.
    EXPECT_EQ(file[0], 'V');
    EXPECT_EQ(file[1], 0);
    EXPECT_EQ(file[40], ' ');
    EXPECT_EQ(Int16At(file, 42), 0x043A);  // к
    EXPECT_EQ(Int16At(file, 64), 0x044F);  // я
    for (std::size_t i = 0; i < 33; ++i) {
        EXPECT_EQ(static_cast<char16_t>(Int16At(file, 2 * i)), SettingsModel::kHeaderText[i]) << i;
    }
    EXPECT_EQ(Int32At(file, 66), 0);

    for (int k = 0; k < kCategoryCount; ++k) {
        const CategorySettings& c = model.categories[k];
        // Category 3, for example, starts at 70 + 1728 = 1798. Its steps begin 64 bytes in and
        // take 512 bytes, 256 of two bytes each, which fills the block.
        const std::size_t at = 70 + 576 * static_cast<std::size_t>(k);
        const std::int32_t block[] = {k,
                                      c.enabled,
                                      c.takeOffAll,
                                      c.resetOnZero,
                                      c.soundSignal,
                                      c.itemCount,
                                      kCatalogue[k].payout,
                                      c.maxBets,
                                      kCatalogue[k].membershipWidth};
        for (int w = 0; w < 9; ++w) EXPECT_EQ(Int32At(file, at + 4 * w), block[w]) << k << "/" << w;
        EXPECT_EQ(Int32At(file, 114 + 576 * k), c.randomThreshold) << k;
        EXPECT_EQ(Int32At(file, 118 + 576 * k), 10 + k);
        EXPECT_EQ(Int32At(file, 122 + 576 * k), 30 + k);
        // The file holds the parsed steps and not the text, so the text is parsed again here to
        // get the expected numbers.
        const Progression p = ParseProgression(c.progressionText);
        EXPECT_EQ(Int32At(file, 126 + 576 * k), p.length) << k;
        EXPECT_EQ(Int32At(file, 130 + 576 * k), p.tokenCount) << k;
        for (int i = 0; i < p.tokenCount; ++i) EXPECT_EQ(Int16At(file, 134 + 576 * k + 2 * i), p.steps[i]);
    }
    // Category 3: "1,5,Q,300".
    EXPECT_EQ(Int32At(file, 126 + 576 * 3), 2);
    EXPECT_EQ(Int32At(file, 130 + 576 * 3), 4);
    EXPECT_EQ(Int16At(file, 134 + 576 * 3 + 2), 5);
    EXPECT_EQ(Int16At(file, 134 + 576 * 3 + 4), -1);
    EXPECT_EQ(Int16At(file, 134 + 576 * 3 + 6), 300);
    // Category 7's empty text is written as "1,Q".
    EXPECT_EQ(Int32At(file, 126 + 576 * 7), 1);
    EXPECT_EQ(Int32At(file, 130 + 576 * 7), 2);
    EXPECT_EQ(Int16At(file, 134 + 576 * 7), 1);
    EXPECT_EQ(Int16At(file, 136 + 576 * 7), -1);

    EXPECT_EQ(Int32At(file, 6406), 1);
    EXPECT_EQ(Int32At(file, 6410), 100);
    for (int n = 0; n < kNumberCount; ++n) {
        // Word 0 of a row is the number of groups holding that number, and the group indices
        // follow in the 100 slots after it.
        for (int w = 0; w < kGroupRowWidth; ++w) {
            ASSERT_EQ(Int32At(file, 6414 + 4 * (n * 101 + w)), model.groupTable.Row(n)[w]) << n << "/" << w;
        }
    }
    EXPECT_EQ(Int32At(file, 6414 + 4 * (7 * 101)), 2);  // 7 is held by groups 0 and 1
    EXPECT_EQ(Int32At(file, 6414 + 4 * (7 * 101 + 2)), 1);

    for (int g = 0; g < 3; ++g) {
        const BetItem& item = model.groups[g].item;
        const std::size_t at = 21362 + 564 * static_cast<std::size_t>(g);
        const std::int32_t words[] = {g, 10, 0, -1, 0, 0, 1, 40 + g, 1};
        for (int w = 0; w < 9; ++w) EXPECT_EQ(Int32At(file, at + 4 * w), words[w]) << g << "/" << w;
        EXPECT_EQ(Int32At(file, at + 36), 2);
        EXPECT_EQ(Int32At(file, at + 40), 4);
        // All 256 steps are compared, including those past the token count of 4, so the unused
        // tail must be written as the model holds it.
        for (int i = 0; i < 256; ++i) EXPECT_EQ(Int16At(file, at + 44 + 2 * i), item.progression.steps[i]);
        EXPECT_EQ(Int16At(file, at + 44), 1 + g);
        EXPECT_EQ(Int16At(file, at + 50), 9);
        // These two words close the record, at 556 and 560 from its start. Their patterns over the
        // three groups differ, so swapping them would fail.
        EXPECT_EQ(Int32At(file, 21918 + 564 * g), g % 2) << g;
        EXPECT_EQ(Int32At(file, 21922 + 564 * g), g == 1 ? 0 : 1) << g;
    }
}

TEST(ConfigurationLayout, SizeFollowsTheGroupCount) {
    // From no records to the most the model holds: 21362, 21926 and 77762 bytes.
    for (int groups : {0, 1, 100}) {
        SettingsModel model;
        model.categories[kCustomGroupCategory].itemCount = groups;
        EXPECT_EQ(ConfigurationBytes(model).size(), 21362u + 564u * static_cast<unsigned>(groups));
    }
}

}  // namespace
}  // namespace vellantorium
