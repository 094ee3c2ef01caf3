/*
 * Runs many seeded sessions through RunTool on whole command lines and compares the reports and
 * CSV files with the same results reached another way: single replays of the same seeds, another
 * number of threads, merged shards, or a run without limits. WriteBettingConfiguration first puts
 * settings that bet into the folder for most of these tests. CSV rows are cut by Split and read by
 * column position, so a change in the order of the columns has to be followed here. The remaining
 * tests feed wrong options, sweep files and shard files, and expect a message, a bad-input status
 * and no output file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "configuration.h"
#include "json_text.h"
#include "replay_run.h"
#include "replay_test_support.h"
#include "risk_run.h"
#include "settings_model.h"
#include "temp_directory.h"

namespace vellantorium {
namespace {

using testing::ReadBytes;
using testing::Result;
using testing::RunTool;
using testing::TempDirectory;
using testing::WriteBytes;

// std::getline keeps empty parts in the middle but gives none after a final separator: "a\nb\n"
// has two parts, "1,,2" has three, and "1,," has two. Callers that count rows or cells rely on
// this. An empty text gives an empty vector.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

// A folder whose settings bet: red/black after a short absence, doubling, and
// dozens on a random threshold, so sessions differ in score and thresholds.
void WriteBettingConfiguration(const std::string& folder) {
    SettingsModel model;
    model.categories[0].enabled = 1;
    // Equal bounds leave category 0 a single threshold of 2, while category 3 below has
    // randomThreshold set and bounds from 2 to 9, so its bets can start at different times in
    // different sessions.
    model.categories[0].threshold1 = model.categories[0].threshold2 = 2;
    model.categories[0].progressionText = "1,2,4,8,Q";
    model.categories[3].enabled = 1;
    model.categories[3].randomThreshold = 1;
    model.categories[3].threshold1 = 2;
    model.categories[3].threshold2 = 9;
    model.categories[3].progressionText = "1,1,2,3,Q";
    const std::vector<std::uint8_t> bytes = ConfigurationBytes(model);
    // Binary, because the settings are raw bytes that must not have line ends translated. The
    // temporary stream closes at the end of the statement, so a run started next reads the
    // complete file.
    std::ofstream(folder + "/" + std::string(kCurrentConfigurationName), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct RiskCase {
    const char* name;
    int runs;
    int spins;
    int seed;
    const char* bankroll;  // empty for none
    // The default lets cases that do not need it leave it out of their braces.
    bool laPartage = false;
};

// GoogleTest finds this function through the namespace of RiskCase and prints the name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const RiskCase& c, std::ostream* os) {
    *os << c.name;
}

// GoogleTest makes a new fixture object for each test and parameter, so each one starts with its
// own folder and freshly written settings.
class RiskRuns : public ::testing::TestWithParam<RiskCase> {
protected:
    void SetUp() override { WriteBettingConfiguration(dir_.PathText()); }

    // The command line common to the tests of one case. Only the thread count differs between
    // callers, so a difference in results comes from the threads or from what the caller appends.
    std::vector<std::string> Arguments(int threads) const {
        const RiskCase& c = GetParam();
        std::vector<std::string> a{"--dir",     dir_.PathText(),         "--runs", std::to_string(c.runs),
                                   "--random",  std::to_string(c.spins), "--seed", std::to_string(c.seed),
                                   "--threads", std::to_string(threads)};
        // An empty bankroll leaves the option out altogether; it is not passed on as an empty
        // value.
        if (*c.bankroll != '\0') a.insert(a.end(), {"--bankroll", c.bankroll});
        if (c.laPartage) a.push_back("--la-partage");
        return a;
    }

    TempDirectory dir_;
};

// Session k must be the plain replay with seed + k: the case "Several" starts at 250 with 7 runs,
// so its rows are checked against replays of the seeds 250 to 256. The replay knows no bankroll
// here, so the test works out the ruin itself from the rows per spin.
TEST_P(RiskRuns, EachSessionIsTheSingleRunOfItsSeed) {
    const RiskCase& c = GetParam();
    std::vector<std::string> arguments = Arguments(2);
    arguments.insert(arguments.end(), {"--runs-csv", dir_.File("runs.csv")});
    const Result runs = RunTool(arguments);
    ASSERT_EQ(runs.status, kReplayOk) << runs.err;
    const std::vector<std::string> rows = Split(ReadBytes(dir_.File("runs.csv")), '\n');
    // One header and one row per session, so 7 runs give 8 rows. ASSERT, since the rows are
    // indexed below.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.runs) + 1);
    EXPECT_EQ(rows[0], "session,seed,finalScore,lowestScore,maxDrawdown,stopRule,stopSpin");

    std::set<std::string> finals;
    for (int k = 0; k < c.runs; ++k) {
        // Each pass names the same spins.csv, which is read to its end before the next pass writes
        // it again.
        std::vector<std::string> run{"--dir",
                                     dir_.PathText(),
                                     "--no-log",
                                     "--random",
                                     std::to_string(c.spins),
                                     "--seed",
                                     std::to_string(c.seed + k),
                                     "--csv",
                                     dir_.File("spins.csv")};
        if (c.laPartage) run.push_back("--la-partage");
        const Result single = RunTool(run);
        ASSERT_EQ(single.status, kReplayOk) << single.err;
        // The session's figures from the single run's scores, spin by spin,
        // up to the spin whose stakes the bankroll cannot cover; the stakes
        // advised at the spin that ends the session are not played.
        const double bankroll = *c.bankroll != '\0' ? std::stod(c.bankroll) : 0.0;
        double peak = 0.0;
        double lowest = 0.0;
        double drawdown = 0.0;
        double final = 0.0;
        // The last two columns, stopRule and stopSpin, in one string: a lone comma while both are
        // empty, "ruin,57" when spin 57 ends the session.
        std::string stop = ",";
        for (const std::string& line : Split(ReadBytes(dir_.File("spins.csv")), '\n')) {
            const std::vector<std::string> cells = Split(line, ',');
            if (cells[0] == "spin") continue;
            const double score = std::stod(cells[2]);
            // The score of a row already has the stakes in cells[3] taken off. With a bankroll of
            // 20, a score of -23 and stakes of 8, -23 is below -20, so those 8 are handed back and
            // the session ends at -15. A score of exactly -20 is still covered.
            const bool ruined = bankroll > 0.0 && score < -bankroll;
            final = score;
            // At the last spin the stakes just advised have no spin left to be played on, so they
            // are handed back as they are at ruin.
            if (ruined || std::stol(cells[0]) == c.spins) final = score + std::stod(cells[3]);
            // The peak has to be raised before the drawdown is taken, so that a new high counts as
            // 0 and not as a negative fall. The peak starts at 0, the score before the first spin:
            // a session that goes to -3 and then -5 has a drawdown of 5.
            peak = std::max(peak, final);
            lowest = std::min(lowest, final);
            drawdown = std::max(drawdown, peak - final);
            if (ruined) {
                stop = "ruin," + cells[0];
                EXPECT_GE(final, -bankroll) << line;  // never more than the bankroll lost
                break;
            }
        }
        // The sums are made in double and go through FormatMoney like text for a report, so the
        // rows can be compared as strings, cell for cell.
        const std::string expected = std::to_string(k) + "," + std::to_string(c.seed + k) + "," + FormatMoney(final) +
                                     "," + FormatMoney(lowest) + "," + FormatMoney(drawdown) + "," + stop;
        // rows[0] is the header, so session k stands at k + 1.
        EXPECT_EQ(rows[k + 1], expected) << "session " << k;
        finals.insert(FormatMoney(final));
    }
    // Sessions that all end alike would prove nothing.
    if (c.runs > 1) {
        EXPECT_GT(finals.size(), 1u);
    }
}

TEST_P(RiskRuns, TheReportIsTheSameOnOneThreadOrTwoAndFromShards) {
    // Both report formats go through the whole comparison, with the single-threaded run as the
    // reference for two threads and for the merged shards.
    for (const bool json : {false, true}) {
        std::vector<std::string> one = Arguments(1);
        std::vector<std::string> two = Arguments(2);
        one.insert(one.end(), {"--runs-csv", dir_.File("one.csv")});
        two.insert(two.end(), {"--runs-csv", dir_.File("two.csv")});
        if (json) {
            one.push_back("--json");
            two.push_back("--json");
        }
        const Result single = RunTool(one);
        ASSERT_EQ(single.status, kReplayOk) << single.err;
        // A modest check that the reference is a real report: two empty outputs would also be
        // equal.
        EXPECT_NE(single.out.find(std::to_string(GetParam().runs)), std::string::npos) << single.out;
        EXPECT_EQ(RunTool(two).out, single.out);
        EXPECT_EQ(ReadBytes(dir_.File("two.csv")), ReadBytes(dir_.File("one.csv")));

        // The case "FewerSessionsThanShards" has 2 sessions, so with 3 shards at least one shard
        // has no session to play; its file must still be written and merged.
        for (const int shards : {2, 3}) {
            std::vector<std::string> merge{"--merge"};
            for (int i = 0; i < shards; ++i) {
                std::vector<std::string> a = Arguments(2);
                // Shards are counted from 0: three of them are 0/3, 1/3 and 2/3.
                a.insert(a.end(), {"--shard", std::to_string(i) + "/" + std::to_string(shards)});
                const Result shard = RunTool(a);
                ASSERT_EQ(shard.status, kReplayOk) << shard.err;
                const std::string file = dir_.File("shard" + std::to_string(i));
                // What a shard run prints on standard output is the shard file itself, so it is
                // stored byte for byte.
                WriteBytes(file, shard.out);
                // Any order of the files gives the same report.
                merge.insert(merge.begin() + 1, file);
            }
            // The merge gets no folder, seed, run count or bankroll, so the report has to come
            // from the shard files alone.
            merge.insert(merge.end(), {"--runs-csv", dir_.File("merged.csv")});
            if (json) merge.push_back("--json");
            const Result merged = RunTool(merge);
            ASSERT_EQ(merged.status, kReplayOk) << merged.err;
            EXPECT_EQ(merged.out, single.out) << shards << " shards";
            EXPECT_EQ(ReadBytes(dir_.File("merged.csv")), ReadBytes(dir_.File("one.csv")));
        }
    }
}

// The names become part of the test names, so they must be unique and made of letters and digits.
// A new case with more than one run also needs enough spins for the final scores to differ, or the
// check on the set of finals fails.
INSTANTIATE_TEST_SUITE_P(Cases, RiskRuns,
                         ::testing::Values(RiskCase{"OneSession", 1, 40, 7, ""},
                                           RiskCase{"FewerSessionsThanShards", 2, 300, 11, ""},
                                           RiskCase{"Several", 7, 400, 250, ""}, RiskCase{"WithRuin", 6, 600, 42, "20"},
                                           RiskCase{"WithLaPartage", 5, 500, 19, "", true}),
                         [](const ::testing::TestParamInfo<RiskCase>& info) { return std::string(info.param.name); });

TEST(RiskRunsSweep, RanksTheConfigurationsOverTheSameSessions) {
    TempDirectory dir;
    // Two thresholds times two progressions make four configurations, and the folder line adds the
    // fifth. The comment, the blank line and the "\r\n" among "\n" endings must not count as
    // configurations.
    WriteBytes(dir.File("sweep.txt"),
               "# two thresholds, two progressions\r\n\n"
               "grid category=0 threshold=1|6 progression=1,2,Q|1,1,1,Q\n"
               "folder\n");
    std::filesystem::create_directories(dir.File("folder"));
    WriteBettingConfiguration(dir.File("folder"));
    const std::vector<std::string> common{"--dir", dir.PathText(), "--runs", "5", "--random", "300", "--seed", "9"};
    std::vector<std::string> sweep = common;
    sweep.insert(sweep.end(), {"--sweep", dir.File("sweep.txt"), "--rank", "q5", "--json"});
    const Result ranked = RunTool(sweep);
    ASSERT_EQ(ranked.status, kReplayOk) << ranked.err;
    // Five configurations, best 5 % first.
    std::vector<double> q5;
    // Collects the values in the order of the report. The colon in the search text keeps a "q5"
    // that is itself a value from matching; at + 5 skips the five characters of the key, and
    // std::stod stops where the number ends.
    for (std::size_t at = ranked.out.find("\"q5\":"); at != std::string::npos;
         at = ranked.out.find("\"q5\":", at + 1)) {
        q5.push_back(std::stod(ranked.out.substr(at + 5)));
    }
    ASSERT_EQ(q5.size(), 5u) << ranked.out;
    // Read from the back the values must not fall, which means that the report runs from the
    // highest to the lowest, with ties allowed.
    EXPECT_TRUE(std::is_sorted(q5.rbegin(), q5.rend())) << ranked.out;
    // Five equal values would also pass as sorted, so the first and the last have to differ.
    EXPECT_NE(q5.front(), q5.back());

    // The folder line plays exactly the sessions of a run in that folder.
    std::vector<std::string> folder = common;
    // Index 1 is the value after "--dir"; the runs, spins and seed stay those of the sweep.
    folder[1] = dir.File("folder");
    folder.push_back("--json");
    const Result alone = RunTool(folder);
    // Takes the report of the single run from its "mean" onwards. The last two characters are cut
    // off below, because the report ends there while the entry in the sweep may go on differently.
    // What is left must follow the name "folder" directly.
    const std::string mean = alone.out.substr(alone.out.find("\"mean\""));
    EXPECT_NE(ranked.out.find("\"name\":\"folder\"," + mean.substr(0, mean.size() - 2)), std::string::npos)
        << ranked.out << "\n"
        << alone.out;
}

TEST(RiskRunsMerge, RefusesShardsOfAnotherRunAndWritesNothing) {
    TempDirectory dir;
    WriteBettingConfiguration(dir.PathText());
    // Plays one shard, stores its output under the given name and returns the path. The extra
    // words are pairs: {"--seed", "6"} replaces the 5 already in the list, while {"--bankroll",
    // "50"} is not in it yet and is appended.
    const auto shard = [&](const std::string& name, std::vector<std::string> extra, const std::string& which) {
        std::vector<std::string> a{"--dir", dir.PathText(), "--runs", "4",       "--random",
                                   "100",   "--seed",       "5",      "--shard", which};
        // Written as i + 1 < size so that an empty list ends the loop at once; size() - 1 would
        // wrap around to a huge unsigned number.
        for (std::size_t i = 0; i + 1 < extra.size(); i += 2) {
            const auto at = std::find(a.begin(), a.end(), extra[i]);
            if (at != a.end()) {
                at[1] = extra[i + 1];
            } else {
                a.insert(a.end(), {extra[i], extra[i + 1]});
            }
        }
        const Result r = RunTool(a);
        // EXPECT, because ASSERT returns without a value and cannot be used in a lambda that
        // returns a string.
        EXPECT_EQ(r.status, kReplayOk) << r.err;
        WriteBytes(dir.File(name), r.out);
        return dir.File(name);
    };
    const std::string good0 = shard("good0", {}, "0/2");
    const std::string good1 = shard("good1", {}, "1/2");
    // A folder without a settings file, so the shard played there differs from good1 in its
    // configuration alone.
    std::filesystem::create_directories(dir.File("plain"));
    const std::string otherConfiguration = shard("conf", {"--dir", dir.File("plain")}, "1/2");
    const std::string lines = ReadBytes(good1);
    // One byte too many in the middle. Which line it lands on depends on the length of the file,
    // so the expected error below stops before the line number.
    WriteBytes(dir.File("damaged"), lines.substr(0, lines.size() / 2) + "x" + lines.substr(lines.size() / 2));
    // The first line stays single and the lines after it come twice, so the file repeats its
    // content without a second first line.
    WriteBytes(dir.File("twice"), lines + lines.substr(lines.find('\n') + 1));

    // The calls of shard in this table run while the table is built, so the files exist before the
    // loop. Each changed file stands in for good1 and differs from it in one point, which ties the
    // refusal to that point.
    const struct {
        std::vector<std::string> files;
        std::string error;
    } cases[] = {
        {{good0, shard("seed", {"--seed", "6"}, "1/2")}, "is a shard of another run"},
        {{good0, shard("spins", {"--random", "101"}, "1/2")}, "is a shard of another run"},
        {{good0, shard("runs", {"--runs", "5"}, "1/2")}, "is a shard of another run"},
        {{good0, shard("bankroll", {"--bankroll", "50"}, "1/2")}, "is a shard of another run"},
        {{good0, otherConfiguration}, "is a shard of another run"},
        {{good0, shard("three", {}, "1/3")}, "is a shard of another run"},
        {{good0}, "shard 1 of 2 is missing"},
        {{good0, good0}, "repeats shard 0"},
        {{good0, dir.File("damaged")}, "damaged: line "},
        {{good0, dir.File("twice")}, "is there twice"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> merge{"--merge"};
        merge.insert(merge.end(), c.files.begin(), c.files.end());
        merge.insert(merge.end(), {"--runs-csv", dir.File("out.csv")});
        const Result r = RunTool(merge);
        EXPECT_EQ(r.status, kReplayBadInput) << c.error;
        EXPECT_EQ(r.out, "") << c.error;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.csv"))) << c.error;
    }
    // The two unchanged shards do merge, so the refusals above come from the files and not from
    // the form of the command.
    EXPECT_EQ(RunTool({"--merge", good0, good1}).status, kReplayOk);
}

TEST(RiskRunsInput, RefusesWrongNumbersAndLinesAndWritesNothing) {
    TempDirectory dir;
    WriteBytes(dir.File("bad-grid.txt"), "grid category=0 threshold=3\ngrid category=0 progression=1,x,Q\n");
    WriteBytes(dir.File("no-file.txt"), "# fine\nnowhere.cfg\n");
    // A sweep file with nothing but a comment can be read, yet gives nothing to play, and that
    // counts as an error too.
    WriteBytes(dir.File("empty.txt"), "# nothing\n");
    const std::string csv = dir.File("out.csv");
    // Several entries sit just past a limit: shards are counted from 0, so 2/2 is one beyond the
    // last, and 20000001 sessions are one more than allowed. "nan" is listed because it does parse
    // as a floating-point number.
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--runs", "0", "--random", "5"}, "--runs takes a positive whole number, not \"0\""},
        {{"--runs", "-1", "--random", "5"}, "--runs takes a positive whole number, not \"-1\""},
        {{"--runs", "3", "--random", "5", "--threads", "0"}, "--threads takes a positive whole number, not \"0\""},
        {{"--runs", "3", "--random", "5", "--threads", "two"}, "--threads takes a positive whole number"},
        {{"--runs", "3", "--random", "0"}, "--runs needs --random N with N positive"},
        {{"--runs", "3"}, "--runs needs --random N with N positive"},
        {{"--runs", "3", "--random", "5", "--seed", "1", "--shard", "2/2"}, "--shard 2/2: I must be below M"},
        {{"--runs", "3", "--random", "5", "--seed", "1", "--shard", "0/0"}, "--shard takes I/M"},
        {{"--runs", "3", "--random", "5", "--seed", "1", "--shard", "1"}, "--shard takes I/M"},
        {{"--runs", "3", "--random", "5", "--seed", "1", "--shard", "-1/2"}, "--shard takes I/M"},
        {{"--runs", "3", "--random", "5", "--shard", "0/2"}, "--shard needs --seed"},
        {{"--runs", "3", "--random", "5", "--bankroll", "0"}, "--bankroll takes a positive amount"},
        {{"--runs", "3", "--random", "5", "--bankroll", "nan"}, "--bankroll takes a positive amount"},
        {{"--runs", "3", "--random", "5", "--sweep", dir.File("bad-grid.txt")}, "line 2: cannot use progression"},
        {{"--runs", "3", "--random", "5", "--sweep", dir.File("no-file.txt")}, "line 2: cannot read"},
        {{"--runs", "3", "--random", "5", "--sweep", dir.File("empty.txt")}, "lists no configuration"},
        {{"--runs", "3", "--random", "5", "--rank", "best"}, "--rank takes mean, q5 or above-zero"},
        {{"--runs", "20000001", "--random", "5"}, "at most 20000000 sessions in all"},
        {{"--runs", "3", "--random", "5", "script.txt"}, "--runs does not take a script"},
        {{"--merge"}, "--merge needs at least one shard file"},
        {{"--random", "5", "--threads", "2"}, "--threads needs --runs or --merge"},
        {{"--random", "5", "--bankroll", "2"}, "--bankroll needs --runs or --merge"},
        {{"--merge", "x", "--seed", "3"}, "--merge takes the shard files and the report options only"},
    };
    for (const auto& c : cases) {
        // The CSV option is part of every command, so a run that got as far as writing would leave
        // the file that is looked for below.
        std::vector<std::string> arguments{"--dir", dir.PathText(), "--runs-csv", csv};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Result r = RunTool(arguments);
        // RunTool returns this status itself when the parser refuses the words, and RunRisk must
        // return the same for what it refuses later, so the table need not say which of them finds
        // the error.
        EXPECT_EQ(r.status, kReplayBadInput) << c.error;
        EXPECT_EQ(r.out, "") << c.error;
        // Looks for a part of the message only, as some texts in the table leave out its end.
        EXPECT_NE(r.err.find(c.error), std::string::npos) << "wanted: " << c.error << "\ngot: " << r.err;
        EXPECT_FALSE(std::filesystem::exists(csv)) << c.error;
    }
}

// A player with a bankroll of 100 cannot lose more than 100: the doubling
// stake that the bankroll cannot cover is never placed.
TEST(RiskBankroll, NoSessionLosesMoreThanItsBankroll) {
    TempDirectory dir;
    SettingsModel model;
    model.categories[0].enabled = 1;
    model.categories[0].threshold1 = model.categories[0].threshold2 = 1;
    // Taken as stakes on one bet, six losses in a row cost 1+2+4+8+16+32 = 63. The next stake of
    // 64 would bring the loss to 127, above the bankroll of 100, so the progression is long enough
    // to meet the limit.
    model.categories[0].progressionText = "1,2,4,8,16,32,64,128,256,Q";
    const std::vector<std::uint8_t> bytes = ConfigurationBytes(model);
    WriteBytes(dir.File(std::string(kCurrentConfigurationName)), std::string(bytes.begin(), bytes.end()));
    const std::string csv = dir.File("runs.csv");
    const Result r = RunTool({"--dir", dir.PathText(), "--runs", "200", "--random", "300", "--seed", "1", "--bankroll",
                              "100", "--runs-csv", csv, "--json"});
    ASSERT_EQ(r.status, kReplayOk) << r.err;
    int ruined = 0;
    for (const std::string& row : Split(ReadBytes(csv), '\n')) {
        const std::vector<std::string> cells = Split(row, ',');
        if (cells.size() != 7 || cells[0] == "session") continue;
        // Columns 2 and 3 are finalScore and lowestScore: the bankroll must hold during the
        // session as well as at its end.
        EXPECT_GE(std::stod(cells[2]), -100.0) << row;
        EXPECT_GE(std::stod(cells[3]), -100.0) << row;
        ruined += cells[5] == "ruin" ? 1 : 0;
    }
    // With hardly any ruined session the limit would not have been put to the test, so more than
    // 20 of the 200 are required.
    EXPECT_GT(ruined, 20);
    const std::size_t minimum = r.out.find("\"minimum\":");
    ASSERT_NE(minimum, std::string::npos) << r.out;
    // Skips the ten characters of the key "minimum": and reads the number after it, so the report
    // is held to the same bound as the rows.
    EXPECT_GE(std::stod(r.out.substr(minimum + 10)), -100.0) << r.out;
}

// Stop rules: a limited run stops at the first spin of the same run without
// limits that reaches the limit, read from that run's CSV rows.
struct StopRuleCase {
    // One stop rule, given either as an option or as a line of the limits file. The function
    // pointer states the rule a second time, independently of the tool, and takes only lambdas
    // without a capture.
    const char* name;
    std::vector<std::string> option;  // empty: the folder's file gives it
    std::string fileLine;
    // Serves both as the rule's name in the reports and as its key in the limits file.
    std::string rule;
    // Whether a row (score, stake chips at chip value 1, spin) reaches it.
    bool (*reaches)(double score, double stake, long spin);
};

void PrintTo(const StopRuleCase& c, std::ostream* os) {
    *os << c.name;
}

class StopRuleRuns : public ::testing::TestWithParam<StopRuleCase> {
protected:
    void SetUp() override { WriteBettingConfiguration(dir_.PathText()); }
    TempDirectory dir_;
};

TEST_P(StopRuleRuns, EndAtTheFirstSpinThatReachesTheLimit) {
    const StopRuleCase& c = GetParam();
    const std::vector<std::string> base{"--dir", dir_.PathText(), "--no-log", "--random",
                                        "3000",  "--seed",        "11",       "--json"};
    // The free run has to come first: the limits file written further down lies in the same folder
    // and would limit this run too.
    std::vector<std::string> free = base;
    free.insert(free.end(), {"--csv", dir_.File("free.csv")});
    const Result unlimited = RunTool(free);
    ASSERT_EQ(unlimited.status, kReplayOk) << unlimited.err;
    EXPECT_NE(unlimited.out.find(",\"stop\":null}"), std::string::npos) << unlimited.out;

    long expected = 0;
    const std::vector<std::string> rows = Split(ReadBytes(dir_.File("free.csv")), '\n');
    // Starts behind the header. The variable expected is also the flag that ends the search: 0
    // means that no row has reached the limit yet, which works because spins are counted from 1.
    for (std::size_t i = 1; i < rows.size() && expected == 0; ++i) {
        const std::vector<std::string> cells = Split(rows[i], ',');
        if (cells.size() == 4 && c.reaches(std::stod(cells[2]), std::stod(cells[3]), std::stol(cells[0]))) {
            expected = std::stol(cells[0]);
        }
    }
    ASSERT_GT(expected, 1) << "the case must reach its limit after the first spin";
    // At spin 3000 the run would end anyway, and a stop there would prove nothing.
    ASSERT_LT(expected, 3000);

    std::vector<std::string> limited = base;
    if (c.option.empty()) {
        // The line before the limit is a comment. The limit of 0.0001 minutes is 6 milliseconds;
        // the stop must still be reported under the case's own rule at the expected spin, so the
        // clock must not decide here.
        WriteBytes(dir_.File("vellantorium-limits.ini"), "# damaged\n" + c.fileLine + "\nminutes=0.0001\n");
    } else {
        // The command line overrides the file.
        WriteBytes(dir_.File("vellantorium-limits.ini"), c.rule + "=999999\n");
        // The file's 999999 is far from the limit looked for, so a stop at the expected spin can
        // only come from these words.
        limited.insert(limited.end(), c.option.begin(), c.option.end());
    }
    limited.insert(limited.end(), {"--csv", dir_.File("limited.csv")});
    const Result stopped = RunTool(limited);
    ASSERT_EQ(stopped.status, kReplayOk) << stopped.err;
    EXPECT_EQ(stopped.out.rfind("{\"spins\":" + std::to_string(expected) + ",", 0), 0u) << stopped.out;
    EXPECT_NE(stopped.out.find(",\"stop\":{\"rule\":\"" + c.rule + "\",\"spin\":" + std::to_string(expected) + "}}"),
              std::string::npos)
        << stopped.out;
    // The rows before the stop are the free run's own; at the stop the stakes
    // just advised go back unplayed.
    const std::vector<std::string> limitedRows = Split(ReadBytes(dir_.File("limited.csv")), '\n');
    // The header takes index 0, so spin n stands at index n in both files, and the row of the stop
    // is the one at index expected.
    ASSERT_GE(limitedRows.size(), static_cast<std::size_t>(expected) + 1);
    for (long i = 0; i < expected; ++i) EXPECT_EQ(limitedRows[i], rows[i]);
    const std::vector<std::string> freeRow = Split(rows[expected], ',');
    const std::vector<std::string> last = Split(limitedRows[expected], ',');
    ASSERT_EQ(last.size(), 4u) << limitedRows[expected];
    EXPECT_EQ(last[0] + "," + last[1], freeRow[0] + "," + freeRow[1]);
    // Worked for a stop-loss of 6: a free row with score -7 and stakes 4 reaches the limit, and
    // the limited run ends at -3 with stakes 0. The tolerance allows for the decimal rounding of
    // the CSV cells.
    EXPECT_NEAR(std::stod(last[2]), std::stod(freeRow[2]) + std::stod(freeRow[3]), 1e-4) << limitedRows[expected];
    EXPECT_EQ(last[3], "0");
    EXPECT_TRUE(limitedRows.size() == static_cast<std::size_t>(expected) + 1 || limitedRows.back().empty());

    // A copy of the limited run with its output format swapped, to check that the text report
    // names the same rule and spin. The search cannot miss, as base contains "--json".
    std::vector<std::string> text = limited;
    *std::find(text.begin(), text.end(), "--json") = "--summary";
    const Result summary = RunTool(text);
    EXPECT_NE(summary.out.find("  stopped by      " + c.rule + " at spin " + std::to_string(expected) + "\n"),
              std::string::npos)
        << summary.out;
}

// The rules differ at the limit itself: a score of exactly -6 or 4 and the spin 123 already stop
// the run, while a stake of 9 is still allowed and only a larger one stops it.
INSTANTIATE_TEST_SUITE_P(
    Limits, StopRuleRuns,
    ::testing::Values(
        StopRuleCase{"StopLossOption",
                     {"--stop-loss", "6"},
                     "",
                     "stop-loss",
                     [](double score, double, long) { return score <= -6.0; }},
        StopRuleCase{
            "StopLossFile", {}, "stop-loss=6", "stop-loss", [](double score, double, long) { return score <= -6.0; }},
        StopRuleCase{"TakeProfitOption",
                     {"--take-profit", "4"},
                     "",
                     "take-profit",
                     [](double score, double, long) { return score >= 4.0; }},
        StopRuleCase{"MaxStakeOption",
                     {"--max-stake", "9"},
                     "",
                     "max-stake",
                     [](double, double stake, long) { return stake > 9.0; }},
        StopRuleCase{
            "MaxStakeFile", {}, "max-stake=9", "max-stake", [](double, double stake, long) { return stake > 9.0; }},
        StopRuleCase{"MaxSpinsOption",
                     {"--max-spins", "123"},
                     "",
                     "max-spins",
                     [](double, double, long spin) { return spin >= 123; }},
        StopRuleCase{
            "MaxSpinsFile", {}, "max-spins=77", "max-spins", [](double, double, long spin) { return spin >= 77; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StopRuleOptions, ReadTheirValuesAndRefuseWrongOnes) {
    const ParsedOptions parsed =
        ParseReplayOptions({"--stop-loss", "5.5", "--take-profit", "2", "--max-stake", "0.25", "--max-spins", "40"});
    ASSERT_EQ(parsed.error, "");
    // None of the four options sets the minutes, so that limit has to stay empty.
    EXPECT_EQ(parsed.options.stopLimits,
              (StopLimits{.stopLoss = 5.5, .takeProfit = 2, .maxStake = 0.25, .maxSpins = 40, .minutes = {}}));
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--stop-loss"}, "--stop-loss needs a value"},
        {{"--stop-loss", "-5"}, "--stop-loss takes an amount above 0, not \"-5\""},
        {{"--take-profit", "1,5"}, "--take-profit takes an amount above 0, not \"1,5\""},
        {{"--max-stake", "0"}, "--max-stake takes an amount above 0, not \"0\""},
        {{"--max-spins", "2.5"}, "--max-spins takes a whole number above 0, not \"2.5\""},
        {{"--max-spins", "0"}, "--max-spins takes a whole number above 0, not \"0\""},
    };
    // "1,5" is in the table so that a decimal comma is refused as a whole and not read as 1.
    for (const auto& c : cases) EXPECT_EQ(ParseReplayOptions(c.arguments).error, c.error);
}

// The risk runs stop each session as the replay would and say by which rule.
TEST(StopRuleRisk, SessionsEndByTheRulesAndTheReportCountsThem) {
    TempDirectory dir;
    WriteBettingConfiguration(dir.PathText());
    const std::string csv = dir.File("runs.csv");
    // Two rules at once, and more spins than the second allows: a session that does not reach the
    // stop-loss must end at spin 300, before its 400 spins are over.
    const Result r = RunTool({"--dir", dir.PathText(), "--runs", "40", "--random", "400", "--seed", "5", "--stop-loss",
                              "8", "--max-spins", "300", "--runs-csv", csv, "--threads", "2"});
    ASSERT_EQ(r.status, kReplayOk) << r.err;
    const std::vector<std::string> rows = Split(ReadBytes(csv), '\n');
    int stopLoss = 0;
    int maxSpins = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].empty()) continue;
        const std::vector<std::string> cells = Split(rows[i], ',');
        // Since every session here ends by a rule, the stopSpin cell is filled and Split gives the
        // full seven cells. ASSERT, because the cells are indexed next.
        ASSERT_EQ(cells.size(), 7u) << rows[i];
        if (cells[5] == "stop-loss") {
            ++stopLoss;
            // The stakes that would cross the limit are not played.
            EXPECT_GT(std::stod(cells[2]), -8.0) << rows[i];
            EXPECT_LT(std::stol(cells[6]), 300) << rows[i];
        } else {
            EXPECT_EQ(cells[5], "max-spins") << rows[i];
            EXPECT_EQ(cells[6], "300");
            EXPECT_GT(std::stod(cells[3]), -8.0) << rows[i];  // never reached the stop-loss
            ++maxSpins;
        }
    }
    EXPECT_EQ(stopLoss + maxSpins, 40);
    // Both rules have to occur, or one of the two branches above would have checked nothing.
    EXPECT_GT(stopLoss, 0);
    EXPECT_GT(maxSpins, 0);
    // Builds the line the report should show: if 10 of the 40 sessions end by max-spins, it reads
    // "25.00 % of sessions, at spin 300.00 on average". The average is exactly 300 because that
    // rule stops at no other spin.
    const std::string share = [&] {
        std::ostringstream text;
        text.setf(std::ios::fixed);
        text.precision(2);
        text << 100.0 * maxSpins / 40.0 << " % of sessions, at spin 300.00 on average";
        return text.str();
    }();
    EXPECT_NE(r.out.find("  max-spins"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(share), std::string::npos) << r.out;

    // Without limits the report is as before: no line of a rule.
    const Result free = RunTool({"--dir", dir.PathText(), "--runs", "4", "--random", "40", "--seed", "5"});
    EXPECT_EQ(free.out.find("stop-loss"), std::string::npos);
    // The seed is given, so the refusal cannot be the one for a shard without a seed; what remains
    // is the stop rule together with the shard.
    const Result shard = RunTool({"--dir", dir.PathText(), "--runs", "4", "--random", "40", "--seed", "5", "--shard",
                                  "0/2", "--max-spins", "3"});
    EXPECT_EQ(shard.status, kReplayBadInput);
    EXPECT_NE(shard.err.find("stop rules cannot be split into shards"), std::string::npos);
}

}  // namespace
}  // namespace vellantorium
