#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "answering_question.h"
#include "memory_config_files.h"
#include "random.h"
#include "stop_rules.h"
#include "table_session.h"
#include "tracker_edit.h"

// Limits are written with designated initializers: the ones left out are off.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vellantorium {
namespace {

using testing::AnsweringQuestion;
using testing::MemoryConfigFiles;

struct Spin {
    float score;
    std::int64_t stakeChips;
    std::int64_t ms;
};

struct StopCase {
    const char* name;
    StopLimits limits;
    double chipValue;
    std::vector<Spin> spins;
    StopRule rule;
    std::int64_t spin;  // 0: none reached
};

SpinReport Staking(std::int64_t chips) {
    SpinReport report;
    report.categories[0].stakeChips = chips;
    return report;
}

// Scores and stakes of a few spins; the limit is crossed only at the
// expected spin, so a check that fires a spin early or late shows.
const std::vector<StopCase> kCases{
    {"OffByDefault", {}, 1.0, {{-1e6f, 1000000, 0}, {1e6f, 5, 600000000}}, StopRule::None, 0},
    {"StopLossAtItsSpin",
     {.stopLoss = 10.0},
     1.0,
     {{-5, 1, 0}, {-9.99f, 1, 1}, {-10, 1, 2}, {-20, 1, 3}},
     StopRule::StopLoss,
     3},
    {"StopLossNotAboveIt", {.stopLoss = 10.0}, 1.0, {{-9.5f, 1, 0}, {0, 1, 1}}, StopRule::None, 0},
    {"TakeProfitAtItsSpin",
     {.takeProfit = 3.5},
     1.0,
     {{1, 1, 0}, {3.49f, 1, 1}, {3.5f, 1, 2}},
     StopRule::TakeProfit,
     3},
    {"MaxStakeAboveItInMoney", {.maxStake = 5.0}, 0.5, {{0, 10, 0}, {0, 11, 1}}, StopRule::MaxStake, 2},
    {"MaxSpinsAtTheCount", {.maxSpins = 3}, 1.0, {{0, 1, 0}, {0, 1, 1}, {0, 1, 2}, {0, 1, 3}}, StopRule::MaxSpins, 3},
    {"MinutesFromTheFirstSpin",
     {.minutes = 2.0},
     1.0,
     {{0, 1, 50000}, {0, 1, 169999}, {0, 1, 170000}},
     StopRule::Minutes,
     3},
    {"FirstRuleInOrderWhenSeveral",
     {.stopLoss = 1.0, .maxStake = 1.0, .maxSpins = 1},
     1.0,
     {{-2, 5, 0}},
     StopRule::StopLoss,
     1},
    {"OnlyTheFirstLimitReached",
     {.stopLoss = 1.0, .takeProfit = 1.0},
     1.0,
     {{-2, 1, 0}, {5, 1, 1}},
     StopRule::StopLoss,
     1},
};

class StopRuleCases : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopRuleCases, ReachesItsLimitAtItsSpinOnce) {
    const StopCase& c = GetParam();
    StopRules rules(c.limits);
    int told = 0;
    for (const Spin& s : c.spins) {
        const StopRule now = rules.AfterSpin(s.score, Staking(s.stakeChips), c.chipValue, s.ms);
        if (now != StopRule::None) {
            ++told;
            EXPECT_EQ(now, c.rule);
            EXPECT_EQ(rules.Spins(), c.spin);
        }
    }
    EXPECT_EQ(told, c.rule == StopRule::None ? 0 : 1);
    EXPECT_EQ(rules.Reached(), c.rule);
    EXPECT_EQ(rules.ReachedSpin(), c.spin);
    // Spins after the limit are still counted.
    EXPECT_EQ(rules.Spins(), static_cast<std::int64_t>(c.spins.size()));
}

INSTANTIATE_TEST_SUITE_P(Limits, StopRuleCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StopRules, ResetStartsTheCountTheMinutesAndTheLimitsOver) {
    StopRules rules({.maxSpins = 2, .minutes = 1.0});
    EXPECT_EQ(rules.AfterSpin(0, {}, 1.0, 1000), StopRule::None);
    EXPECT_EQ(rules.AfterSpin(0, {}, 1.0, 2000), StopRule::MaxSpins);
    rules.Reset();
    EXPECT_EQ(rules.Reached(), StopRule::None);
    EXPECT_EQ(rules.Spins(), 0);
    // The minutes now run from this spin, not from the first of the run.
    EXPECT_EQ(rules.AfterSpin(0, {}, 1.0, 100000), StopRule::None);
    EXPECT_EQ(rules.AfterSpin(0, {}, 1.0, 160000), StopRule::MaxSpins);
    rules.Reset();
    rules.SetLimits({.minutes = 1.0});
    EXPECT_EQ(rules.AfterSpin(0, {}, 1.0, 100000), StopRule::None);
    EXPECT_EQ(rules.AfterSpin(0, {}, 1.0, 160000), StopRule::Minutes);
}

TEST(StopRules, NamesReadBack) {
    for (const StopRule rule :
         {StopRule::StopLoss, StopRule::TakeProfit, StopRule::MaxStake, StopRule::MaxSpins, StopRule::Minutes}) {
        EXPECT_EQ(StopRuleFromName(StopRuleName(rule)), rule);
    }
    EXPECT_EQ(StopRuleFromName("ruin"), StopRule::None);
    EXPECT_EQ(StopRuleName(StopRule::None), "");
}

class NoFields final : public FieldPort {
public:
    std::string score = "0";
    std::string Text(Field field) const override {
        return field == Field::Score ? score : field == Field::Chip ? "1" : "";
    }
    void SetText(Field field, std::string_view text) override {
        if (field == Field::Score) score = std::string(text);
    }
    void ReportNotANumber(Field) override {}
};

// The session watches the spins the tracker counts: a dropped click is no
// spin, "Сброс" starts over, and the engine's own report gives the stake.
TEST(TableSessionStops, WatchesCountedSpinsAndResetsWithTheSession) {
    NoFields fields;
    MemoryConfigFiles files;
    AnsweringQuestion question;
    TableSession session(std::make_unique<Tracker>(std::make_unique<CrtRandom>(1)), fields, files, question);
    session.LoadSettings();
    session.WriteFields();
    std::int64_t now = 0;
    session.SetMilliseconds([&now] { return now; });
    session.stops().SetLimits({.maxSpins = 3});
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(session.ClickNumber(7));
        EXPECT_EQ(session.NewStop(), StopRule::None);
    }
    fields.score = "x";  // not a number: the click is dropped
    EXPECT_FALSE(session.ClickNumber(7));
    EXPECT_EQ(session.stops().Spins(), 2);
    fields.score = "0";
    ASSERT_TRUE(session.ClickNumber(7));
    EXPECT_EQ(session.NewStop(), StopRule::MaxSpins);
    ASSERT_TRUE(session.ClickNumber(7));
    EXPECT_EQ(session.NewStop(), StopRule::None);
    EXPECT_EQ(session.stops().Reached(), StopRule::MaxSpins);
    ASSERT_TRUE(session.ResetCommand());
    EXPECT_EQ(session.stops().Reached(), StopRule::None);
    EXPECT_EQ(session.stops().Spins(), 0);
}

// Two sessions on the same spins, one with a stop-loss: after its stop the
// limited one bets no more until resumed, while its counters keep up with
// the free one's.
struct HoldPair {
    NoFields freeFields;
    NoFields heldFields;
    MemoryConfigFiles files;
    AnsweringQuestion question;
    TableSession free{std::make_unique<Tracker>(std::make_unique<CrtRandom>(1)), freeFields, files, question};
    TableSession held{std::make_unique<Tracker>(std::make_unique<CrtRandom>(1)), heldFields, files, question};

    HoldPair() {
        for (TableSession* s : {&free, &held}) {
            s->LoadSettings();
            s->WriteFields();
        }
    }
    void Spin(int number) {
        ASSERT_TRUE(free.ClickNumber(number));
        ASSERT_TRUE(held.ClickNumber(number));
    }
    std::vector<std::int32_t> Counters(TableSession& s) {
        std::vector<std::int32_t> counters;
        for (int k = 0; k < kCategoryCount; ++k) {
            for (const BetItem& item : Edit(s.tracker()).Items(k)) counters.push_back(item.absenceCount);
        }
        return counters;
    }
};

TEST(TableSessionStops, AStopHoldsTheBetsUntilThePlayerResumes) {
    HoldPair p;
    p.held.stops().SetLimits({.stopLoss = 5.0});
    // Black numbers in a row: the default colour bet loses and doubles.
    int spins = 0;
    while (p.held.NewStop() == StopRule::None) {
        p.Spin(6);
        ASSERT_LT(++spins, 20);
    }
    ASSERT_EQ(p.held.NewStop(), StopRule::StopLoss);
    const Tracker& free = p.free.tracker();
    const Tracker& held = p.held.tracker();
    // The stakes just advised are not played: they go back, and the spin's
    // report stakes nothing.
    const double advised = static_cast<double>(SpinStakeChips(free.LastSpin())) * free.chipValue;
    ASSERT_GT(advised, 0.0);
    EXPECT_FLOAT_EQ(held.score, static_cast<float>(free.score + advised));
    EXPECT_GT(held.score, -5.0f);  // the money lost stays within the limit
    EXPECT_EQ(SpinStakeChips(held.LastSpin()), 0);
    EXPECT_TRUE(p.held.BetsHeld());
    EXPECT_EQ(held.showBets, 0);

    // Later spins stake and charge nothing and keep the bets hidden; the
    // counters count as in the free session.
    const float stopped = held.score;
    for (const int number : {6, 6, 1, 0, 6, 13}) {
        p.Spin(number);
        EXPECT_EQ(held.score, stopped);
        EXPECT_EQ(SpinStakeChips(held.LastSpin()), 0);
        EXPECT_EQ(held.showBets, 0);
        EXPECT_EQ(p.Counters(p.held), p.Counters(p.free));
    }
    EXPECT_EQ(held.spinCount, free.spinCount);
    // "Откат" of a held spin brings back no stakes; "Монитор" waits for resuming.
    p.held.UndoCommand();
    EXPECT_EQ(held.score, stopped);
    EXPECT_TRUE(p.held.BetsHeld());
    p.held.ToggleMonitor();
    EXPECT_NE(held.monitorMode, 0);
    p.held.ToggleMonitor();

    // Resuming bets again, and the limits count from here.
    ASSERT_TRUE(p.held.Run(Command::Resume));
    EXPECT_FALSE(p.held.BetsHeld());
    EXPECT_EQ(held.monitorMode, 0);
    EXPECT_EQ(held.showBets, 1);
    EXPECT_EQ(p.held.stops().Spins(), 0);
    EXPECT_FALSE(p.held.ResumeCommand());  // nothing held now
    float lowest = held.score;
    spins = 0;
    do {
        ASSERT_TRUE(p.held.ClickNumber(6));
        ASSERT_LT(++spins, 20);
        if (p.held.NewStop() == StopRule::None) lowest = std::min(lowest, held.score);
    } while (p.held.NewStop() == StopRule::None);
    EXPECT_GT(spins, 1);
    EXPECT_GT(lowest, stopped - 5.0f);
    EXPECT_GT(held.score, stopped - 5.0f);
    EXPECT_TRUE(p.held.BetsHeld());

    // "Сброс" is a new session: it bets again.
    ASSERT_TRUE(p.held.ResetCommand());
    EXPECT_FALSE(p.held.BetsHeld());
    EXPECT_EQ(held.monitorMode, 0);
}

// The player's own monitor mode outlasts a hold.
TEST(TableSessionStops, ResumingKeepsThePlayersMonitorMode) {
    HoldPair p;
    p.held.stops().SetLimits({.maxSpins = 1});
    p.held.ToggleMonitor();
    p.Spin(6);
    ASSERT_TRUE(p.held.BetsHeld());
    ASSERT_TRUE(p.held.ResumeCommand());
    EXPECT_NE(p.held.tracker().monitorMode, 0);
}

}  // namespace
}  // namespace vellantorium
