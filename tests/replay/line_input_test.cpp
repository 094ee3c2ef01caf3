/*
 * Reads text through LineInput to check where lines split, how reading ends and that a long input
 * costs no allocation per line, then checks how a Replay message follows a progress bar. Failing
 * supplies the text in pieces of a chosen size, and ReadAll gathers the lines together with the
 * status that stopped them. The global allocation functions are replaced for the whole program, so
 * the counter also moves for strings and streams of the tests themselves; only a difference
 * between two readings means anything.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ios>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "answering_question.h"
#include "line_input.h"
#include "memory_config_files.h"
#include "progress_bar.h"
#include "replay.h"
#include "spins_reader.h"
#include "text_fields.h"
#include "windows_1251.h"

// Every allocation of this test program is counted, to show that reading
// lines takes none.
namespace {
// Constant-initialized, so allocations made while other static objects are being built are counted
// too. Relaxed order is enough, as no other data depends on the count.
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// The nothrow form too (std::stable_sort asks for it), so that every
// allocation that the deletes below free came from malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may call either form of delete; both must end in free, since the memory came from
// malloc.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace vellantorium {
namespace {

using testing::AnsweringQuestion;
using testing::MemoryConfigFiles;

using S = LineInput::Status;

struct Lines {
    std::vector<std::string> lines;
    S end;
    std::uint64_t lastNumber;
};

// Copies each line into a string of its own, so the result does not depend on how long Text()
// stays valid. Line numbers start at 1, so after each line the number equals the count so far. The
// extra Next() at the end checks that a stop is final, whichever status caused it.
Lines ReadAll(std::istream& in, std::uint64_t limit = UINT64_MAX) {
    LineInput input(in, limit);
    Lines read;
    S status;
    while ((status = input.Next()) == S::Line) {
        read.lines.emplace_back(input.Text());
        EXPECT_EQ(input.LineNumber(), read.lines.size());
    }
    read.end = status;
    read.lastNumber = input.LineNumber();
    EXPECT_EQ(input.Next(), status) << "reading stays stopped";
    return read;
}

// Hands out its text a few bytes at a time and then fails as a file's buffer
// does on a read error (a folder, a device that fails): by throwing.
class Failing final : public std::streambuf {
public:
    Failing(std::string text, std::size_t piece, bool fail) : text_(std::move(text)), piece_(piece), fail_(fail) {}

private:
    // Called when the current piece is used up. For "a\nb\nc" in pieces of two it serves "a\n",
    // "b\n" and "c", and only the fourth call ends or throws. to_int_type keeps a 0xFF byte from
    // being taken for the end of the file.
    int_type underflow() override {
        if (at_ >= text_.size()) {
            if (fail_) throw std::ios_base::failure("read error");
            return traits_type::eof();
        }
        const std::size_t n = std::min(piece_, text_.size() - at_);
        char* begin = text_.data() + at_;
        setg(begin, begin, begin + n);
        at_ += n;
        return traits_type::to_int_type(*begin);
    }

    std::string text_;
    std::size_t piece_;
    bool fail_;
    std::size_t at_ = 0;
};

TEST(LineInput, SplitsLinesInEveryPieceSize) {
    const std::string text = "one\r\n\ntwo\n" + std::string(70000, ' ') + "\nlast";
    // The last size exceeds the whole text, about 70 KB, so everything arrives in one refill.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}, std::size_t{1} << 20}) {
        Failing source(text, piece, false);
        std::istream in(&source);
        const Lines read = ReadAll(in);
        ASSERT_EQ(read.lines.size(), 3u) << piece;
        EXPECT_EQ(read.lines[0], "one\r");
        EXPECT_EQ(read.lines[1], "");
        EXPECT_EQ(read.lines[2], "two");
        EXPECT_EQ(read.end, S::TooLong) << piece;
        EXPECT_EQ(read.lastNumber, 4u) << piece;
    }
}

TEST(LineInput, EndsAtTheEndTheLimitOrAReadError) {
    // The limit counts bytes, line feeds included: with 4, "ab\ncd" is cut after "ab\nc", and the
    // cut line "c" is still returned. A read error instead drops the unfinished line, so "c" is
    // missing there. A byte-order mark is removed only at the very start, and a line of exactly
    // kMaxLine bytes is still accepted.
    const struct {
        std::string name;
        std::string text;
        bool fail;
        std::uint64_t limit;
        std::vector<std::string> lines;
        S end;
    } cases[] = {
        {"empty", "", false, UINT64_MAX, {}, S::End},
        {"last line without a feed", "a\nb", false, UINT64_MAX, {"a", "b"}, S::End},
        {"feed at the end", "a\nb\n", false, UINT64_MAX, {"a", "b"}, S::End},
        {"limit in a line", "ab\ncd\nef", false, 4, {"ab", "c"}, S::End},
        {"short lines and longer",
         "1\n\n22\n333\n4444\n55555\n\r\n7",
         false,
         UINT64_MAX,
         {"1", "", "22", "333", "4444", "55555", "\r", "7"},
         S::End},
        {"limit in a short line", "1\n22\n333\n", false, 6, {"1", "22", "3"}, S::End},
        {"read error", "a\nb\nc", true, UINT64_MAX, {"a", "b"}, S::ReadError},
        {"read error at once", "", true, UINT64_MAX, {}, S::ReadError},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "a\n\xEF\xBB\xBF"
         "b",
         false,
         UINT64_MAX,
         {"a",
          "\xEF\xBB\xBF"
          "b"},
         S::End},
        {"longest line",
         std::string(LineInput::kMaxLine, 'x') + "\n",
         false,
         UINT64_MAX,
         {std::string(LineInput::kMaxLine, 'x')},
         S::End},
        {"one byte more", std::string(LineInput::kMaxLine + 1, 'x'), false, UINT64_MAX, {}, S::TooLong},
    };
    for (const auto& c : cases) {
        // Pieces of two bytes split the three-byte mark across refills.
        Failing source(c.text, 2, c.fail);
        std::istream in(&source);
        const Lines read = ReadAll(in, c.limit);
        EXPECT_EQ(read.lines, c.lines) << c.name;
        EXPECT_EQ(read.end, c.end) << c.name;
    }
}

// A long file costs the buffer once, then nothing per line: in a log, in
// plain numbers, and in the lines a script is read by.
TEST(LineInput, NoAllocationPerLine) {
    std::string log = Utf8ToWindows1251("Начало сессии - 14:03:27  17:12:2026\r\n");
    std::string plain;
    const std::string spin = Utf8ToWindows1251(" 5  Красное,Нечетное, 1-18, 1 Дюжина, 2 Ряд - 14:03:27\r\n");
    for (int i = 0; i < 20000; ++i) {
        log += spin;
        plain += std::to_string(i % 37) + (i % 5 == 0 ? "\r\n" : ", ");
    }
    for (const std::string* text : {&log, &plain}) {
        std::istringstream in(*text);
        SpinsReader reader(in);
        int n = 0;
        // The first read happens before the count is taken, so the buffer's single allocation is
        // left out. In the log it also passes the session's opening line. The spin it returns is
        // why count starts at 1.
        ASSERT_TRUE(reader.Next(n));
        const long before = allocations.load();
        int count = 1;
        while (reader.Next(n)) ++count;
        EXPECT_EQ(allocations.load() - before, 0) << count << " spins";
        EXPECT_EQ(count, 20000);
        EXPECT_EQ(reader.Error(), "");
    }
    std::istringstream in(plain);
    LineInput lines(in);
    ASSERT_EQ(lines.Next(), S::Line);
    const long before = allocations.load();
    while (lines.Next() == S::Line) {
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(lines.LineNumber(), 4001u);  // the last line has no line feed
}

// A message during a long run starts a line of its own, not the bar's.
TEST(Replay, AMessageFinishesTheProgressBarsLineFirst) {
    std::ostringstream out;
    std::ostringstream err;
    TextFields fields(out, "Введите число.");
    MemoryConfigFiles files;
    AnsweringQuestion question;
    TableSession session(std::make_unique<Tracker>(), fields, files, question);
    session.LoadSettings();
    session.WriteFields();
    Replay replay(session, fields, out, err);
    ProgressBar progress(err, true, std::chrono::milliseconds(0));
    replay.ShowProgress(&progress);
    std::string script;
    for (int i = 0; i < 5000; ++i) script += std::to_string(i % 37) + "\n";
    script += "oops\n";
    std::istringstream in(script);
    EXPECT_FALSE(replay.RunScript(in, ""));
    const std::string shown = err.str();
    // Without this the last check could pass with no bar drawn at all. The bar and the messages
    // share err, which is what lets them collide.
    ASSERT_NE(shown.find(" spins"), std::string::npos) << "the bar was drawn";
    // What a terminal shows last: the text after the last carriage return.
    const std::string lastLine = shown.substr(shown.rfind('\r') + 1);
    // Bar text left in front of the message after the last carriage return would break this
    // equality.
    EXPECT_EQ(lastLine, "line 5001: unknown command \"oops\"\n");
}

}  // namespace
}  // namespace vellantorium
