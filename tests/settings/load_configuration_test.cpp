/*
 * Checks how LoadConfiguration chooses between the current and the old file and how
 * SaveConfiguration replaces the current one. Files live in a MemoryConfigFiles map keyed by name,
 * and an AnsweringQuestion gives a fixed reply and counts how often it was asked. The tests set up
 * the map, make the call, then compare the result, the status and the stored bytes.
 */
#include <gtest/gtest.h>

#include "configuration.h"
#include "settings_test_support.h"

namespace vellantorium {
namespace {

using testing::MemoryConfigFiles;

const std::string kCurrent(kCurrentConfigurationName);
const std::string kOld(kOldConfigurationName);

// An old file of ten category blocks whose first word (enabled) is 1 for
// category 0, and nothing else.
std::vector<std::uint8_t> TinyOldFile() {
    testing::ByteBuilder b;
    // The third word is threshold1, so loading this gives category 0 a 7 there. The data stops
    // after these ten words, yet an old file cut this short still loads as Complete.
    b.Words({1, 0, 7, 7, 0, 1, 0, 0, 1, 0});
    return b.bytes;
}

TEST(LoadConfiguration, WithoutFilesFailsAndChangesNothing) {
    MemoryConfigFiles files;
    testing::AnsweringQuestion question(true);
    SettingsModel model = testing::SampleModel();
    // Starts as true so that the expected false can only come from the loader writing it.
    bool bothFilesFound = true;
    const std::vector<std::uint8_t> before = ConfigurationBytes(model);
    EXPECT_FALSE(LoadConfiguration(model, files, question, &bothFilesFound));
    EXPECT_EQ(model.loadStatus, LoadStatus::NoFile);
    EXPECT_FALSE(bothFilesFound);
    EXPECT_EQ(question.asked, 0);
    EXPECT_EQ(ConfigurationBytes(model), before);
}

class BothFiles : public ::testing::TestWithParam<bool> {};

TEST_P(BothFiles, AskOnceAndReadTheChosenOne) {
    const bool loadOld = GetParam();
    SettingsModel inFile;
    // 21 here against 7 in the old file lets threshold1 show which file was read.
    inFile.categories[0].threshold1 = 21;
    MemoryConfigFiles files;
    files.files[kCurrent] = ConfigurationBytes(inFile);
    files.files[kOld] = TinyOldFile();
    testing::AnsweringQuestion question(loadOld);
    SettingsModel model;

    bool bothFilesFound = false;
    EXPECT_TRUE(LoadConfiguration(model, files, question, &bothFilesFound));
    EXPECT_EQ(question.asked, 1);
    EXPECT_TRUE(bothFilesFound);
    EXPECT_EQ(model.loadStatus, LoadStatus::Complete);
    EXPECT_EQ(model.categories[0].threshold1, loadOld ? 7 : 21);
    EXPECT_EQ(files.OpenStreams(), 0);
}

INSTANTIATE_TEST_SUITE_P(YesAndNo, BothFiles, ::testing::Bool());

TEST(LoadConfiguration, BothFilesWithADamagedCurrentOneFailOnNo) {
    MemoryConfigFiles files;
    // Three bytes are too few for the header. Answering no selects this file, and the load fails
    // instead of falling back to the readable old one.
    files.files[kCurrent] = {1, 2, 3};
    files.files[kOld] = TinyOldFile();
    testing::AnsweringQuestion question(false);
    SettingsModel model;
    bool bothFilesFound = false;
    EXPECT_FALSE(LoadConfiguration(model, files, question, &bothFilesFound));
    EXPECT_EQ(model.loadStatus, LoadStatus::HeaderTooShort);
    EXPECT_TRUE(bothFilesFound);
}

TEST(SaveConfiguration, ReplacesOnlyTheCurrentFileAndSaysWhyItFailed) {
    MemoryConfigFiles files;
    const std::vector<std::uint8_t> former = {9, 9, 9};
    files.files[kCurrent] = former;
    files.files[kOld] = TinyOldFile();
    const SettingsModel model = testing::SampleModel();

    files.failReplace = true;
    const SaveResult failed = SaveConfiguration(model, files);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.failure, SaveFailure::DiskFull);
    // The failed attempt is counted once, so there was no retry, and the former bytes must survive
    // it.
    EXPECT_EQ(files.replaceCount, 1);
    EXPECT_EQ(files.files[kCurrent], former);

    files.failReplace = false;
    EXPECT_TRUE(SaveConfiguration(model, files));
    EXPECT_EQ(files.files[kCurrent], ConfigurationBytes(model));
    EXPECT_EQ(files.files[kOld], TinyOldFile());
    // A third entry would mean that saving left an extra file behind.
    EXPECT_EQ(files.files.size(), 2u);
}

}  // namespace
}  // namespace vellantorium
