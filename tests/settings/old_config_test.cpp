/*
 * Builds old-format files word by word and checks what LoadConfiguration makes of them, whole, cut
 * short or with false counts. OldFile holds the field values, Bytes() lays them out in file order,
 * and LoadOld runs the load and checks what is common to these tests. The truncation tests cut the
 * byte vector at offsets worked out from that layout, so a change in Bytes() also moves the places
 * where they cut. Several tests fill the model beforehand to tell a value that was kept from one
 * that was read.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <optional>

#include "configuration.h"
#include "progression_text.h"
#include "settings_test_support.h"

namespace vellantorium {
namespace {

using testing::MemoryConfigFiles;

constexpr int kGroups = kCustomGroupCategory;

// The token count comes from the list, while length is passed separately because it leaves out the
// -1 end mark and what follows it: {3, -1} goes with length 1. Slots after the list stay zero, and
// the list must fit into the steps array.
LegacyProgression Legacy(std::initializer_list<std::int32_t> steps, int length) {
    LegacyProgression p{length, static_cast<std::int32_t>(steps.size()), {}};
    int i = 0;
    for (std::int32_t s : steps) p.steps[i++] = s;
    return p;
}

// The old layout, written field by field.
struct OldFile {
    OldFile() {
        for (int k = 0; k < kCategoryCount; ++k) {
            // The values differ by category and field so that a shifted read shows up: category 4
            // has thresholds 14 and 34. The words from 900 up must not reach the model's payout or
            // itemCount, which are compared with kCatalogue.
            blocks[k] = {k % 2, 900 + k, 10 + k, 30 + k, (k + 1) % 2, k % 3 == 0 ? 1 : 0, 901, 902, 1 + k, 903};
            progressions[k] = Legacy({k + 1, 2 * k + 3, -1}, 2);
            resetOnZero[k] = k % 2;
            soundSignal[k] = k % 3 == 0 ? 0 : 1;
        }
        // 100000 does not fit 16 bits. It must come through intact because a category keeps its
        // progression as text, unlike a group.
        progressions[kGroups] = Legacy({100000, -1}, 1);
    }

    // Ten categories come first, each with a block of 10 words and a progression of 258, together
    // 1072 bytes. Then follow ten reset words, eleven sound words, and the block, progression and
    // reset word of category 10. The group count after these ends at byte 11884, where the group
    // sizes start.
    std::vector<std::uint8_t> Bytes() const {
        testing::ByteBuilder b;
        const auto progression = [&](const LegacyProgression& p) {
            b.Words({p.length, p.tokenCount});
            for (std::int32_t s : p.steps) b.Word(s);
        };
        for (int k = 0; k < 10; ++k) {
            for (std::int32_t w : blocks[k]) b.Word(w);
            progression(progressions[k]);
        }
        for (int k = 0; k < 10; ++k) b.Word(resetOnZero[k]);
        for (int k = 0; k < 11; ++k) b.Word(soundSignal[k]);
        for (std::int32_t w : blocks[kGroups]) b.Word(w);
        progression(progressions[kGroups]);
        b.Word(resetOnZero[kGroups]);
        const int n = static_cast<int>(members.size());
        // An override changes only the written count; the records of all the members' groups still
        // follow it.
        b.Word(groupCount.value_or(n));
        for (int i = 0; i < n; ++i)
            b.Word(i < static_cast<int>(sizes.size()) ? sizes[i] : static_cast<int>(members[i].size()));
        for (const auto& group : members) {
            for (std::int32_t number : group) b.Word(number);
        }
        for (int i = 0; i < n; ++i) {
            // Filler in front of each group's progression. If the loader stored it, -50 could turn
            // up in the item's index, step or threshold.
            for (int w = 0; w < 8; ++w) b.Word(-50);
            progression(i < static_cast<int>(groupProgressions.size()) ? groupProgressions[i]
                                                                       : LegacyProgression::Default());
            b.Word(i % 2);  // useGroupProgression
        }
        for (int i = 0; i < n; ++i) b.Word(1 - i % 2);  // useGroupThreshold
        return b.bytes;
    }

    std::array<std::array<std::int32_t, 10>, kCategoryCount> blocks;
    std::array<LegacyProgression, kCategoryCount> progressions;
    std::array<std::int32_t, kCategoryCount> resetOnZero;
    std::array<std::int32_t, kCategoryCount> soundSignal;
    std::optional<std::int32_t> groupCount;
    std::vector<std::int32_t> sizes;  // the members' counts unless given
    std::vector<std::vector<std::int32_t>> members;
    std::vector<LegacyProgression> groupProgressions;
};

// Loads the bytes as the only file present, so no question may be asked and bothFilesFound must
// change from true to false. The status must be Complete even for truncated data, since a short
// old file is not treated as an error.
bool LoadOld(SettingsModel& model, const std::vector<std::uint8_t>& bytes) {
    MemoryConfigFiles files;
    files.files[std::string(kOldConfigurationName)] = bytes;
    testing::AnsweringQuestion question(false);
    bool bothFilesFound = true;
    const bool ok = LoadConfiguration(model, files, question, &bothFilesFound);
    EXPECT_EQ(files.OpenStreams(), 0);
    EXPECT_EQ(question.asked, 0);
    EXPECT_FALSE(bothFilesFound);
    EXPECT_EQ(model.loadStatus, LoadStatus::Complete);
    return ok;
}

// A row holds its entry count in word 0 and the group slots after it. The count is used unchecked,
// so it must lie within the row.
std::vector<int> Entries(const SettingsModel& model, int number) {
    auto row = model.groupTable.Row(number);
    return std::vector<int>(row.begin() + 1, row.begin() + 1 + row[0]);
}

TEST(OldFile, EveryFieldReachesTheModel) {
    OldFile old;
    old.members = {{7, 3, 7}, {0, 36}};
    // Group steps are narrowed to 16 signed bits: 65537 is 0x10001 and becomes 1, and 0x18000
    // becomes -32768. Only -1 is shown as Q.
    old.groupProgressions = {Legacy({65537, 2, -1, 0x18000}, 2)};
    SettingsModel model;
    // Number 5 is in no group of the file, so its entry must vanish, while the threshold set next
    // must stay.
    AddNumberToGroup(model.groupTable, 5, 0);
    model.groups[0].item.threshold1 = 55;
    ASSERT_TRUE(LoadOld(model, old.Bytes()));

    for (int k = 0; k < kCategoryCount; ++k) {
        const CategorySettings& c = model.categories[k];
        EXPECT_EQ(c.enabled, k % 2) << k;
        EXPECT_EQ(c.threshold1, 10 + k) << k;
        EXPECT_EQ(c.threshold2, 30 + k) << k;
        EXPECT_EQ(c.randomThreshold, (k + 1) % 2) << k;
        EXPECT_EQ(c.takeOffAll, k % 3 == 0 ? 1 : 0) << k;
        EXPECT_EQ(c.maxBets, 1 + k) << k;
        EXPECT_EQ(c.resetOnZero, k % 2) << k;
        EXPECT_EQ(c.soundSignal, k % 3 == 0 ? 0 : 1) << k;
        EXPECT_EQ(c.payout, kCatalogue[k].payout) << k;
        if (k != kGroups) {
            EXPECT_EQ(c.itemCount, kCatalogue[k].itemCapacity) << k;
            EXPECT_EQ(c.progressionText, std::to_string(k + 1) + "," + std::to_string(2 * k + 3) + ",Q");
        }
    }
    EXPECT_EQ(model.categories[kGroups].progressionText, "100000,Q");
    EXPECT_EQ(model.categories[kGroups].itemCount, 2);

    EXPECT_EQ(Entries(model, 7), (std::vector<int>{0}));  // listed twice, held once
    EXPECT_EQ(Entries(model, 3), (std::vector<int>{0}));
    EXPECT_EQ(Entries(model, 0), (std::vector<int>{1}));
    EXPECT_EQ(Entries(model, 36), (std::vector<int>{1}));
    EXPECT_EQ(Entries(model, 5), (std::vector<int>{}));
    EXPECT_EQ(GroupSize(model.groupTable, 0), 2);

    const Progression& p = model.groups[0].item.progression;
    EXPECT_EQ(p.length, 2);
    EXPECT_EQ(p.tokenCount, 4);
    EXPECT_EQ(FormatProgression(p), "1,2,Q,-32768");
    EXPECT_EQ(FormatProgression(model.groups[1].item.progression), "1,Q");
    EXPECT_EQ(model.groups[0].useGroupProgression, 0);
    EXPECT_EQ(model.groups[1].useGroupProgression, 1);
    EXPECT_EQ(model.groups[0].useGroupThreshold, 1);
    EXPECT_EQ(model.groups[1].useGroupThreshold, 0);
    // The old file has no group threshold and no item words.
    EXPECT_EQ(model.groups[0].item.threshold1, 55);
    EXPECT_EQ(model.groups[0].item.index, 0);
    EXPECT_EQ(model.groups[1].item.step, -1);
}

TEST(OldFile, EndingEarlyRepeatsThePreviousCategory) {
    OldFile old;
    old.members = {{1}};
    std::vector<std::uint8_t> bytes = old.Bytes();
    // Category 5 gets its own first five words, hence enabled 1 and threshold1 15. The rest, such
    // as maxBets 5 and the text 5,11,Q, is carried over from category 4, and categories 6 to 9
    // repeat the same mixture.
    bytes.resize(1072 * 5 + 20);  // five words of category 5's block
    SettingsModel model;
    model.categories[3].resetOnZero = 0;
    model.categories[2].soundSignal = 0;
    model.categories[kGroups].itemCount = 4;
    AddNumberToGroup(model.groupTable, 5, 0);
    ASSERT_TRUE(LoadOld(model, bytes));

    for (int k = 5; k < 10; ++k) {
        const CategorySettings& c = model.categories[k];
        EXPECT_EQ(c.enabled, 1) << k;
        EXPECT_EQ(c.threshold1, 15) << k;
        EXPECT_EQ(c.randomThreshold, 0) << k;
        EXPECT_EQ(c.takeOffAll, 0) << k;  // category 4's word
        EXPECT_EQ(c.maxBets, 5) << k;
        EXPECT_EQ(c.progressionText, "5,11,Q") << k;
    }
    // The file ended before the reset and sound words. The reset setting keeps its earlier 0,
    // whereas the sound signal is set to 1.
    EXPECT_EQ(model.categories[3].resetOnZero, 0);
    EXPECT_EQ(model.categories[2].soundSignal, 1);
    // Reading ended before category 10: its settings and group count stay, the table is emptied.
    EXPECT_EQ(model.categories[kGroups].threshold1, 1);
    EXPECT_EQ(model.categories[kGroups].itemCount, 4);
    EXPECT_EQ(Entries(model, 5), (std::vector<int>{}));
}

TEST(OldFile, AGroupCountOutsideTheModelReadsNoGroup) {
    // The model has 100 group slots, so 150 is too many; the negative counts must not be used as a
    // size either. In these cases the earlier group count of 2 becomes 0 and the table is emptied.
    for (std::int32_t count : {150, -3, INT_MIN}) {
        OldFile old;
        old.members = {{1, 2}, {3}};
        old.groupCount = count;
        SettingsModel model;
        model.categories[kGroups].itemCount = 2;
        ASSERT_TRUE(LoadOld(model, old.Bytes()));
        EXPECT_EQ(model.categories[kGroups].itemCount, 0) << count;
        for (int n = 0; n < kNumberCount; ++n) EXPECT_EQ(model.groupTable.Row(n)[0], 0) << count;
    }
}

TEST(OldFile, OversizedGroupsKeepTheFollowingFieldsInPlace) {
    OldFile old;
    std::vector<std::int32_t> many;
    for (int n = 0; n < kNumberCount; ++n) many.push_back(n);
    // After 0 to 36 come three numbers outside the table and two repeats, so 42 words are listed
    // but 37 are held. The loader must still consume all 42, or the 5 of group 2 and the
    // progressions behind it would be read from the wrong place.
    for (std::int32_t extra : {37, -1, 7, 1000, 36}) many.push_back(extra);
    old.members = {many, {}, {5}};
    // A size of -6 counts as no numbers, which matches the empty list written for group 1.
    old.sizes = {static_cast<std::int32_t>(many.size()), -6, 1};
    old.groupProgressions = {Legacy({3, -1}, 1), Legacy({4, -1}, 1), Legacy({6, 7, -1}, 2)};
    SettingsModel model;
    ASSERT_TRUE(LoadOld(model, old.Bytes()));
    EXPECT_EQ(GroupSize(model.groupTable, 0), 37);
    EXPECT_EQ(GroupSize(model.groupTable, 1), 0);
    EXPECT_EQ(Entries(model, 5), (std::vector<int>{0, 2}));
    EXPECT_EQ(FormatProgression(model.groups[2].item.progression), "6,7,Q");
    EXPECT_EQ(model.groups[2].useGroupThreshold, 1);
    EXPECT_EQ(model.categories[kGroups].itemCount, 3);
}

TEST(OldFile, AHugeGroupSizeOnAShortFileEnds) {
    OldFile old;
    old.members = {{4, 9, 4, 11}, {2}};
    old.sizes = {INT_MAX, 1};
    std::vector<std::uint8_t> bytes = old.Bytes();
    // After the two sizes come 4, 9, 4 and half of 11. The repeat and the incomplete word are not
    // stored, which leaves two members, and the INT_MAX size must not keep the loop running past
    // the end of the data.
    bytes.resize(11884 + 8 + 4 * 3 + 2);  // three numbers and half a fourth
    SettingsModel model;
    ASSERT_TRUE(LoadOld(model, bytes));
    EXPECT_EQ(GroupSize(model.groupTable, 0), 2);
    EXPECT_EQ(Entries(model, 11), (std::vector<int>{}));
    EXPECT_EQ(GroupSize(model.groupTable, 1), 0);
    EXPECT_EQ(model.categories[kGroups].itemCount, 2);
    EXPECT_EQ(FormatProgression(model.groups[1].item.progression), "1,Q");
}

TEST(OldFile, EndingInsideTheGroupSizesKeepsTheGroupCount) {
    OldFile old;
    old.members = {{1}, {2}, {3}};
    std::vector<std::uint8_t> bytes = old.Bytes();
    // Leaves two of the three sizes. The group count was read but is not taken over, so the model
    // keeps 1, although category 10's own progression has already arrived and the table is
    // emptied.
    bytes.resize(11884 + 8);
    SettingsModel model;
    model.categories[kGroups].itemCount = 1;
    ASSERT_TRUE(LoadOld(model, bytes));
    EXPECT_EQ(model.categories[kGroups].itemCount, 1);
    EXPECT_EQ(model.categories[kGroups].progressionText, "100000,Q");
    for (int n = 0; n < kNumberCount; ++n) EXPECT_EQ(model.groupTable.Row(n)[0], 0);
}

}  // namespace
}  // namespace vellantorium
