// Every route of the tracker's settlement against the plain reference of a
// spin: random rules, commands, scores and chip values; after each command the
// same bits of the score, the same items, draws and reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "random_rules.h"
#include "reference/reference_tracker.h"
#include "tracker.h"
#include "tracker_edit.h"
#include "tracker_settings.h"
#include "wide_pass.h"

namespace vellantorium {
namespace {

using reference::CountedRandom;
using reference::Difference;
using reference::ReferenceTracker;
using testing::Draw;
using testing::RandomSettings;

// One way of settling: checked and wide go to UseSettlement, the other two choose the undo and the
// kind of rules.
struct Route {
    const char* name;
    bool checked;
    bool wide;
    bool keepUndo = true;
    bool patient = false;  // long thresholds: categories on stay quiet for many spins
};

class AgainstReference : public ::testing::TestWithParam<Route> {};

TEST_P(AgainstReference, EveryCommandGivesTheReferenceState) {
    if (GetParam().wide) REQUIRE_WIDE_PASS();
    // 0.1 has no exact binary value while 0.5, 0.25 and 0.125 do, so both rounded and exact sums
    // occur; a negative and a zero chip are in the list too.
    static constexpr float kChips[] = {1.0f, 0.1f, 0.5f, 0.25f, 3.0f, 2.0f, 0.125f, -1.0f, 0.0f};
    for (unsigned seed = 1; seed <= 6; ++seed) {
        // Multiplied so that the rules and commands do not run on the same seed as the tracker's
        // own random numbers.
        Draw d(seed * 7919u);
        std::int64_t draws = 0;
        // Tracker and model start from the same seed, and draws counts what the tracker takes, so
        // a draw too many or too few shows up even if the thresholds happen to agree.
        const auto tracker = std::make_unique<Tracker>(std::make_unique<CountedRandom>(seed, &draws));
        Edit(*tracker).UseSettlement(GetParam().checked, GetParam().wide);
        ReferenceTracker model(seed);
        if (!GetParam().keepUndo) {
            tracker->KeepNoUndo();
            model.keepsUndo = false;
        }
        // Every third seed bets on every item of every category (the heaviest
        // spin); the others draw damaged and sparse rules.
        const bool heavy = seed % 3 == 0;
        // The tracker goes first: the model copies the rules from it, along with the number of
        // draws made so far. Copied before ApplySettings, they would be the old rules.
        const auto settle = [&] {
            tracker->ApplySettings(*RandomSettings(d, heavy, GetParam().patient));
            model.CopyRules(*tracker, draws);
        };
        settle();
        if (heavy) {
            tracker->SetAlwaysMaxBets(false);
            model.alwaysMaxBets = false;
        }
        for (int i = 0; i < 2000; ++i) {
            // Out of 1000, 900 are spins, 30 undos, 3 resets, 12 monitor mode, 15 flags, 6 la
            // partage, 6 chip value, 18 score and 10 settings. Spins dominate so that series and
            // counters have time to grow between the changes.
            const int op = d.Int(0, 999);
            std::string what = "spin";
            bool spin = false;
            if (op < 900) {
                // Now and then a number may lie off the wheel, from -3 to 40; the tracker and the
                // model must treat it alike.
                const int number = d.Chance(0.002) ? d.Int(-3, 40) : d.Int(0, kNumberCount - 1);
                tracker->EnterNumber(number);
                model.EnterNumber(number);
                spin = true;
            } else if (op < 930) {
                what = "undo";
                tracker->Undo();
                model.Undo();
            } else if (op < 933) {
                what = "reset";
                tracker->Reset();
                model.Reset();
            } else if (op < 945) {
                what = "monitor mode";
                // Each such command switches to the other mode, so entering and leaving take
                // turns.
                const bool on = tracker->monitorMode == 0;
                tracker->SetMonitorMode(on);
                if (on) {
                    tracker->EnterMonitorMode();
                } else {
                    tracker->LeaveMonitorMode();
                }
                // The model does not play the switch itself but takes over the state the tracker
                // has after it; what is compared is how the spins go on from there.
                model.CopyRules(*tracker, draws);
            } else if (op < 960) {
                what = "flags";
                model.repeatLast = d.Chance(0.5);
                model.asyncReset = d.Chance(0.3);
                model.alwaysMaxBets = d.Chance(0.5);
                tracker->SetRepeatLast(model.repeatLast);
                tracker->SetAsyncReset(model.asyncReset);
                tracker->SetAlwaysMaxBets(model.alwaysMaxBets);
            } else if (op < 966) {
                what = "la partage";
                model.laPartage = d.Chance(0.5);
                tracker->SetLaPartage(model.laPartage);
            } else if (op < 972) {
                what = "chip value";
                model.chipValue = kChips[d.Int(0, static_cast<int>(std::size(kChips)) - 1)];
                tracker->SetChipValue(model.chipValue);
            } else if (op < 990) {
                what = "score";
                switch (d.Int(0, 6)) {
                    case 0:
                        // -0 equals 0 for ==, so a lost sign is found by comparing bits.
                        model.score = -0.0f;
                        break;
                    case 1:
                        // Reaches past 2^24 = 16777216, above which a float no longer holds each
                        // whole number and the order of additions shows in the result.
                        model.score = static_cast<float>(d.Int(-20000000, 20000000));
                        break;
                    case 2:
                        // At most 3000 below 2^24, so that wins can carry the score across the
                        // edge in the middle of a spin; the next case does the same for losses on
                        // the negative side.
                        model.score = 16777216.0f - static_cast<float>(d.Int(0, 3000));
                        break;
                    case 3:
                        model.score = -16777216.0f + static_cast<float>(d.Int(0, 3000));
                        break;
                    case 4:
                        model.score = static_cast<float>(d.Int(-100000, 100000)) * 0.1f;
                        break;
                    case 5:
                        model.score = 0.0f;
                        break;
                    default:
                        // So large that adding a stake changes nothing: neighbouring floats near
                        // 1e30 lie far more than a stake apart.
                        model.score = d.Chance(0.5) ? 1e30f : -1e30f;
                        break;
                }
                tracker->SetScore(model.score);
            } else {
                what = "settings";
                settle();
            }
            const std::string difference = Difference(*tracker, draws, model, spin);
            // Stops at the first difference, as later ones would mostly follow from it. Seed and
            // command number are enough to reach the same place again.
            ASSERT_EQ(difference, "") << "seed " << seed << " command " << i << " (" << what << ")";
        }
    }
}

// The pass keeps for undo the words it reads, up to the last item in use;
// settings that add items before the undo must find the rest as it was.
TEST(AgainstReference, UndoAfterSettingsThatAddItems) {
    REQUIRE_WIDE_PASS();
    std::int64_t draws = 0;
    const auto tracker = std::make_unique<Tracker>(std::make_unique<CountedRandom>(1, &draws));
    ReferenceTracker model(1);
    // The same rules but for the number of splits in use, so the two calls below differ in nothing
    // else.
    const auto rules = [](int items) {
        auto settings = std::make_unique<TrackerSettings>();
        for (int k = 0; k < kCategoryCount; ++k) settings->categories[k].itemCount = kCatalogue[k].itemCapacity;
        CategoryRules& splits = settings->categories[8];
        splits.enabled = 1;
        splits.resetOnZero = 0;
        splits.itemCount = items;
        // A place for each split that can exist, so maxBets never decides which bets start.
        splits.maxBets = kCatalogue[8].itemCapacity;
        splits.threshold1 = splits.threshold2 = 0;  // every item starts at once
        splits.progression.length = 2;
        // The two stakes and the closing -1.
        splits.progression.tokenCount = 3;
        splits.progression.steps[0] = 1;
        splits.progression.steps[1] = 2;
        splits.progression.steps[2] = -1;
        return settings;
    };
    // With 24 splits in use for more places than that, the candidates would be too few and nothing
    // would start.
    tracker->SetAlwaysMaxBets(false);
    model.alwaysMaxBets = false;
    tracker->ApplySettings(*rules(24));
    model.CopyRules(*tracker, draws);
    // 5 lies in splits 2, 3, 25 and 28: the first two are in use among the 24, the others are not
    // yet. The second spin leaves the undo a settled state to go back to.
    for (const int number : {5, 17}) {
        tracker->EnterNumber(number);
        model.EnterNumber(number);
        ASSERT_EQ(Difference(*tracker, draws, model, true), "") << number;
    }
    // The splits from 24 on come into use between the spin and its undo, so the undo meets items
    // that the last spin had no need to read.
    tracker->ApplySettings(*rules(kCatalogue[8].itemCapacity));
    model.CopyRules(*tracker, draws);
    tracker->Undo();
    model.Undo();
    EXPECT_EQ(Difference(*tracker, draws, model, false), "");
}

// A table without undo whose settlement changes between spins: the quiet
// categories and those counted by numbers are written out first.
TEST(AgainstReference, ASettlementChangedBetweenSpins) {
    std::int64_t draws = 0;
    const auto tracker = std::make_unique<Tracker>(std::make_unique<CountedRandom>(5, &draws));
    ReferenceTracker model(5);
    // Said to both before the first spin, so that neither keeps a state to go back to.
    tracker->KeepNoUndo();
    model.keepsUndo = false;
    Draw d(11);
    tracker->ApplySettings(*RandomSettings(d, false, true));
    model.CopyRules(*tracker, draws);
    for (int i = 0; i < 1200; ++i) {
        // Item by item for spins 0 to 299, checked for 300 to 599, then both once more. The wide
        // pass stays off, so this runs on any processor.
        if (i % 300 == 0) Edit(*tracker).UseSettlement(i % 600 != 0, false);
        const int number = d.Int(0, kNumberCount - 1);
        tracker->EnterNumber(number);
        model.EnterNumber(number);
        ASSERT_EQ(Difference(*tracker, draws, model, true), "") << "spin " << i;
    }
}

// The flags after the name are checked, wide, keepUndo and patient. The patient rules are paired
// with tables that keep no undo, where categories can stay quiet over many spins.
INSTANTIATE_TEST_SUITE_P(Routes, AgainstReference,
                         ::testing::Values(Route{"ItemByItem", false, false}, Route{"FourWide", true, false},
                                           Route{"EightWide", true, true},
                                           // A simulated table's: the words a spin found copied at each turn.
                                           Route{"ItemByItemNoUndo", false, false, false},
                                           Route{"FourWideNoUndo", true, false, false},
                                           Route{"EightWideNoUndo", true, true, false},
                                           Route{"FourWideNoUndoPatient", true, false, false, true},
                                           Route{"EightWideNoUndoPatient", true, true, false, true}),
                         [](const ::testing::TestParamInfo<Route>& info) { return info.param.name; });

}  // namespace
}  // namespace vellantorium
