/*
 * Makes random but repeatable rules for the tests that compare two settlements. Draw wraps one
 * seeded generator, and RandomSettings takes its choices from it in a fixed order, so a seed names
 * a whole run of settings. Adding, dropping or moving a draw changes what follows it for the same
 * seed.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <random>

#include "tracker_settings.h"

namespace vellantorium::testing {

class Draw {
    std::mt19937_64 g_;

public:
    explicit Draw(unsigned seed) : g_(seed) {}
    // Both bounds can come up, so the callers pass size - 1 for an index.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(g_) < p; }
};

// Every category on with eight doubling stakes and 100 groups of six numbers
// (`heavy`), or random rules: damaged progressions, random thresholds, groups
// of no number, bets fewer than the candidates. `patient`: thresholds of 1 to
// 70, so categories stay long without a bet.
inline std::unique_ptr<TrackerSettings> RandomSettings(Draw& d, bool heavy, bool patient = false) {
    auto s = std::make_unique<TrackerSettings>();
    const auto progression = [&](Progression& p) {
        const int length = d.Chance(0.03) ? 0 : d.Chance(0.1) ? d.Int(1, kMaxProgressionSteps) : d.Int(1, 10);
        // tokenCount also counts the closing -1, hence one more than the stakes.
        p.length = length;
        p.tokenCount = length + 1;
        for (int i = 0; i < length; ++i) {
            p.steps[i] = static_cast<std::int16_t>(heavy ? 1 << (i % 8) : d.Int(1, d.Chance(0.5) ? 9 : 3000));
            // A stake of -2 to 0 inside the length is the damage the settlements must agree on.
            if (!heavy && d.Chance(0.01)) p.steps[i] = static_cast<std::int16_t>(d.Int(-2, 0));
        }
        // A progression of the full length has no room for the closing -1 and goes without it.
        if (length < kMaxProgressionSteps) p.steps[length] = -1;
    };
    for (int k = 0; k < kCategoryCount; ++k) {
        CategoryRules& c = s->categories[k];
        const int capacity = kCatalogue[k].itemCapacity;
        c.enabled = heavy || d.Chance(0.8) ? 1 : 0;
        c.takeOffAll = heavy || d.Chance(0.5) ? 1 : 0;
        c.resetOnZero = d.Chance(0.7) ? 1 : 0;
        c.itemCount = heavy || d.Chance(0.6) ? capacity : d.Int(0, capacity);
        // Up to two places more than there are items, or none at all.
        c.maxBets = heavy ? c.itemCount : d.Int(0, c.itemCount + 2);
        c.randomThreshold = !heavy && d.Chance(0.3) ? 1 : 0;
        c.threshold1 = heavy ? 1 : patient ? d.Int(1, 40) : d.Int(0, 4);
        // Never below threshold1, so a random threshold has a valid range; with patient rules it
        // reaches at most 40 + 30.
        c.threshold2 = c.threshold1 + d.Int(0, patient ? 30 : 6);
        progression(c.progression);
        if (heavy) c.progression.length = 8;
    }
    for (int g = 0; g < kMaxGroups; ++g) {
        GroupRules& group = s->groups[g];
        group.index = g;
        group.threshold1 = patient ? d.Int(1, 70) : d.Int(0, 5);
        group.useGroupProgression = !heavy && d.Chance(0.3) ? 1 : 0;
        group.useGroupThreshold = d.Chance(0.3) ? 1 : 0;
        progression(group.progression);
        const int size = heavy ? 6 : d.Int(0, 8);
        for (int j = 0; j < size; ++j) {
            // Steps of 5 spread a group over the table: group 1 gets 7, 12, 17, 22, 27 and 32.
            const int n = heavy ? (g * 7 + j * 5) % kNumberCount : d.Int(0, kNumberCount - 1);
            std::int32_t* row = &s->groupTable[static_cast<std::size_t>(n * kGroupRowWidth)];
            // row[0] is the count, and the old count gives the place: with 2 groups listed, g goes
            // to row[3] and the count becomes 3. The check keeps a full row from being overrun.
            if (row[0] < kMaxGroups) row[1 + row[0]++] = g;
            // A damaged table may list a group twice in a row.
            if (heavy && g % 9 == 0 && j == 0 && row[0] < kMaxGroups) row[1 + row[0]++] = g;
        }
    }
    return s;
}

}  // namespace vellantorium::testing
