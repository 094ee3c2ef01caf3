/*
 * Checks the limits file from text to StopLimits and back, then through a file store held in
 * memory. ParseLimits works line by line: a line it cannot use costs at most its own limit and
 * never the rest of the file. FormatLimits writes a line for each limit that is set, and
 * SaveLimits and LoadLimits carry that text to and from the store. WithOverrides then lays a
 * second set of limits over the loaded one.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "limits_file.h"
#include "memory_config_files.h"

// Limits are written with designated initializers: the ones left out are off.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vellantorium {
namespace {

using testing::MemoryConfigFiles;

// The text is a std::string because one case holds a zero byte, which would end a C string early.
struct ReaderCase {
    const char* name;
    std::string text;
    StopLimits expected;
};

// A later line of the same key replaces the earlier one even when it is bad: stop-loss=5 followed
// by stop-loss=bad leaves the limit off. A value must be good to its end, so "1,5" is not read as
// 1. The zero-byte case passes its length, 26, which counts the byte after the 4 and the literal's
// closing zero.
const ReaderCase kReaderCases[]{
    {"Empty", "", {}},
    {"AllFive",
     "stop-loss=50\ntake-profit=25.5\nmax-stake=12\nmax-spins=300\nminutes=90\n",
     {.stopLoss = 50, .takeProfit = 25.5, .maxStake = 12, .maxSpins = 300, .minutes = 90}},
    {"SpacesAndWindowsLineEnds", "  stop-loss = 50 \r\nmax-spins=7\r\n", {.stopLoss = 50, .maxSpins = 7}},
    {"UnknownAndDamagedLinesSkipped", "garbage\n=\nbankroll=3\n\x01\xff=2\nstop-loss=5\n[section]\n", {.stopLoss = 5}},
    {"NotANumberLeavesItOff", "stop-loss=abc\ntake-profit=5x\nmax-stake=\nmax-spins=2.5\nminutes=1e999\n", {}},
    {"ZeroAndNegativeLeaveItOff", "stop-loss=0\ntake-profit=-5\nmax-spins=-1\nminutes=nan\n", {}},
    {"CommaIsNotADecimalPoint", "stop-loss=1,5\nmax-stake=2.5\n", {.maxStake = 2.5}},
    {"LastLineOfAKeyWins", "stop-loss=5\nstop-loss=bad\ntake-profit=1\ntake-profit=2\n", {.takeProfit = 2}},
    {"NoNewlineAtTheEnd", "max-spins=12", {.maxSpins = 12}},
    {"EmbeddedZeroByte", std::string("stop-loss=4\0\nmax-spins=3\n", 26), {.maxSpins = 3}},
    // As an editor saves it.
    {"ByteOrderMark", "\xEF\xBB\xBFmax-spins=7\nstop-loss=2\n", {.stopLoss = 2, .maxSpins = 7}},
};

class LimitsReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(LimitsReader, KeepsWhatItCanRead) {
    EXPECT_EQ(ParseLimits(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, LimitsReader, ::testing::ValuesIn(kReaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// setlocale returns null when the locale is not installed; the test then runs in the current one.
TEST(LimitsFile, WritesWhatReadsBackInAnyLocale) {
    // A locale with a decimal comma must not change the file.
    const char* previous = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
    const StopLimits limits{.stopLoss = 12.75, .maxStake = 0.1, .maxSpins = 40, .minutes = 1.5};
    const std::string text = FormatLimits(limits);
    // Limits that are off get no line, and 0.1 is written in its short form and not with the
    // digits of its binary value.
    EXPECT_EQ(text, "stop-loss=12.75\nmax-stake=0.1\nmax-spins=40\nminutes=1.5\n");
    EXPECT_EQ(ParseLimits(text), limits);
    if (previous != nullptr) std::setlocale(LC_NUMERIC, "C");  // tests run in C
    EXPECT_EQ(FormatLimits({}), "");
}

TEST(LimitsFile, SavesAtomicallyAndLoadsBeside) {
    MemoryConfigFiles files;
    EXPECT_EQ(LoadLimits(files), StopLimits{});  // no file: all off
    const StopLimits limits{.takeProfit = 100, .maxSpins = 5};
    ASSERT_TRUE(SaveLimits(files, limits));
    EXPECT_EQ(files.files.count(std::string(kLimitsFileName)), 1u);
    // Loading has to go on until the file ends; taking the first read as the whole would leave
    // three bytes.
    files.readPiece = 3;  // a file handed out in small pieces reads whole
    EXPECT_EQ(LoadLimits(files), limits);
    // A failed replace must be reported and must leave the earlier file as it was, which the last
    // load confirms.
    files.failReplace = true;
    EXPECT_FALSE(SaveLimits(files, {.stopLoss = 1}));
    EXPECT_EQ(LoadLimits(files), limits);
}

// Only whole lines of a file too big to be ours: a line cut at the bound
// would read as another value.
TEST(LimitsFile, ALineAcrossTheBoundIsNotReadCut) {
    for (const std::size_t bound : {std::size_t{64 * 1024}, std::size_t{64 * 1024 + 1}}) {
        MemoryConfigFiles files;
        // Twelve bytes of stop-loss line, the "#", the filler and its newline add up to bound -
        // 11. "max-spins=3" is 11 bytes long and so ends exactly at the bound, where a cut would
        // turn 300 into 3.
        const std::string before = "stop-loss=5\n#" + std::string(bound - 12 - 1 - 11 - 1, '#') + "\n";
        const std::string text = before + "max-spins=300\ntake-profit=9\n";
        ASSERT_EQ(text.find("max-spins=3"), bound - 11) << bound;
        files.files[std::string(kLimitsFileName)].assign(text.begin(), text.end());
        const StopLimits limits = LoadLimits(files);
        EXPECT_EQ(limits.stopLoss, 5.0);
        EXPECT_NE(limits.maxSpins, std::optional<std::int64_t>(3));
        // This line lies wholly past the bound, so it is not read either.
        EXPECT_FALSE(limits.takeProfit);
    }
}

TEST(LimitsFile, OverridesReplaceOnlyWhatTheyGive) {
    // The stop-loss of 10 stays because the overrides leave it out, the 5 spins become 9, and the
    // stake limit is added.
    const StopLimits file{.stopLoss = 10, .maxSpins = 5};
    EXPECT_EQ(WithOverrides(file, {.maxStake = 3, .maxSpins = 9}),
              (StopLimits{.stopLoss = 10, .maxStake = 3, .maxSpins = 9}));
    EXPECT_EQ(WithOverrides(file, {}), file);
}

}  // namespace
}  // namespace vellantorium
