/*
 * Runs a tracker with a session log attached and compares the file after spins, undos and resets.
 * A spin opens a session if none is open and adds its line, an undo cuts the file back to where
 * that line began, and a reset writes the end record. Several tests make the undo history and the
 * file disagree, and there the tracker must still take back the spin without cutting anything
 * else.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "builtin_strings.h"
#include "log_file.h"
#include "log_test_support.h"
#include "random.h"
#include "session_log.h"
#include "tracker.h"
#include "tracker_edit.h"

namespace vellantorium {
namespace {

using testing::FixedClock;
using testing::ReadBytes;
using testing::TempDirectory;
namespace bytes = testing::bytes;

// The tracker drives the log through spins, undo and reset, as the table window does.
class TrackerWithLog : public ::testing::Test {
protected:
    TrackerWithLog() { tracker.SetSessionLog(&log); }

    std::string Written() const { return ReadBytes(dir.LogPath()); }

    TempDirectory dir;
    FixedClock clock;
    LogFile file{dir.Path()};
    CSessionLog log{file, BuiltinStrings(), clock};
    // Declared last so that it is destroyed first, while the log it points to still exists.
    Tracker tracker{std::make_unique<CrtRandom>(1)};
};

TEST_F(TrackerWithLog, UndoAfterTheFirstSpinKeepsOnlyTheHeader) {
    tracker.EnterNumber(5);
    ASSERT_EQ(Written(), bytes::kHeader + bytes::Spin(5));
    tracker.Undo();
    // The first spin also wrote the header, but its undo position lies after the header, so the
    // session stays open and 36 needs no new one.
    EXPECT_EQ(Written(), bytes::kHeader);
    EXPECT_TRUE(log.IsOpen());
    tracker.EnterNumber(36);
    EXPECT_EQ(Written(), bytes::kHeader + bytes::Spin(36));
}

TEST_F(TrackerWithLog, SixUndosAfterSevenSpinsCutOneLineEach) {
    const int spins[] = {5, 20, 0, 36, 1, 18, 19};
    std::vector<std::string> after{bytes::kHeader};  // the file after k spins
    for (int number : spins) {
        tracker.EnterNumber(number);
        after.push_back(after.back() + bytes::Spin(number));
        ASSERT_EQ(Written(), after.back());
    }
    for (int undo = 1; undo <= 6; ++undo) {
        tracker.Undo();
        // Undo 1 must give after[6] and undo 6 after[1]; the first spin's line is out of reach
        // because only six steps are kept.
        EXPECT_EQ(Written(), after[7 - undo]) << "after undo " << undo;
    }
    EXPECT_EQ(Edit(tracker).undoUnavailable, 1);
    tracker.Undo();  // nothing left to take back
    EXPECT_EQ(Written(), after[1]);
    EXPECT_TRUE(log.IsOpen());
}

TEST_F(TrackerWithLog, ResetEndsAnOpenSessionOnly) {
    tracker.Reset();
    EXPECT_FALSE(std::filesystem::exists(dir.LogPath())) << "a run without spins leaves no file";

    tracker.EnterNumber(1);
    tracker.Reset();
    EXPECT_FALSE(log.IsOpen());
    const std::string firstSession = bytes::kHeader + bytes::Spin(1) + bytes::kEnd;
    EXPECT_EQ(Written(), firstSession);
    // The session has already ended, so a second reset must not add another end record.
    tracker.Reset();
    EXPECT_EQ(Written(), firstSession);

    tracker.EnterNumber(0);
    EXPECT_EQ(Written(), firstSession + bytes::kHeader + bytes::Spin(0));
    tracker.Undo();
    EXPECT_EQ(Written(), firstSession + bytes::kHeader);
}

TEST_F(TrackerWithLog, APositionFromAnEarlierSessionLeavesTheFileAlone) {
    tracker.EnterNumber(20);
    log.EndSession();  // as a language switch does; the undo ring survives it
    log.BeginSession();
    const std::string before = Written();
    ASSERT_EQ(before, bytes::kHeader + bytes::Spin(20) + bytes::kEnd + bytes::kHeader);
    // The position kept for this spin is 40, just past the first header. It still lies inside the
    // file, so cutting there would destroy the end record and the new session's header.
    tracker.Undo();
    EXPECT_EQ(Written(), before);
    EXPECT_EQ(Edit(tracker).spinCount, 0);
}

TEST_F(TrackerWithLog, ASpinTakenWithoutALogHasNoPositionToCutTo) {
    // Holds the log open so that the tracker's first spin cannot open it and goes unlogged.
    LogFile holder(dir.Path());
    ASSERT_TRUE(holder.Open());
    tracker.EnterNumber(18);
    EXPECT_FALSE(log.IsOpen());
    holder.Close();

    tracker.EnterNumber(19);
    ASSERT_EQ(Written(), bytes::kHeader + bytes::Spin(19));
    tracker.Undo();
    EXPECT_EQ(Written(), bytes::kHeader);
    // Takes back 18, which never had a line, so the header must stay.
    tracker.Undo();
    EXPECT_EQ(Written(), bytes::kHeader);
    EXPECT_EQ(Edit(tracker).spinCount, 0);
}

// A log that has grown past 4 GiB (long logged runs reach it): undo cuts the
// last line only. The file is sparse, so the test costs no disk space.
TEST_F(TrackerWithLog, UndoOnALogBeyondFourGibCutsOnlyTheLastLine) {
    // Kept in 32 bits, this would become 3, and an undo would cut near the front of the file.
    const std::uint64_t start = (std::uint64_t{1} << 32) + 3;
    testing::WriteBytes(dir.LogPath(), "");
    std::filesystem::resize_file(dir.LogPath(), start);
    tracker.EnterNumber(5);
    const std::uint64_t afterFirst = std::filesystem::file_size(dir.LogPath());
    ASSERT_EQ(afterFirst, start + bytes::kHeader.size() + bytes::Spin(5).size());
    tracker.EnterNumber(20);
    tracker.Undo();
    EXPECT_EQ(std::filesystem::file_size(dir.LogPath()), afterFirst);
    tracker.Undo();
    EXPECT_EQ(std::filesystem::file_size(dir.LogPath()), start + bytes::kHeader.size());
}

}  // namespace
}  // namespace vellantorium
