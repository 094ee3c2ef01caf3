/*
 * Checks how a list of command-line words turns into a ParsedOptions: which fields the options
 * fill, which text a refused word gives, and when standard input is left as the source of work.
 * Nothing is replayed here, and an empty error string stands for a successful parse.
 */
#include <gtest/gtest.h>

#include "replay_options.h"

namespace vellantorium {
namespace {

TEST(ReplayOptions, ReadsEveryOption) {
    const ParsedOptions parsed = ParseReplayOptions({"--dir", "d", "--prefer-old", "--no-log", "--la-partage", "a.txt",
                                                     "--spins", "log.txt", "--random", "1000000", "--seed",
                                                     "18446744073709551615", "--json", "--csv", "out.csv", "-"});
    // ASSERT, because after a refused parse the fields checked below would mean nothing.
    ASSERT_EQ(parsed.error, "");
    const ReplayOptions& o = parsed.options;
    EXPECT_EQ(o.directory, "d");
    EXPECT_TRUE(o.preferOld);
    EXPECT_TRUE(o.noLog);
    EXPECT_TRUE(o.laPartage);
    // Words that are neither an option nor an option's value collect here in their order; a lone
    // "-" counts as such a word, not as an unknown option.
    EXPECT_EQ(o.scripts, (std::vector<std::string>{"a.txt", "-"}));
    EXPECT_EQ(o.spinsFile, "log.txt");
    EXPECT_EQ(o.randomCount, 1000000u);
    // 2^64 - 1 must arrive unrounded; one more is refused in the last test, not wrapped to 0.
    EXPECT_EQ(o.seed, 18446744073709551615u);
    EXPECT_TRUE(o.summary);  // --json asks for the summary
    EXPECT_TRUE(o.json);
    EXPECT_EQ(o.csvFile, "out.csv");
    EXPECT_FALSE(o.ReadsStandardInput());
    EXPECT_FALSE(o.help);
    EXPECT_FALSE(o.version);
}

TEST(ReplayOptions, HelpAndVersion) {
    EXPECT_TRUE(ParseReplayOptions({"--help"}).options.help);
    EXPECT_TRUE(ParseReplayOptions({"-h"}).options.help);
    const ParsedOptions version = ParseReplayOptions({"--version"});
    EXPECT_EQ(version.error, "");
    EXPECT_TRUE(version.options.version);
    EXPECT_FALSE(version.options.help);
}

TEST(ReplayOptions, StandardInputOnlyWhenNothingElseGivesWork) {
    // These two options only shape the run and its output, so the work itself still has to come
    // from standard input.
    EXPECT_TRUE(ParseReplayOptions({"--summary", "--no-log"}).options.ReadsStandardInput());
    EXPECT_FALSE(ParseReplayOptions({"--random", "5"}).options.ReadsStandardInput());
    EXPECT_FALSE(ParseReplayOptions({"--spins", "x"}).options.ReadsStandardInput());
    EXPECT_FALSE(ParseReplayOptions({"s.txt"}).options.ReadsStandardInput());
}

TEST(ReplayOptions, RefusesWhatItDoesNotKnow) {
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--random"}, "--random needs a value"},
        {{"--random", "-3"}, "--random takes a whole number, not \"-3\""},
        {{"--seed", "1e3"}, "--seed takes a whole number, not \"1e3\""},
        {{"--random", "18446744073709551616"}, "--random takes a whole number, not \"18446744073709551616\""},
        {{"--csv"}, "--csv needs a value"},
        {{"--quiet"}, "unknown option --quiet"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseReplayOptions(c.arguments).error, c.error) << c.error;
}

}  // namespace
}  // namespace vellantorium
