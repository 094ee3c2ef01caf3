/*
 * Runs SpinsReader over in-memory streams and checks the spins it yields, the error it stops with
 * and, for endless input, how much it reads. The input is either plain numbers between separators
 * or a session log in Windows-1251, and the reader has to tell them apart by itself. Most tests go
 * through ReadAll, which drains the reader and then takes its error; the endless stream drives the
 * reader directly.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "spins_reader.h"
#include "windows_1251.h"

namespace vellantorium {
namespace {

// What one full pass gave: the spins read before the stop, and the error, which is empty when the
// input simply ended.
struct Read {
    std::vector<int> spins;
    std::string error;
};

Read ReadAll(const std::string& text) {
    std::istringstream in(text);
    SpinsReader reader(in);
    Read read;
    int n = 0;
    while (reader.Next(n)) read.spins.push_back(n);
    // Next returns false both at the end of the input and at a fault, so only the error, asked for
    // after the loop, tells the two apart.
    read.error = reader.Error();
    return read;
}

// Endless zero bytes, as /dev/zero gives them.
class Zeros final : public std::streambuf {
public:
    // The whole block is readable from the start, so underflow is first called after 4096 bytes.
    Zeros() { setg(block_, block_, block_ + sizeof block_); }

private:
    // Rewinds the get area to the start of the same block, so the stream never reports its end.
    // The returned 0 is the value of the next byte, not the end mark, which is traits_type::eof().
    int_type underflow() override {
        setg(block_, block_, block_ + sizeof block_);
        return 0;
    }
    char block_[4096] = {};
};

TEST(SpinsReader, ReadsPlainNumbersBetweenAnySeparators) {
    EXPECT_EQ(ReadAll("1, 2;3\n\t4\r\n36").spins, (std::vector<int>{1, 2, 3, 4, 36}));
    EXPECT_EQ(ReadAll("\n\n0,,;;00 ,\n").spins, (std::vector<int>{0, 0}));
    EXPECT_TRUE(ReadAll("").spins.empty());
    EXPECT_TRUE(ReadAll("\r\n \n").spins.empty());

    // A first line far longer than any log line is still read in full.
    std::string line;
    std::vector<int> expected;
    // The numbers run 0 to 36 over and over. With their commas they make a line of 8187 bytes,
    // well under the reader's limit of 65536.
    for (int i = 0; i < 3000; ++i) {
        line += std::to_string(i % 37) + ",";
        expected.push_back(i % 37);
    }
    const Read read = ReadAll(line + "\n5");
    expected.push_back(5);
    EXPECT_EQ(read.spins, expected);
    EXPECT_EQ(read.error, "");
}

TEST(SpinsReader, StopsAtAWrongTokenWithItsLine) {
    const struct {
        std::string text;
        std::vector<int> spins;
        std::string error;
    } cases[] = {
        {"1\n2\n\n x 3", {1, 2}, "line 4: \"x\" is not a number from 0 to 36"},
        {"1,,2,37,4", {1, 2}, "line 1: \"37\" is not a number from 0 to 36"},
        {"\n\n7\r\n-1", {7}, "line 4: \"-1\" is not a number from 0 to 36"},
        {"1.5", {}, "line 1: \"1.5\" is not a number from 0 to 36"},
        {std::string(100, '1'), {}, "line 1: \"" + std::string(40, '1') + "...\" is not a number from 0 to 36"},
        // A log line among plain numbers is wrong too.
        {"3\n 0 - 14:03:27\n", {3, 0}, "line 2: \"-\" is not a number from 0 to 36"},
    };
    for (const auto& c : cases) {
        const Read read = ReadAll(c.text);
        EXPECT_EQ(read.spins, c.spins) << c.text;
        EXPECT_EQ(read.error, c.error) << c.text;
    }
}

TEST(SpinsReader, HostileAndOddFiles) {
    // The literal is UTF-8 in the source, while a log is read as Windows-1251, so it is converted
    // first.
    const std::string log = Utf8ToWindows1251(
        "\r\n"
        "Начало сессии - 14:03:27  17:12:2026\r\n"
        " 5  Красное,Нечетное, 1-18, 1 Дюжина, 2 Ряд - 14:03:27\r\n");
    // Kept apart from the log and joined after the conversion, so that these three bytes reach the
    // reader unchanged.
    const std::string bom = "\xEF\xBB\xBF";
    const std::string longBlanks(2000, ' ');
    const struct {
        std::string name;
        std::string text;
        std::vector<int> spins;
        std::string error;
    } cases[] = {
        // An editor's byte-order mark is skipped, before a log or plain numbers.
        {"bom plain", bom + "7, 8\n9", {7, 8, 9}, ""},
        {"bom log", bom + log.substr(2), {5}, ""},
        {"bom then empty line then log", bom + log, {5}, ""},
        {"bom only once",
         bom + "1\n" + bom + "2",
         {1},
         "line 2: \""
         "\xEF\xBB\xBF"
         "2\" is not a number from 0 to 36"},
        // Line numbers count lines, however long.
        {"long blank first line", longBlanks + "\n\n5\nx", {5}, "line 4: \"x\" is not a number from 0 to 36"},
        {"long blank line in a log", log + longBlanks + "\r\n17\r\n", {5}, "line 4: not a line of a session log"},
        {"long plain line", std::string(3000, ',') + "1\n2\n37", {1, 2}, "line 3: \"37\" is not a number from 0 to 36"},
        // Reading stops at the first line over 64 KB; the message quotes little.
        {"overlong line", "1\n2\n" + std::string(70000, '3') + "\n4", {1, 2}, "line 3: longer than 65536 bytes"},
        {"overlong token within the limit",
         std::string(60000, '1'),
         {},
         "line 1: \"" + std::string(40, '1') + "...\" is not a number from 0 to 36"},
        {"control bytes escaped", "1 \x1b]0x\x07", {1}, "line 1: \"\\x1b]0x\\x07\" is not a number from 0 to 36"},
        {"just fits", std::string(65535, ' ') + "1\n2", {1, 2}, ""},
    };
    // The limit itself is allowed: 65535 blanks and a 1 make exactly 65536 bytes, and the row
    // still yields 1 and 2.
    for (const auto& c : cases) {
        const Read read = ReadAll(c.text);
        EXPECT_EQ(read.spins, c.spins) << c.name;
        EXPECT_EQ(read.error, c.error) << c.name;
    }
}

// Zero bytes hold no line break, so the first line never ends, and only the length limit can make
// Next return.
TEST(SpinsReader, EndlessZerosStopAtTheLineLimit) {
    Zeros zeros;
    std::istream in(&zeros);
    SpinsReader reader(in);
    int n = 0;
    EXPECT_FALSE(reader.Next(n));
    EXPECT_EQ(reader.Error(), "line 1: longer than 65536 bytes");
    // The bound leaves room for reading in blocks past the 65536 bytes, but fails if the reader
    // goes on consuming the stream.
    EXPECT_LT(reader.BytesRead(), 200000u);
}

// Only the leading number of a spin line counts; the times, the dates and figures such as 1-18
// must not turn up as spins. The empty lines and the second session header don't end the reading.
TEST(SpinsReader, TakesTheSpinsOfALogAndSkipsItsFrames) {
    const std::string log = Utf8ToWindows1251(
        "\r\n"
        "Начало сессии - 14:03:27  17:12:2026\r\n"
        " 5  Красное,Нечетное, 1-18, 1 Дюжина, 2 Ряд - 14:03:27\r\n"
        " 0 - 14:03:29\r\n"
        "Конец  сессии - 14:04:00  17:12:2026\r\n"
        "\r\n"
        "\r\n"
        "\r\n"
        "Начало сессии - 15:00:00  17:12:2026\r\n"
        "20   Черное,  Четное,19-36, 2 Дюжина, 2 Ряд - 15:00:01\r\n");
    EXPECT_EQ(ReadAll(log).spins, (std::vector<int>{5, 0, 20}));

    const Read wrong = ReadAll(log + "17\r\n");
    EXPECT_EQ(wrong.spins, (std::vector<int>{5, 0, 20}));
    EXPECT_EQ(wrong.error, "line 11: not a line of a session log");

    const Read long_line = ReadAll(log + std::string(5000, ' ') + "x\n");
    EXPECT_EQ(long_line.error, "line 11: not a line of a session log");
}

}  // namespace
}  // namespace vellantorium
