/*
 * Feeds current-format files, whole, cut short or damaged, to LoadConfiguration and checks the
 * returned success, the load status and what ended up in the model. Most files start as
 * ConfigurationBytes of a sample model and are then resized or patched at fixed offsets.
 * LoadCurrent puts the bytes into an in-memory port as its only file and loads them into a model
 * the test may have filled beforehand, which shows what a partial load leaves untouched.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "configuration.h"
#include "progression_text.h"
#include "settings_test_support.h"

namespace vellantorium {
namespace {

using testing::Int32At;
using testing::MemoryConfigFiles;
using testing::PutInt32;

constexpr int kGroups = kCustomGroupCategory;

// Loads the given current file into the model; the only file present.
struct Loaded {
    bool ok;
    LoadStatus status;
};
// Also checks on every load that no stream stays open and that the user is never asked anything,
// whether the file was good or bad.
Loaded LoadCurrent(SettingsModel& model, std::vector<std::uint8_t> file, std::size_t piece = 0) {
    MemoryConfigFiles files;
    files.files[std::string(kCurrentConfigurationName)] = std::move(file);
    files.readPiece = piece;
    testing::AnsweringQuestion question(true);
    const bool ok = LoadConfiguration(model, files, question);
    EXPECT_EQ(files.OpenStreams(), 0);
    EXPECT_EQ(question.asked, 0);
    return {ok, model.loadStatus};
}

// Compares what the file carries. Only groups below the count in a are compared, so a difference
// in itemCount is reported by its own check above.
void ExpectSameSettings(const SettingsModel& a, const SettingsModel& b) {
    for (int k = 0; k < kCategoryCount; ++k) {
        const CategorySettings& x = a.categories[k];
        const CategorySettings& y = b.categories[k];
        EXPECT_EQ(x.enabled, y.enabled) << k;
        EXPECT_EQ(x.takeOffAll, y.takeOffAll) << k;
        EXPECT_EQ(x.resetOnZero, y.resetOnZero) << k;
        EXPECT_EQ(x.soundSignal, y.soundSignal) << k;
        EXPECT_EQ(x.itemCount, y.itemCount) << k;
        EXPECT_EQ(x.maxBets, y.maxBets) << k;
        EXPECT_EQ(x.randomThreshold, y.randomThreshold) << k;
        EXPECT_EQ(x.threshold1, y.threshold1) << k;
        EXPECT_EQ(x.threshold2, y.threshold2) << k;
        EXPECT_EQ(x.progressionText, y.progressionText) << k;
    }
    EXPECT_EQ(a.groupTable.words, b.groupTable.words);
    for (int g = 0; g < a.categories[kGroups].itemCount; ++g) {
        // Compares raw bytes, so every field of the record counts without being listed, and so
        // would any padding between fields.
        EXPECT_EQ(0, std::memcmp(&a.groups[g], &b.groups[g], sizeof(GroupSettings))) << g;
    }
}

TEST(CurrentFile, ComesBackAsSavedWithCanonicalTexts) {
    SettingsModel saved = testing::SampleModel();
    saved.categories[2].progressionText = "1,2,4,Q,8";
    saved.categories[4].progressionText = " 5,,10 20\t";
    saved.categories[7].progressionText = "";
    // Made before the texts in saved are changed below, so the bytes come from the untidy
    // originals.
    const std::vector<std::uint8_t> file = ConfigurationBytes(saved);

    // The outcome must be the same for each readPiece, including 0, which the other tests use.
    for (std::size_t piece : {0u, 1u, 7u}) {
        SettingsModel loaded;
        const Loaded result = LoadCurrent(loaded, file, piece);
        EXPECT_TRUE(result.ok) << piece;
        EXPECT_EQ(result.status, LoadStatus::Complete);
        EXPECT_EQ(loaded.categories[2].progressionText, "1,2,4,Q,8");
        // Only the steps are stored, so the text is rebuilt from them: stray blanks and the
        // doubled comma are gone and single commas separate the stakes.
        EXPECT_EQ(loaded.categories[4].progressionText, "5,10,20");
        EXPECT_EQ(loaded.categories[7].progressionText, "1,Q");
        // From here saved holds the texts as loading rebuilds them, so that the two models can be
        // compared field by field.
        saved.categories[4].progressionText = "5,10,20";
        saved.categories[7].progressionText = "1,Q";
        ExpectSameSettings(loaded, saved);
        // Saving the loaded model gives the same bytes again, since the tidy texts parse to the
        // same steps as the original ones.
        EXPECT_EQ(ConfigurationBytes(loaded), file);
    }
}

TEST(CurrentFile, WithoutGroupsIsComplete) {
    SettingsModel saved;
    const std::vector<std::uint8_t> file = ConfigurationBytes(saved);
    // The file ends exactly where the first group record would begin, and with a count of zero
    // that is a full file.
    ASSERT_EQ(file.size(), 21362u);
    SettingsModel loaded;
    EXPECT_TRUE(LoadCurrent(loaded, file).ok);
}

struct Cut {
    const char* name;
    std::size_t size;
    LoadStatus status;
};

// A five-group file cut short at each place where reading stops.
class CutFile : public ::testing::TestWithParam<Cut> {};

TEST_P(CutFile, ReportsWhereItEndsAndKeepsWhatWasRead) {
    SettingsModel saved = testing::SampleModel();
    saved.categories[kGroups].itemCount = 5;
    // Values from 60 to 64 tell the groups apart and mark which records reached the model.
    for (int g = 0; g < 5; ++g) saved.groups[g].item.threshold1 = 60 + g;
    std::vector<std::uint8_t> file = ConfigurationBytes(saved);
    ASSERT_EQ(file.size(), 21362u + 5 * 564u);
    file.resize(GetParam().size);

    SettingsModel loaded;
    loaded.groups[0].item.threshold1 = -77;  // shows whether group 0 was read
    const SettingsModel before = loaded;
    const Loaded result = LoadCurrent(loaded, file);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.ok, GetParam().status == LoadStatus::Complete);

    const std::size_t size = GetParam().size;
    // A header that is not complete must leave the settings as they were; comparing both models in
    // saved form covers them in one step.
    if (size < 66) {
        EXPECT_EQ(ConfigurationBytes(loaded), ConfigurationBytes(before));
        return;
    }
    // The shortest remaining cut is at 6406, right after the last category block, so all
    // categories must have arrived, and with them the group count.
    EXPECT_EQ(loaded.categories[10].threshold1, 20);
    EXPECT_EQ(loaded.categories[kGroups].itemCount, 5);
    // The table counts as whole only from 21362 bytes on. One byte less falls into the last
    // branch, where the rows already read are kept.
    if (size >= 6414 + 14948) {
        EXPECT_EQ(loaded.groupTable.words, saved.groupTable.words);
    } else if (size <= 6414) {
        EXPECT_EQ(loaded.groupTable.words, before.groupTable.words);
    } else {
        EXPECT_EQ(loaded.groupTable.Row(0)[1], 0);  // number 0 in group 0
    }
    for (std::size_t g = 0; g < 5; ++g) {
        // The group threshold is word 7 of the record.
        const bool reached = size >= 21362 + 564 * g + 32;
        // Word 7 ends 32 bytes into a record. For the cut 300 bytes into group 2, groups 0 to 2
        // have their new threshold and groups 3 and 4 keep the old one, so a record that breaks
        // off still delivers the fields before the break.
        EXPECT_EQ(loaded.groups[g].item.threshold1,
                  reached ? static_cast<int>(60 + g) : before.groups[g].item.threshold1)
            << g;
    }
}

// The sizes follow the reading order: header up to 66, flag at 6406, slot count at 6410, table
// from 6414, records from 21362. A value cut in the middle reports the same status as one that is
// absent, as the cuts at 6406 and 6408 show. Inside a record the last two words, at 556 and 560,
// have statuses of their own.
INSTANTIATE_TEST_SUITE_P(
    Places, CutFile,
    ::testing::Values(Cut{"Empty", 0, LoadStatus::HeaderTooShort}, Cut{"InsideHeader", 65, LoadStatus::HeaderTooShort},
                      Cut{"BeforeFlag", 6406, LoadStatus::EndsBeforeGroupTableFlag},
                      Cut{"InsideFlag", 6408, LoadStatus::EndsBeforeGroupTableFlag},
                      Cut{"BeforeSlotCount", 6410, LoadStatus::EndsBeforeSlotCount},
                      Cut{"BeforeTable", 6414, LoadStatus::EndsInsideTable},
                      Cut{"InsideTable", 6414 + 14947, LoadStatus::EndsInsideTable},
                      Cut{"InsideGroup0", 21362 + 100, LoadStatus::EndsInsideGroupRecord},
                      Cut{"InsideGroup2", 21362 + 2 * 564 + 300, LoadStatus::EndsInsideGroupRecord},
                      Cut{"BeforeUseGroupProgression", 21362 + 556, LoadStatus::EndsAtUseGroupProgression},
                      Cut{"BeforeUseGroupThreshold", 21362 + 4 * 564 + 560, LoadStatus::EndsAtUseGroupThreshold},
                      Cut{"Whole", 21362 + 5 * 564, LoadStatus::Complete}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CurrentFile, WithOneHeaderLetterChangedIsIgnored) {
    std::vector<std::uint8_t> file = ConfigurationBytes(testing::SampleModel());
    // Each header letter takes two bytes, so this is the low byte of letter 12.
    file[2 * 12] = 'X';  // "ver" becomes "vXr"
    SettingsModel loaded;
    const std::vector<std::uint8_t> before = ConfigurationBytes(loaded);
    const Loaded result = LoadCurrent(loaded, file);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.status, LoadStatus::HeaderDiffers);
    EXPECT_EQ(ConfigurationBytes(loaded), before);
}

TEST(CurrentFile, EndingInsideTheCategoriesKeepsTheRestAndDefaultsTheProgression) {
    SettingsModel saved = testing::SampleModel();
    const std::vector<std::uint8_t> whole = ConfigurationBytes(saved);
    // Category 3's words and thresholds and two stakes of its progression.
    const std::size_t cut = 70 + 576 * 3 + 56 + 8 + 4;
    std::vector<std::uint8_t> file(whole.begin(), whole.begin() + cut);

    SettingsModel loaded;
    loaded.categories[5].progressionText = "9,9,Q";
    loaded.categories[5].threshold1 = 99;
    const Loaded result = LoadCurrent(loaded, file);
    EXPECT_FALSE(result.ok);
    // There is no separate status for a break inside the categories; it shows up as the flag not
    // being reached.
    EXPECT_EQ(result.status, LoadStatus::EndsBeforeGroupTableFlag);
    EXPECT_EQ(loaded.categories[2].progressionText, saved.categories[2].progressionText);
    EXPECT_EQ(loaded.categories[3].threshold2, 33);
    // "1,5,Q,300" cut after its second stake: the rest is what the block held
    // before the read, "1,Q" and zeros.
    EXPECT_EQ(loaded.categories[3].progressionText, "1,5,0,0");
    // Category 5 lies beyond the cut. Its threshold keeps the value set above, but its progression
    // text does not survive and becomes the default.
    EXPECT_EQ(loaded.categories[5].threshold1, 99);
    EXPECT_EQ(loaded.categories[5].progressionText, "1,Q");
}

TEST(CurrentFile, FlagZeroEndsWithSuccessAndLeavesTheGroupsAlone) {
    std::vector<std::uint8_t> file = ConfigurationBytes(testing::SampleModel());
    // Cut right behind the flag, so success here also shows that nothing after a zero flag is
    // needed.
    file.resize(6410);
    PutInt32(file, 6406, 0);
    SettingsModel loaded;
    AddNumberToGroup(loaded.groupTable, 12, 0);
    loaded.groups[0].item.threshold1 = 55;
    const Loaded result = LoadCurrent(loaded, file);
    EXPECT_TRUE(result.ok);
    // The count comes from the category block and is already 3, although neither the table nor any
    // group record was read.
    EXPECT_EQ(loaded.categories[kGroups].itemCount, 3);
    EXPECT_EQ(loaded.groupTable.Row(12)[0], 1);
    EXPECT_EQ(loaded.groups[0].item.threshold1, 55);
}

TEST(CurrentFile, AFlagOtherThanZeroOrOneSkipsOnlyTheTable) {
    const SettingsModel saved = testing::SampleModel();
    std::vector<std::uint8_t> file = ConfigurationBytes(saved);
    // With the table taken out, the group records follow the slot count directly. They can only
    // load correctly if the reader skips the table without moving ahead by its size.
    file.erase(file.begin() + 6414, file.begin() + 6414 + 14948);
    PutInt32(file, 6406, 2);
    SettingsModel loaded;
    EXPECT_TRUE(LoadCurrent(loaded, file).ok);
    EXPECT_EQ(loaded.groupTable.words, GroupMembershipTable().words);
    EXPECT_EQ(loaded.groups[2].item.threshold1, 42);
    EXPECT_EQ(loaded.groups[2].useGroupThreshold, 1);
}

TEST(CurrentFile, AnotherSlotCountEndsWithSuccessBeforeTheTable) {
    std::vector<std::uint8_t> file = ConfigurationBytes(testing::SampleModel());
    PutInt32(file, 6410, 99);
    SettingsModel loaded;
    const Loaded result = LoadCurrent(loaded, file);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(loaded.groupTable.words, GroupMembershipTable().words);
    // The sample file has 40 here, so 1, the value of a new model, shows that the group records
    // were not read either.
    EXPECT_EQ(loaded.groups[0].item.threshold1, 1);
}

TEST(CurrentFile, DamagedCountsStayInsideTheModel) {
    const SettingsModel saved = testing::SampleModel();
    std::vector<std::uint8_t> file = ConfigurationBytes(saved);
    // Word 5 of category 10, the number of custom groups.
    const std::size_t groupCountAt = 70 + 576 * 10 + 20;
    const std::size_t categoryTokens = 130 + 576 * 6;
    const std::size_t group0Tokens = 21362 + 40;
    const std::size_t group1Tokens = 21362 + 564 + 40;
    const std::size_t row7 = 6414 + 4 * 7 * 101;
    PutInt32(file, categoryTokens, 9999);
    PutInt32(file, group0Tokens, 5000);
    PutInt32(file, group1Tokens, -3);
    PutInt32(file, row7, 3);
    PutInt32(file, row7 + 12, 250);  // a third group for number 7 that does not exist
    PutInt32(file, 6414 + 4 * 9 * 101, -5);
    PutInt32(file, 6414 + 4 * 20 * 101, 1000);

    SettingsModel loaded;
    EXPECT_TRUE(LoadCurrent(loaded, file).ok);
    // Token counts are brought into the range 0 to 256, the number of steps a progression can
    // hold: 5000 becomes 256 and -3 becomes 0.
    EXPECT_EQ(loaded.groups[0].item.progression.tokenCount, 256);
    EXPECT_EQ(loaded.groups[1].item.progression.tokenCount, 0);
    EXPECT_EQ(ParseProgression(loaded.categories[6].progressionText).tokenCount, 256);
    // The row claims three groups, but the third is 250 and only three groups exist, so that entry
    // is dropped and the count falls to 2.
    EXPECT_EQ(loaded.groupTable.Row(7)[0], 2);
    EXPECT_EQ(loaded.groupTable.Row(9)[0], 0);
    const auto row20 = loaded.groupTable.Row(20);
    ASSERT_LE(row20[0], 3);
    // A count of 1000 exceeds the row's 100 slots. Whatever remains must name an existing group, 0
    // to 2 here.
    for (int e = 1; e <= row20[0]; ++e) EXPECT_TRUE(row20[e] >= 0 && row20[e] < 3) << row20[e];

    // 1000 groups declared: the model's 100 are read, and the file ends in group 3.
    PutInt32(file, groupCountAt, 1000);
    SettingsModel many;
    const Loaded manyResult = LoadCurrent(many, file);
    EXPECT_EQ(manyResult.status, LoadStatus::EndsInsideGroupRecord);
    // The count is limited to 100 but not lowered to the three records found, so groups 3 to 99
    // exist with whatever the model held.
    EXPECT_EQ(many.categories[kGroups].itemCount, 100);
    EXPECT_EQ(many.groups[2].item.threshold1, 42);
    EXPECT_EQ(many.groupTable.Row(7)[0], 2);
    EXPECT_EQ(many.groupTable.Row(9)[0], 0);

    PutInt32(file, groupCountAt, -4);
    SettingsModel none;
    // A negative count acts as zero: no record is expected, and the three still in the file do not
    // turn the load into a failure.
    EXPECT_TRUE(LoadCurrent(none, file).ok);
    EXPECT_EQ(none.categories[kGroups].itemCount, 0);
    // No group exists, so the table keeps no entry.
    EXPECT_EQ(none.groupTable.Row(7)[0], 0);
}

}  // namespace
}  // namespace vellantorium
