#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "apply_settings.h"
#include "configuration.h"
#include "memory_config_files.h"
#include "question_port.h"
#include "random.h"
#include "ready_session.h"
#include "replay.h"
#include "risk_session.h"
#include "spin_generator.h"
#include "table_session.h"
#include "text_fields.h"

namespace vellantorium {
namespace {

struct TableCase {
    const char* name;
    float startScore;
    float chipValue;
    StopLimits limits;
};

void PrintTo(const TableCase& c, std::ostream* out) {
    *out << c.name;
}

// Red/black and the dozens betting, with a progression long enough to reach
// scores of many digits.
SettingsModel BettingModel() {
    SettingsModel model;
    CaptureSettings(Tracker(std::make_unique<CrtRandom>(0)), model);
    for (const int k : {0, 3}) {
        model.categories[k].enabled = 1;
        model.categories[k].threshold1 = 2;
        model.categories[k].progressionText = "1,2,4,8,16,32,64,Q";
    }
    return model;
}

class SimulatedTable : public ::testing::TestWithParam<TableCase> {};

// A table without fields plays every spin as the window's table over its
// fields does: the score and the chip value read back as the fields show
// them (six digits), the same limits reached and the bets held alike.
TEST_P(SimulatedTable, PlaysAsTheTableOverItsFields) {
    const TableCase& c = GetParam();
    const SettingsModel model = BettingModel();
    constexpr std::uint64_t kSeed = 7;

    std::ostringstream messages;
    TextFields fields(messages, "not a number");
    testing::MemoryConfigFiles files;
    FixedAnswer question(false);
    TableSession window(std::make_unique<Tracker>(std::make_unique<CrtRandom>(kSeed)), fields, files, question);
    ApplySettings(window.tracker(), model);
    window.stops().SetLimits(c.limits);

    ReadySession ready(std::make_unique<Tracker>(std::make_unique<CrtRandom>(kSeed)), MakeTableSetup(model, c.limits));
    TableSession& simulated = ready.session();

    for (TableSession* table : {&window, &simulated}) {
        table->tracker().SetScore(c.startScore);
        table->tracker().SetChipValue(c.chipValue);
        table->WriteFields();
    }
    SpinGenerator spins(kSeed);
    for (int i = 0; i < 3000; ++i) {
        const int number = spins.Next();
        ASSERT_EQ(simulated.ClickNumber(number), window.ClickNumber(number)) << i;
        const Tracker& a = window.tracker();
        const Tracker& b = simulated.tracker();
        ASSERT_EQ(std::bit_cast<std::uint32_t>(b.score), std::bit_cast<std::uint32_t>(a.score)) << i;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(b.chipValue), std::bit_cast<std::uint32_t>(a.chipValue)) << i;
        ASSERT_EQ(b.RecentText(), a.RecentText()) << i;
        ASSERT_EQ(simulated.NewStop(), window.NewStop()) << i;
        ASSERT_EQ(simulated.BetsHeld(), window.BetsHeld()) << i;
    }
    EXPECT_EQ(messages.str(), "");
}

StopLimits StopLoss(double money) {
    StopLimits limits;
    limits.stopLoss = money;
    return limits;
}

INSTANTIATE_TEST_SUITE_P(Tables, SimulatedTable,
                         ::testing::Values(TableCase{"WholeChips", 0.0f, 1.0f, {}},
                                           TableCase{"SevenDigitScore", 1234.5678f, 0.37f, {}},
                                           TableCase{"LargeNegativeScore", -98765.43f, 2.5f, {}},
                                           TableCase{"TenthsToAStopLoss", 0.0f, 0.1f, StopLoss(20.0)}),
                         [](const ::testing::TestParamInfo<TableCase>& info) { return info.param.name; });

// A replay on a table without fields plays spins and commands; the lines that
// need the fields stop it with a message instead of reaching for them.
TEST(SimulatedTable, ReplaysWhatNeedsNoFields) {
    const struct {
        const char* script;
        bool ok;
        const char* error;
    } cases[] = {
        {"1\n2\nundo\nversion 2\n3\n", true, ""},
        {"1\nchip 2\n3\n", false, "line 2: a table without fields\n"},
        {"dump\n", false, "line 1: a table without fields\n"},
    };
    for (const auto& c : cases) {
        ReadySession ready(std::make_unique<Tracker>(std::make_unique<CrtRandom>(1)),
                           MakeTableSetup(BettingModel(), {}));
        std::ostringstream out;
        std::ostringstream err;
        Replay replay(ready.session(), out, err);
        std::istringstream in(c.script);
        EXPECT_EQ(replay.RunScript(in, ""), c.ok) << c.script;
        EXPECT_EQ(err.str(), c.error) << c.script;
        EXPECT_EQ(out.str(), "") << c.script;
    }
}

// Red/black and the dozens with random thresholds, and `waiting` on with a
// long threshold.
SettingsModel WaitingModel(int waiting, const char* progression) {
    SettingsModel model = BettingModel();
    model.categories[3].randomThreshold = 1;
    model.categories[3].threshold2 = 6;
    model.categories[waiting].enabled = 1;
    model.categories[waiting].threshold1 = 30;
    model.categories[waiting].progressionText = progression;
    return model;
}

void ExpectSameSession(const SessionResult& a, const SessionResult& b) {
    EXPECT_EQ(a.finalScore, b.finalScore) << a.session;
    EXPECT_EQ(a.lowestScore, b.lowestScore) << a.session;
    EXPECT_EQ(a.maxDrawdown, b.maxDrawdown) << a.session;
    EXPECT_EQ(a.staked, b.staked) << a.session;
    EXPECT_EQ(a.halfBackStaked, b.halfBackStaked) << a.session;
    EXPECT_EQ(a.ruined, b.ruined) << a.session;
    EXPECT_EQ(a.stopRule, b.stopRule) << a.session;
    EXPECT_EQ(a.stopSpin, b.stopSpin) << a.session;
}

// A risk table dealt again for each session plays it as a new table would,
// after sessions that stopped at a limit, were ruined or ran out, with
// thresholds drawn at random and categories on that wait long without a bet.
TEST(SimulatedTable, ADealtAgainTablePlaysEachSessionAsANewOne) {
    const SettingsModel model = WaitingModel(9, "1,1,2,Q");
    StopLimits limits;
    limits.stopLoss = 400.0;
    limits.takeProfit = 120.0;
    TableSetup setup = MakeTableSetup(model, limits, true);
    RiskTable table(setup);
    int stopped = 0;
    int ruined = 0;
    for (std::uint64_t s = 0; s < 60; ++s) {
        const std::optional<double> bankroll = s % 4 == 0 ? std::optional<double>(40.0) : std::nullopt;
        const SessionResult fresh = RunRiskSession(setup, s, 100 + s, 250, bankroll);
        ExpectSameSession(table.Play(s, 100 + s, 250, bankroll), fresh);
        stopped += fresh.stopRule != StopRule::None ? 1 : 0;
        ruined += fresh.ruined ? 1 : 0;
    }
    // The sessions before each one ended every way.
    EXPECT_GT(stopped, 0);
    EXPECT_GT(ruined, 0);
    EXPECT_LT(stopped + ruined, 60);
}

// The limits dialog's risk card sets its table up from the settings it holds;
// the tool reads them from the folder's file. Both play the same sessions.
TEST(SimulatedTable, SettingsAndTheirFilePlayTheSameSessions) {
    const SettingsModel model = WaitingModel(8, "1,2,3,Q");
    RiskConfiguration file;
    file.files[std::string(kCurrentConfigurationName)] = ConfigurationBytes(model);
    const TableSetup held = MakeTableSetup(model, {});
    const TableSetup read = RiskTableSetup(file);
    for (std::uint64_t s = 0; s < 30; ++s) {
        ExpectSameSession(RunRiskSession(held, s, 1 + s, 300, std::nullopt),
                          RunRiskSession(read, s, 1 + s, 300, std::nullopt));
    }
}

}  // namespace
}  // namespace vellantorium
