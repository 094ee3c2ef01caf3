/*
 * Checks that session logs can be read back. CSessionLog writes whole sessions into memory, with
 * the built-in texts and with English ones, and SpinsReader must return the same numbers in the
 * same order. Hand-written lines then go straight to ClassifyLogLine, to pin down which ones it
 * accepts and what it reports about the others.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

#include "builtin_strings.h"
#include "fixed_clock.h"
#include "log_line.h"
#include "memory_log_file.h"
#include "session_log.h"
#include "spins_reader.h"
#include "windows_1251.h"

namespace vellantorium {
namespace {

using testing::FixedClock;
using testing::MemoryLogFile;

class EnglishTexts final : public TextSource {
public:
    // The widths in the formats pad the fields, so the English log has runs of spaces where the
    // words are shorter. An id outside the table gives an empty string.
    std::string Text(int id) const override {
        static const std::map<int, std::string> texts{
            {145, "\r\nSession start - "},
            {146, "%2d  %7s,%8s,%5s, "},
            {147, "Black"},
            {148, "Red"},
            {149, "Even"},
            {150, "Odd"},
            {151, "%d Dozen, "},
            {152, "%d Column - "},
            {153, "Session end - "},
        };
        const auto found = texts.find(id);
        return found == texts.end() ? std::string() : found->second;
    }
};

// Two sessions of every number, as the program writes them.
std::string LogOfEveryNumber(const TextSource& texts) {
    MemoryLogFile file;
    FixedClock clock({2026, 12, 17, 9, 5, 7});
    CSessionLog log(file, texts, clock);
    // The second session puts end and start lines between spins, which the reader has to pass over
    // without stopping.
    for (int session = 0; session < 2; ++session) {
        log.BeginSession();
        for (int n = 0; n <= 36; ++n) log.WriteSpin(n);
        log.EndSession();
    }
    return file.content;
}

TEST(LogLine, ReadsBackEveryNumberInEitherLanguage) {
    const EnglishTexts english;
    // The casts give both pointers one type; the braced list could not be deduced from two
    // different ones.
    for (const TextSource* texts :
         {static_cast<const TextSource*>(&BuiltinStrings()), static_cast<const TextSource*>(&english)}) {
        std::istringstream in(LogOfEveryNumber(*texts));
        SpinsReader reader(in);
        std::vector<int> spins;
        int n = 0;
        while (reader.Next(n)) spins.push_back(n);
        // Shows that reading stopped at the end of the log and not at a line it refused.
        EXPECT_EQ(reader.Error(), "");
        // Two sessions of the 37 numbers 0 to 36. It must stop the test on a mismatch, as the loop
        // below indexes up to 73.
        ASSERT_EQ(spins.size(), 74u);
        for (int i = 0; i < 74; ++i) EXPECT_EQ(spins[i], i % 37);
    }
}

TEST(LogLine, ChecksTheNumberAgainstItsHalfDozenAndColumn) {
    // The fields follow from the number: 5 lies in 1-18, its dozen is (5 - 1) / 12 + 1 = 1 and its
    // column (5 - 1) % 3 + 1 = 2. For 36 the column is 35 % 3 + 1 = 3, so a line that says 1 is
    // refused. Zero has none of these fields. One trailing carriage return is allowed, and a
    // refused line reports number 0.
    const struct {
        const char* utf8;
        LogLineKind kind;
        int number;
        const char* problem;
    } cases[] = {
        {" 5  Красное,Нечетное, 1-18, 1 Дюжина, 2 Ряд - 14:03:27", LogLineKind::Spin, 5, ""},
        {"20   Черное,  Четное,19-36, 2 Дюжина, 2 Ряд - 14:03:27\r", LogLineKind::Spin, 20, ""},
        {" 0 - 23:59:59", LogLineKind::Spin, 0, ""},
        {"Начало сессии - 14:03:27  17:12:2026", LogLineKind::Frame, 0, ""},
        {"Конец  сессии - 14:03:27  17:12: 999\r", LogLineKind::Frame, 0, ""},
        {"", LogLineKind::Empty, 0, ""},
        {"\r", LogLineKind::Empty, 0, ""},
        {" 5  Красное,Нечетное,19-36, 1 Дюжина, 2 Ряд - 14:03:27", LogLineKind::Invalid, 0,
         "5 does not match its half 19-36"},
        {" 5  Красное,Нечетное, 1-18, 2 Дюжина, 2 Ряд - 14:03:27", LogLineKind::Invalid, 0,
         "5 does not match its dozen 2"},
        {"36  Красное,  Четное,19-36, 3 Дюжина, 1 Ряд - 14:03:27", LogLineKind::Invalid, 0,
         "36 does not match its column 1"},
        {"37  Красное,Нечетное,19-36, 3 Дюжина, 1 Ряд - 14:03:27", LogLineKind::Invalid, 0,
         "not a line of a session log"},
        {" 5  Красное,Нечетное, 1-18, 1 Дюжина, 2 Ряд - 14:03:2x", LogLineKind::Invalid, 0,
         "not a line of a session log"},
        {" 5  Красное,Нечетное, 1-18, 1 Дюжина, 12 Ряд - 14:03:27", LogLineKind::Invalid, 0,
         "not a line of a session log"},
        {" 5  Красное,Нечетное, 1-18, 1 Дюжина - 14:03:27", LogLineKind::Invalid, 0, "not a line of a session log"},
        {" 0 -  14:03:27", LogLineKind::Invalid, 0, "not a line of a session log"},
        {"Начало сессии 2 - 14:03:27  17:12:2026", LogLineKind::Invalid, 0, "not a line of a session log"},
        {"5,17,0", LogLineKind::Invalid, 0, "not a line of a session log"},
    };
    for (const auto& c : cases) {
        // The table is UTF-8 for reading here, while log lines are classified as Windows-1251
        // bytes.
        const LogLine line = ClassifyLogLine(Utf8ToWindows1251(c.utf8));
        EXPECT_EQ(line.kind, c.kind) << c.utf8;
        EXPECT_EQ(line.number, c.number) << c.utf8;
        EXPECT_EQ(line.problem, c.problem) << c.utf8;
    }
}

}  // namespace
}  // namespace vellantorium
