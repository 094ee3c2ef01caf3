// The settlement of checked categories (one pass over the hot words, money in
// whole chips, eight items at a time where the processor can) against the
// general one that settles item by item, and of categories of a few items (one
// loop over them) and of runs of categories that only count (one sweep) against
// the same: the same commands must give the same bits of the score, the same
// items and the same reports.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "random.h"
#include "random_rules.h"
#include "settle_pass.h"
#include "tracker.h"
#include "tracker_edit.h"
#include "wide_pass.h"

namespace vellantorium {
namespace {

using testing::Draw;
using testing::RandomSettings;

void ExpectSame(const Tracker& general, const Tracker& checked, const std::string& where) {
    ASSERT_EQ(std::bit_cast<std::uint32_t>(general.score), std::bit_cast<std::uint32_t>(checked.score))
        << where << ": score " << general.score << " against " << checked.score;
    ASSERT_EQ(general.spinCount, checked.spinCount) << where;
    for (int k = 0; k < kCategoryCount; ++k) {
        const std::span<const BetItem> a = general.Items(k);
        const std::span<const BetItem> b = checked.Items(k);
        for (std::size_t j = 0; j < a.size(); ++j) {
            ASSERT_EQ(std::memcmp(&a[j], &b[j], sizeof(BetItem)), 0)
                << where << ": category " << k << " item " << j << " counter " << a[j].absenceCount << "/"
                << b[j].absenceCount << " step " << a[j].step << "/" << b[j].step << " lock " << a[j].lockedUntilHit
                << "/" << b[j].lockedUntilHit << " threshold " << a[j].threshold << "/" << b[j].threshold;
        }
        const CategorySpinReport& x = general.LastSpin().categories[k];
        const CategorySpinReport& y = checked.LastSpin().categories[k];
        ASSERT_EQ(x.stakes, y.stakes) << where << ": category " << k;
        ASSERT_EQ(x.stakeChips, y.stakeChips) << where << ": category " << k;
        ASSERT_EQ(x.wins, y.wins) << where << ": category " << k;
        ASSERT_EQ(x.wonChips, y.wonChips) << where << ": category " << k;
        ASSERT_EQ(x.longestSeries, y.longestSeries) << where << ": category " << k;
    }
}

struct PathCase {
    const char* name;
    bool wide;
};

class SettlementPaths : public ::testing::TestWithParam<PathCase> {};

// Random commands on two trackers, one settling item by item, one checked;
// the scores run through whole and fractional chip values, -0, the edge of
// float's exact whole numbers and far past it.
TEST_P(SettlementPaths, GiveTheSameBitsAsTheGeneralSettlement) {
    if (GetParam().wide) REQUIRE_WIDE_PASS();
    static constexpr float kChips[] = {1.0f, 0.1f, 0.5f, 0.25f, 3.0f, 2.0f, 0.125f, -1.0f, 0.0f};
    for (unsigned seed = 1; seed <= 8; ++seed) {
        Draw d(seed);
        // On the heap: two trackers are more than a small stack holds.
        const auto generalTracker = std::make_unique<Tracker>(std::make_unique<CrtRandom>(seed));
        const auto checkedTracker = std::make_unique<Tracker>(std::make_unique<CrtRandom>(seed));
        Tracker& general = *generalTracker;
        Tracker& checked = *checkedTracker;
        Edit(general).UseSettlement(false, false);
        Edit(checked).UseSettlement(true, GetParam().wide);
        const bool heavy = seed % 3 == 0;
        const auto apply = [&] {
            const std::unique_ptr<TrackerSettings> settings = RandomSettings(d, heavy);
            general.ApplySettings(*settings);
            checked.ApplySettings(*settings);
        };
        apply();
        if (heavy) {
            general.SetAlwaysMaxBets(false);
            checked.SetAlwaysMaxBets(false);
        }
        for (int i = 0; i < 2500; ++i) {
            const int op = d.Int(0, 999);
            std::string what = "spin";
            if (op < 900) {
                const int number = d.Chance(0.002) ? d.Int(-3, 40) : d.Int(0, kNumberCount - 1);
                general.EnterNumber(number);
                checked.EnterNumber(number);
            } else if (op < 930) {
                what = "undo";
                general.Undo();
                checked.Undo();
            } else if (op < 933) {
                what = "reset";
                general.Reset();
                checked.Reset();
            } else if (op < 945) {
                what = "monitor mode";
                const bool on = general.monitorMode == 0;
                general.SetMonitorMode(on);
                checked.SetMonitorMode(on);
                if (on) {
                    general.EnterMonitorMode();
                    checked.EnterMonitorMode();
                } else {
                    general.LeaveMonitorMode();
                    checked.LeaveMonitorMode();
                }
            } else if (op < 960) {
                what = "flags";
                const bool repeat = d.Chance(0.5), async = d.Chance(0.3), always = d.Chance(0.5);
                general.SetRepeatLast(repeat);
                checked.SetRepeatLast(repeat);
                general.SetAsyncReset(async);
                checked.SetAsyncReset(async);
                general.SetAlwaysMaxBets(always);
                checked.SetAlwaysMaxBets(always);
            } else if (op < 972) {
                what = "chip value";
                const float chip = kChips[d.Int(0, static_cast<int>(std::size(kChips)) - 1)];
                general.SetChipValue(chip);
                checked.SetChipValue(chip);
            } else if (op < 990) {
                what = "score";
                float score = 0.0f;
                switch (d.Int(0, 6)) {
                    case 0:
                        score = -0.0f;
                        break;
                    case 1:
                        score = static_cast<float>(d.Int(-20000000, 20000000));
                        break;
                    case 2:
                        score = 16777216.0f - static_cast<float>(d.Int(0, 3000));
                        break;
                    case 3:
                        score = -16777216.0f + static_cast<float>(d.Int(0, 3000));
                        break;
                    case 4:
                        score = static_cast<float>(d.Int(-100000, 100000)) * 0.1f;
                        break;
                    case 5:
                        score = 0.0f;
                        break;
                    default:
                        score = d.Chance(0.5) ? 1e30f : -1e30f;
                        break;
                }
                general.SetScore(score);
                checked.SetScore(score);
            } else {
                what = "settings";
                apply();
            }
            ExpectSame(general, checked,
                       "seed " + std::to_string(seed) + " command " + std::to_string(i) + " (" + what + ")");
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, SettlementPaths,
                         ::testing::Values(PathCase{"FourWide", false}, PathCase{"EightWide", true}),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

struct SeriesCase {
    const char* name;
    bool checked;
    bool wide;
};

class LongSeries : public ::testing::TestWithParam<SeriesCase> {};

// A bet that stands for ever ("Повторять последний элемент", never hit) has
// its series stop at the largest int32 on every settlement, not wrap.
TEST_P(LongSeries, StopsAtTheLargestInt) {
    if (GetParam().wide) REQUIRE_WIDE_PASS();
    const auto tracker = std::make_unique<Tracker>(std::make_unique<CrtRandom>(1));
    Edit(*tracker).UseSettlement(GetParam().checked, GetParam().wide);
    TrackerSettings settings;
    CategoryRules& numbers = settings.categories[9];
    numbers.enabled = 1;
    numbers.itemCount = kCatalogue[9].itemCapacity;
    numbers.maxBets = numbers.itemCount;
    numbers.progression.length = 1;
    numbers.progression.steps[0] = 1;
    numbers.progression.steps[1] = -1;
    tracker->ApplySettings(settings);
    tracker->SetRepeatLast(true);
    tracker->SetAlwaysMaxBets(false);
    tracker->EnterNumber(5);  // every other number's bet starts
    ASSERT_EQ(tracker->LastSpin().categories[9].longestSeries, 1);
    Edit(*tracker).SetSeries(9, 7, INT32_MAX - 1);
    for (int spin = 0; spin < 2; ++spin) {
        tracker->EnterNumber(5);
        EXPECT_EQ(tracker->LastSpin().categories[9].longestSeries, INT32_MAX) << "spin " << spin;
    }
}

INSTANTIATE_TEST_SUITE_P(Settlements, LongSeries,
                         ::testing::Values(SeriesCase{"General", false, false}, SeriesCase{"Checked", true, false},
                                           SeriesCase{"EightWide", true, true}),
                         [](const ::testing::TestParamInfo<SeriesCase>& info) { return info.param.name; });

// States where adding a spin's amounts at once, category by category, would
// not give the bits of adding them one by one: the few items' settlement must
// take the step-by-step order there, or give the same bits another way.
struct FewItemsCase {
    const char* name;
    float score;
    float chipValue;
    int number;
    // Per category 0 to 4: the stakes of every item's progression, whether
    // the item the number hits runs (at its first stake), and whether the item
    // after it (not hit) runs too.
    std::array<std::array<std::int16_t, 2>, 5> stakes;
    std::array<bool, 5> hitRuns;
    std::array<bool, 5> nextRuns;
};

class FewItemsMoney : public ::testing::TestWithParam<FewItemsCase> {};

TEST_P(FewItemsMoney, GiveTheBitsOfTheStepByStepOrder) {
    const FewItemsCase& c = GetParam();
    const auto set = [&](Tracker& t) {
        TrackerEdit edit(t);
        for (int k = 0; k < kCategoryCount; ++k) {
            BetCategory& category = edit.categories[k];
            category.enabled = k < 5 && c.stakes[k][0] > 0 ? 1 : 0;
            category.takeOffAll = 0;
            category.itemCount = kCatalogue[k].itemCapacity;
            category.maxBets = category.itemCount;
            if (k >= 5 || category.enabled == 0) continue;
            const std::span<const std::int32_t> row = std::as_const(t).MembershipRow(k, c.number);
            const int hitItem = row[0] > 0 ? row[1] : -1;
            const std::span<BetItem> items = edit.Items(k);
            for (int j = 0; j < static_cast<int>(items.size()); ++j) {
                BetItem& item = items[static_cast<std::size_t>(j)];
                item.progression.length = 2;
                item.progression.tokenCount = 3;
                item.progression.steps[0] = c.stakes[k][0];
                item.progression.steps[1] = c.stakes[k][1];
                item.progression.steps[2] = -1;
                // No candidates: the idle items wait far below their threshold.
                item.absenceCount = 0;
                item.threshold = 100;
                item.lockedUntilHit = 0;
                const bool next = hitItem >= 0 && j == (hitItem + 1) % static_cast<int>(items.size());
                const bool runs = (j == hitItem && c.hitRuns[k]) || (next && c.nextRuns[k]);
                item.step = runs ? 0 : -1;
            }
        }
        edit.score = c.score;
        edit.chipValue = c.chipValue;
        edit.alwaysMaxBets = 0;
    };
    const auto general = std::make_unique<Tracker>(std::make_unique<CrtRandom>(1));
    const auto checked = std::make_unique<Tracker>(std::make_unique<CrtRandom>(1));
    Edit(*general).UseSettlement(false, false);
    set(*general);
    set(*checked);
    general->EnterNumber(c.number);
    checked->EnterNumber(c.number);
    ExpectSame(*general, *checked, c.name);
}

// Number 1 hits one item of each of the five categories.
INSTANTIATE_TEST_SUITE_P(Edges, FewItemsMoney,
                         ::testing::Values(
                             // A win and a next stake of the same money with a negative chip value: -0 plus -0 is -0,
                             // one step after another ends at +0.
                             FewItemsCase{"NothingAfterAmountsIsPlusZero",
                                          -0.0f,
                                          -1.0f,
                                          1,
                                          {{{1, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
                                          {true, false, false, false, false},
                                          {true, false, false, false, false}},
                             // Each category alone fits what is left of the exact range at the start of the spin, all
                             // five do not: past the first the wins cross 2^24, where odd sums round.
                             FewItemsCase{"TheExactRangeIsSharedByTheSpin",
                                          16777203.0f,
                                          1.0f,
                                          1,
                                          {{{2, 2}, {2, 2}, {2, 2}, {1, 1}, {1, 1}}},
                                          {true, true, true, true, true},
                                          {false, false, false, true, true}},
                             // The same amounts well within the range, where one addition per category is exact.
                             FewItemsCase{"WithinTheExactRange",
                                          1000.0f,
                                          1.0f,
                                          1,
                                          {{{2, 2}, {2, 2}, {2, 2}, {1, 1}, {1, 1}}},
                                          {true, true, true, true, true},
                                          {false, false, false, true, true}},
                             // Past the range from the start: step by step throughout.
                             FewItemsCase{"PastTheExactRange",
                                          16777215.0f,
                                          1.0f,
                                          1,
                                          {{{2, 2}, {2, 2}, {2, 2}, {1, 1}, {1, 1}}},
                                          {true, true, true, true, true},
                                          {false, false, false, true, true}}),
                         [](const ::testing::TestParamInfo<FewItemsCase>& info) {
                             return std::string(info.param.name);
                         });

// How many chips of amounts a spin may book at once and keep the bits of
// booking them one by one: float32 holds every multiple of the finest grain of
// the score and the chip value up to 2^24 grains.
TEST(ExactChipBudget, CountsTheGrainsLeftBelowTwoToThe24) {
    struct Case {
        float score;
        float chip;
        std::int64_t budget;
    };
    for (const Case& c : {Case{0.0f, 1.0f, 16777215}, Case{-0.0f, 1.0f, 16777215}, Case{-5.0f, 1.0f, 16777210},
                          Case{16777215.0f, 1.0f, 0}, Case{-16777215.0f, 1.0f, 0}, Case{16777216.0f, 1.0f, -1},
                          Case{0.5f, 1.0f, 8388607}, Case{3.0f, 2.0f, 8388606}, Case{0.0f, 2.0f, 16777215},
                          Case{4.0f, 0.25f, 16777199}, Case{1.0f, 0.0f, -1}}) {
        EXPECT_EQ(ExactChipBudget(c.score, c.chip), c.budget) << c.score << " " << c.chip;
    }
}

}  // namespace
}  // namespace vellantorium
