/*
 * Drives the session log through begin, spin, truncate and end, and compares what comes out with
 * expected bytes. The tests on disk read the real file back, while the others put an in-memory
 * port under the log to count its writes, refuse an open or run out of room. The clock stands
 * still unless a test moves it, so stamps are predictable. Texts come from the built-in table or
 * from a map, which lets one set of tests feed the log missing and malformed texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "builtin_strings.h"
#include "log_file.h"
#include "log_test_support.h"
#include "session_log.h"
#include "time_stamp.h"

namespace vellantorium {
namespace {

using testing::FixedClock;
using testing::MapTexts;
using testing::MemoryLogFile;
using testing::ReadBytes;
using testing::TempDirectory;
using testing::WriteBytes;
namespace bytes = testing::bytes;

class SessionLogOnDisk : public ::testing::Test {
protected:
    // The order of these members matters: file takes its path from dir, and log is given file and
    // clock. Destruction runs the other way, so the log and its file are gone before the directory
    // is.
    TempDirectory dir;
    FixedClock clock;
    LogFile file{dir.Path()};
    CSessionLog log{file, BuiltinStrings(), clock};
};

TEST_F(SessionLogOnDisk, WritesTheRecordsOfASessionByteForByte) {
    // The log object exists by now, so this shows that constructing it creates no file; only a
    // session does.
    ASSERT_FALSE(std::filesystem::exists(dir.LogPath()));
    log.BeginSession();
    ASSERT_TRUE(log.IsOpen());
    std::string expected = bytes::kHeader;
    for (int number : {0, 1, 5, 18, 19, 20, 36}) {
        log.WriteSpin(number);
        expected += bytes::Spin(number);
    }
    EXPECT_EQ(ReadBytes(dir.LogPath()), expected) << "lines are on disk before the session ends";
    log.EndSession();
    EXPECT_FALSE(log.IsOpen());
    expected += bytes::kEnd;
    EXPECT_EQ(ReadBytes(dir.LogPath()), expected);
}

TEST_F(SessionLogOnDisk, AppendsToAnExistingFileAndPartsSessionsByThreeEmptyLines) {
    const std::string earlier = "earlier run\r\n";
    WriteBytes(dir.LogPath(), earlier);
    log.BeginSession();
    // The position counts from the start of the file, not of the session: 13 bytes of earlier text
    // and a 40-byte header give 53.
    EXPECT_EQ(log.GetPosition(), earlier.size() + bytes::kHeader.size());
    log.WriteSpin(20);
    log.EndSession();
    // Year, month, day, then the time. The second header must show 02:01:2027, so the clock is
    // read anew for the session and not once at construction.
    clock.now = {2027, 1, 2, 9, 8, 7};
    log.BeginSession();
    log.WriteSpin(0);

    const std::string expected = earlier + bytes::kHeader + bytes::Spin(20) + bytes::kEnd + bytes::kHeaderText +
                                 "09:08:07  02:01:2027\r\n" + " 0 - 09:08:07\r\n";
    EXPECT_EQ(ReadBytes(dir.LogPath()), expected);
    // Four CR LF in a row make three empty lines: the first ends the closing line, two more belong
    // to the end record, and the fourth opens the next header. substr(2) drops that CR LF from the
    // header text because it is already counted among the four.
    EXPECT_NE(expected.find("\r\n\r\n\r\n\r\n" + bytes::kHeaderText.substr(2)), std::string::npos);
}

TEST_F(SessionLogOnDisk, TruncationCutsAtThePositionAndWritingContinuesThere) {
    log.BeginSession();
    log.WriteSpin(1);
    // Taken after spin 1, so a single cut has to remove two lines, 36 and 5.
    const std::uint32_t beforeSpin = log.GetPosition();
    log.WriteSpin(36);
    log.WriteSpin(5);
    log.TruncateTo(beforeSpin);
    EXPECT_EQ(log.GetPosition(), beforeSpin);
    // This line must start at the cut. A write still aimed at the old end would leave a gap in the
    // file.
    log.WriteSpin(19);
    EXPECT_EQ(ReadBytes(dir.LogPath()), bytes::kHeader + bytes::Spin(1) + bytes::Spin(19));
}

TEST(SessionLog, WritesEachRecordInOneCallAndNothingWhileClosed) {
    MemoryLogFile file;
    FixedClock clock;
    CSessionLog log(file, BuiltinStrings(), clock);

    // No session has begun, so these calls must neither write nor close a file that was never
    // opened.
    log.WriteSpin(5);
    log.TruncateTo(0);
    log.EndSession();
    EXPECT_EQ(log.GetPosition(), 0u);
    EXPECT_TRUE(file.writes.empty());
    EXPECT_EQ(file.closes, 0);

    log.BeginSession();
    log.BeginSession();  // already open: no second header
    log.WriteSpin(18);
    log.WriteSpin(37);  // not a number of the wheel
    log.WriteSpin(-1);
    log.EndSession();
    // One entry per Write call: a record sent in two pieces would make the list longer, even if
    // the bytes were the same.
    const std::vector<std::string> expected{bytes::kHeader, bytes::Spin(18), bytes::kEnd};
    EXPECT_EQ(file.writes, expected);
    EXPECT_EQ(file.closes, 1);
}

using LogPosition = decltype(std::declval<LogFilePort&>().Position());

// A disk with room for so many bytes: a write takes what fits and no more.
class FillingLogFile final : public LogFilePort {
public:
    explicit FillingLogFile(std::size_t room) : room(room) {}
    bool Open() override { return true; }
    // Returns nothing, so a short write shows only in Position(). With room for 20 bytes, the
    // 40-byte header leaves its first 20 in the content.
    void Write(std::string_view bytes) override {
        // The sizes are unsigned: without the comparison, content larger than the room would wrap
        // to a huge free count.
        const std::size_t free = room > content.size() ? room - content.size() : 0;
        content.append(bytes.substr(0, std::min(free, bytes.size())));
    }
    LogPosition Position() override { return static_cast<LogPosition>(content.size()); }
    // Also grows the content, with zero bytes, so a cut beyond the end would show up in the
    // comparison.
    void TruncateTo(LogPosition at) override { content.resize(static_cast<std::size_t>(at)); }
    void Close() override {}

    std::size_t room;
    std::string content;
};

class SessionLogOnAFullDisk : public ::testing::TestWithParam<std::size_t> {};

// Whatever the room, the log holds whole records only, and each record that
// fits after one that did not is still written.
TEST_P(SessionLogOnAFullDisk, KeepsWholeLinesOnly) {
    FillingLogFile file(GetParam());
    FixedClock clock;
    CSessionLog log(file, BuiltinStrings(), clock);
    const std::vector<std::string> records{bytes::kHeader, bytes::Spin(5), bytes::Spin(20), bytes::Spin(0),
                                           bytes::kEnd};
    log.BeginSession();
    log.WriteSpin(5);
    log.WriteSpin(20);
    log.WriteSpin(0);
    log.EndSession();
    // A record that does not fit leaves the sum as it was, so a shorter one later may still go in.
    // With room 20, the header (40 bytes) and both spin lines (56 each) are dropped, the zero line
    // (15) is kept, and the end record (42) no longer fits.
    std::string expected;
    for (const std::string& record : records) {
        if (expected.size() + record.size() <= file.room) expected += record;
    }
    EXPECT_EQ(file.content, expected);

    file.room = 100000;  // room again: the log goes on
    log.BeginSession();
    log.WriteSpin(1);
    EXPECT_EQ(file.content, expected + bytes::kHeader + bytes::Spin(1));
}

// Apart from 0, which takes nothing, each size runs out partway through a record: 1 and 20 in the
// header, then 7 bytes into the line for 5, 20 into the line for 20, 3 into the line for 0 and 5
// into the end record.
INSTANTIATE_TEST_SUITE_P(Room, SessionLogOnAFullDisk,
                         ::testing::Values(0, 1, 20, bytes::kHeader.size(), bytes::kHeader.size() + 7,
                                           bytes::kHeader.size() + bytes::Spin(5).size() + 20,
                                           bytes::kHeader.size() + bytes::Spin(5).size() + bytes::Spin(20).size() + 3,
                                           bytes::kHeader.size() + bytes::Spin(5).size() + bytes::Spin(20).size() +
                                               bytes::Spin(0).size() + 5));

TEST(SessionLog, SerialChangesWithEverySessionThatOpens) {
    MemoryLogFile file;
    FixedClock clock;
    CSessionLog log(file, BuiltinStrings(), clock);
    const std::uint64_t start = log.SessionSerial();

    file.refuseOpen = true;
    // A refused open starts no session, so the serial must stay as it was.
    log.BeginSession();
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(log.SessionSerial(), start);
    EXPECT_TRUE(file.writes.empty());

    file.refuseOpen = false;
    log.BeginSession();
    const std::uint64_t first = log.SessionSerial();
    EXPECT_NE(first, start);
    log.BeginSession();
    EXPECT_EQ(log.SessionSerial(), first);
    log.EndSession();
    log.BeginSession();
    EXPECT_NE(log.SessionSerial(), first);
    // Checked against both earlier values: a serial that merely flipped between two would pass the
    // line above but fail here.
    EXPECT_NE(log.SessionSerial(), start);
}

// Texts 145 to 153 follow the active language, even when a resource pack
// gets them wrong (the header and end texts are written as they are, never
// formatted); " 0 - ", the halves and the time stamp never change.
struct TextSetCase {
    const char* name;
    // UTF-8 by id, while the expected records below are bytes after conversion to Windows-1251.
    std::map<int, std::string> texts;
    std::string header;
    std::string spin7;
    std::string spin20;
    std::string zero;
    std::string end;
};

// Must stay in the namespace of TextSetCase, where googletest finds it by argument-dependent
// lookup; otherwise a failure prints the raw bytes of the struct.
void PrintTo(const TextSetCase& c, std::ostream* out) {
    *out << c.name;
}

class SessionLogTexts : public ::testing::TestWithParam<TextSetCase> {};

TEST_P(SessionLogTexts, FillTheRecords) {
    const TextSetCase& c = GetParam();
    MemoryLogFile file;
    FixedClock clock;
    MapTexts texts(c.texts);
    CSessionLog log(file, texts, clock);
    log.BeginSession();
    // 7 is red, odd and low, 20 is black, even and high, so together they reach each of the texts
    // 147 to 150.
    log.WriteSpin(7);
    log.WriteSpin(20);
    log.WriteSpin(0);
    log.EndSession();
    const std::vector<std::string> expected{c.header, c.spin7, c.spin20, c.zero, c.end};
    EXPECT_EQ(file.writes, expected);
}

const std::string kStampLine = bytes::kStamp + "\r\n";

// The hostile line for 7 shows how arguments are used up. The first %s meets the number and prints
// nothing, the second prints the colour text "%x" without formatting it again, and %n takes no
// argument. The two bad conversions swallow the parity and the half, and %d finds nothing left,
// which gives "%x||". Text 151 prints nothing for its number, and 152 gives "1  |" and drops the
// lone percent sign.
INSTANTIATE_TEST_SUITE_P(
    Languages, SessionLogTexts,
    ::testing::Values(
        TextSetCase{"English",
                    {{145, "\r\nSession start - "},
                     {146, "%2d  %7s,%8s,%5s, "},
                     {147, "Black"},
                     {148, "Red"},
                     {149, "Even"},
                     {150, "Odd"},
                     {151, "%d Dozen, "},
                     {152, "%d Column - "},
                     {153, "Session  end - "}},
                    "\r\nSession start - " + kStampLine,
                    " 7      Red,     Odd, 1-18, 1 Dozen, 1 Column - 14:03:27\r\n",
                    "20    Black,    Even,19-36, 2 Dozen, 2 Column - 14:03:27\r\n",
                    " 0 - 14:03:27\r\n",
                    "Session  end - " + kStampLine + "\r\n\r\n"},
        // Letters outside the code page turn into '?', and widths count the converted bytes.
        TextSetCase{"OutsideTheCodePage",
                    {{146, "%d|%3s|%s|%s|"}, {147, "\xce\xa9"}, {148, "\xe2\x82\xac\xe2\x98\x83"}, {149, "\xd0\x81"}},
                    kStampLine,
                    "7| \x88?||1-18|14:03:27\r\n",
                    "20|  ?|\xa8|19-36|14:03:27\r\n",
                    " 0 - 14:03:27\r\n",
                    kStampLine + "\r\n\r\n"},
        TextSetCase{
            "Missing", {}, kStampLine, "14:03:27\r\n", "14:03:27\r\n", " 0 - 14:03:27\r\n", kStampLine + "\r\n\r\n"},
        TextSetCase{"Hostile",
                    {{145, "%s%n%d"},
                     {146, "%s%s%n%999999d%5.2f|%d|"},
                     {147, "%n%s"},
                     {148, "%x"},
                     {151, "%s%s%s%s%s%s%s%s"},
                     {152, "%-3d|%"},
                     {153, "100%%"}},
                    "%s%n%d" + kStampLine,
                    "%x||1  |14:03:27\r\n",
                    "%n%s||2  |14:03:27\r\n",
                    " 0 - 14:03:27\r\n",
                    "100%%" + kStampLine + "\r\n\r\n"}),
    [](const ::testing::TestParamInfo<TextSetCase>& info) { return std::string(info.param.name); });

// A year below 1000 is padded with a blank, not a zero, so 999 still fills four places and the
// stamp keeps its length.
TEST(TimeStamp, IsTwentyCharactersWithColonsInTheDate) {
    EXPECT_EQ(FormatTimeStamp({2026, 12, 17, 14, 3, 27}), "14:03:27  17:12:2026");
    EXPECT_EQ(FormatTimeStamp({1999, 1, 2, 0, 0, 5}), "00:00:05  02:01:1999");
    EXPECT_EQ(FormatTimeStamp({999, 1, 2, 0, 0, 5}), "00:00:05  02:01: 999");
    EXPECT_EQ(TimeOfDay("23:59:58  31:12:2026"), "23:59:58");
}

}  // namespace
}  // namespace vellantorium
