/*
 * Checks that undoing a spin takes back counters, score, recent numbers and the session log
 * together. The fixture ties a tracker to a log kept in a string and to a recorder of tones; a
 * test enters spins, takes a picture with Counters, undoes and compares. The log is shortened when
 * the undone spin has a position from the session now open, and is left alone otherwise. Further
 * tests cover the limit of six undos, a changed group count and Reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_tone.h"
#include "test_support.h"
#include "tracker_edit.h"

namespace vellantorium {
namespace {

using testing::Configure;
using testing::DisableAll;
using testing::MakeTracker;
using testing::RecordingTone;
using testing::SetGroups;

// Keeps the log as text in memory, one line per record.
class MemoryLog final : public SessionLogPort {
public:
    std::string text;
    bool openable = true;
    std::vector<std::uint64_t> truncations;
    // Where the file's text starts: a log beyond 4 GiB when set high.
    std::uint64_t base = 0;

    // A second call while open changes nothing, so a session may be asked for at every spin. The
    // serial rises with each session that opens, which lets positions of an earlier session be
    // told from current ones.
    void BeginSession() override {
        if (open_ || !openable) return;
        open_ = true;
        ++serial_;
        text += "begin\n";
    }
    bool IsOpen() const override { return open_; }
    void WriteSpin(int number) override { text += std::to_string(number) + "\n"; }
    std::uint64_t GetPosition() override { return base + text.size(); }
    void TruncateTo(std::uint64_t position) override {
        truncations.push_back(position);
        // Positions include base, so it comes off again before the string is cut; a position must
        // not lie below it.
        text.resize(position - base);
    }
    void EndSession() override {
        if (!open_) return;
        open_ = false;
        text += "end\n";
    }
    std::uint64_t SessionSerial() const override { return serial_; }

private:
    bool open_ = false;
    std::uint64_t serial_ = 0;
};

struct UndoFixture : ::testing::Test {
    std::unique_ptr<Tracker> t = MakeTracker();
    MemoryLog log;
    RecordingTone tone;
    void SetUp() override {
        t->SetSessionLog(&log);
        t->SetTone(&tone);
    }
    std::vector<std::int32_t> Counters() const {
        std::vector<std::int32_t> out;
        for (int k = 0; k < kCategoryCount; ++k) {
            for (const BetItem& item : Edit(*t).ItemsInUse(k)) {
                out.insert(out.end(), {item.absenceCount, item.step, item.lockedUntilHit});
            }
        }
        return out;
    }
};

// Positions of a log that crosses 4 GiB reach the port whole.
TEST_F(UndoFixture, PositionsBeyondFourGibReachTheLogWhole) {
    // Base lies 4 below 2^32. The header line takes 6 characters and the line of 1 two more, so
    // the position of the undone spin is 2^32 + 4; kept in 32 bits it would come out as 4.
    log.base = (std::uint64_t{1} << 32) - 4;
    t->EnterNumber(1);
    t->EnterNumber(20);
    t->Undo();
    ASSERT_EQ(log.truncations.size(), 1u);
    EXPECT_EQ(log.truncations[0], log.base + 8);  // "begin", then the line of 1
    EXPECT_EQ(log.text, "begin\n1\n");
}

TEST_F(UndoFixture, OneSpinUndoneLeavesTheHeader) {
    const auto before = Counters();
    t->EnterNumber(1);
    t->EnterNumber(2);
    const auto afterFirst = Counters();
    const float scoreAfterFirst = Edit(*t).score;
    t->EnterNumber(4);
    Edit(*t).showBets = 0;
    t->Undo();
    EXPECT_EQ(Counters(), afterFirst);
    EXPECT_EQ(Edit(*t).score, scoreAfterFirst);
    EXPECT_EQ(log.text, "begin\n1\n2\n");
    EXPECT_EQ(Edit(*t).spinCount, 2);
    EXPECT_EQ(t->RecentText(), "1,2");
    EXPECT_EQ(Edit(*t).showBets, 1);
    EXPECT_EQ(Edit(*t).undoUnavailable, 0);
    EXPECT_TRUE(tone.Tones().empty());
    // These take back 2 and 1. The position of the first spin lies after the header, so that line
    // stays and the session remains open. The last undo leaves nothing to take back, which sets
    // the flag and plays the tone.
    t->Undo();
    t->Undo();
    EXPECT_EQ(Counters(), before);
    EXPECT_EQ(Edit(*t).score, 0.0f);
    EXPECT_EQ(log.text, "begin\n");
    EXPECT_TRUE(log.IsOpen());
    EXPECT_EQ(Edit(*t).spinCount, 0);
    EXPECT_EQ(Edit(*t).undoUnavailable, 1);
    EXPECT_EQ(tone.Tones(), (std::vector<std::pair<int, int>>{{2000, 100}}));
}

TEST_F(UndoFixture, SevenSpinsSixUndos) {
    t->EnterNumber(3);
    const auto afterFirst = Counters();
    const float scoreAfterFirst = Edit(*t).score;
    for (int n : {5, 7, 9, 11, 13, 15}) t->EnterNumber(n);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Edit(*t).undoUnavailable, 0) << i;
        t->Undo();
    }
    EXPECT_EQ(Counters(), afterFirst);
    EXPECT_EQ(Edit(*t).score, scoreAfterFirst);
    // The seventh spin pushed 3 out of the window of six, and undoing does not bring it back: the
    // text is empty although one spin still counts.
    EXPECT_EQ(t->RecentText(), "");
    EXPECT_EQ(Edit(*t).spinCount, 1);
    EXPECT_EQ(Edit(*t).undoUnavailable, 1);
    EXPECT_EQ(tone.Tones().size(), 1u);
    EXPECT_EQ(log.text, "begin\n3\n");
    t->Undo();  // nothing left: only the tone and the flag
    EXPECT_EQ(Counters(), afterFirst);
    EXPECT_EQ(tone.Tones().size(), 2u);
    EXPECT_EQ(log.text, "begin\n3\n");
}

TEST_F(UndoFixture, APositionFromAnEarlierSessionLeavesTheLogAlone) {
    t->EnterNumber(8);
    t->EnterNumber(9);
    // Both recorded positions now belong to a closed session, so undoing 9 lowers spinCount but
    // leaves the log. The 10 opens a second session and its undo cuts back to the new header;
    // undoing 8 afterwards again leaves the text alone, which makes one truncation in all.
    log.EndSession();  // as a language switch does
    t->Undo();
    EXPECT_EQ(log.text, "begin\n8\n9\nend\n");
    EXPECT_EQ(Edit(*t).spinCount, 1);
    t->EnterNumber(10);  // a new session
    t->Undo();
    t->Undo();
    EXPECT_EQ(log.text, "begin\n8\n9\nend\nbegin\n");
    EXPECT_EQ(log.truncations.size(), 1u);
}

TEST_F(UndoFixture, ASpinWithoutLogRecordsNoPosition) {
    log.openable = false;
    t->EnterNumber(8);
    log.openable = true;
    t->EnterNumber(9);  // the log opens here
    t->Undo();
    t->Undo();
    // The 9 had a position, right after the header, so its undo makes the single cut; undoing 8
    // reverts the tracker without touching the log.
    EXPECT_EQ(log.text, "begin\n");
    EXPECT_EQ(log.truncations.size(), 1u);
    EXPECT_EQ(Edit(*t).spinCount, 0);
}

TEST_F(UndoFixture, SnapshotsOfAnotherGroupCountAreUsedUpWithoutRestoring) {
    SetGroups(*t, {{1, 2}});
    t->EnterNumber(5);
    t->EnterNumber(6);
    SetGroups(*t, {{1, 2}, {3}});
    const auto now = Counters();
    const float score = Edit(*t).score;
    // The snapshots were taken with one group, and two are in use now. The newest is consumed and
    // 6 leaves the recent text, yet counters, score, spinCount and log keep their values. The flag
    // stays 0 because the snapshot of 5 is still there.
    t->Undo();
    EXPECT_EQ(Counters(), now);
    EXPECT_EQ(Edit(*t).score, score);
    EXPECT_EQ(Edit(*t).spinCount, 2);
    EXPECT_EQ(t->RecentText(), "5");
    EXPECT_EQ(log.text, "begin\n5\n6\n");
    EXPECT_EQ(Edit(*t).undoUnavailable, 0);
}

TEST_F(UndoFixture, ResetEndsTheSessionAndKeepsSettings) {
    DisableAll(*t);
    Configure(*t, 0, 1, 1, {1});
    Edit(*t).Items(0)[1].randomThreshold = 1;
    Edit(*t).Items(0)[1].threshold = 5;
    Edit(*t).chipValue = 2.5f;
    for (int n : {2, 4}) t->EnterNumber(n);
    Edit(*t).showBets = 0;
    t->Reset();
    EXPECT_EQ(log.text, "begin\n2\n4\nend\n");
    for (int k = 0; k < kCategoryCount; ++k) {
        for (const BetItem& item : Edit(*t).ItemsInUse(k)) {
            EXPECT_EQ(item.absenceCount, 0);
            EXPECT_EQ(item.step, -1);
            EXPECT_EQ(item.lockedUntilHit, 0);
        }
    }
    EXPECT_EQ(Edit(*t).Items(0)[1].threshold, 5);
    EXPECT_EQ(Edit(*t).chipValue, 2.5f);
    EXPECT_EQ(Edit(*t).score, 0.0f);
    EXPECT_EQ(t->RecentText(), "");
    EXPECT_EQ(Edit(*t).spinCount, 0);
    EXPECT_EQ(Edit(*t).undoUnavailable, 1);
    EXPECT_EQ(Edit(*t).showBets, 1);
    t->Undo();  // the ring is empty after a reset
    EXPECT_EQ(Edit(*t).spinCount, 0);
    t->Reset();  // no open session: nothing written
    EXPECT_EQ(log.text, "begin\n2\n4\nend\n");
}

}  // namespace
}  // namespace vellantorium
