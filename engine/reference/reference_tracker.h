#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bet_types.h"
#include "ports.h"
#include "spin_report.h"

namespace vellantorium {

class Tracker;

namespace reference {

// The tracker's generator behind a counter, so that a reference can draw the
// same numbers after the tracker has drawn on its own (settings, monitor mode).
class CountedRandom final : public RandomSource {
public:
    explicit CountedRandom(std::uint32_t seed, std::int64_t* draws) : state_(seed), draws_(draws) {}
    int Next() override;

private:
    std::uint32_t state_;
    std::int64_t* draws_;
};

// The order of a spin as the rules state it, one item after another, with
// none of the tracker's tables, lanes or shortcuts: the model every fast
// route of the tracker is held against. Slow on purpose; tests and fuzzing only.
class ReferenceTracker {
public:
    explicit ReferenceTracker(std::uint32_t seed) : state_(seed) {}

    // Takes over the tracker's rules, items, tables, score and flags, and
    // brings the generator to `draws` numbers drawn. The undo ring, the recent
    // numbers and the bets' series stay as this model has them: the commands
    // that the tracker runs without the model (settings, monitor mode) leave
    // those alone.
    void CopyRules(const Tracker& tracker, std::int64_t draws);

    const SpinReport& EnterNumber(int number);
    void Undo();
    void Reset();

    struct Snapshot {
        bool made = false;
        float score = 0.0f;
        std::int32_t groupCount = 0;
        // absenceCount, step, lockedUntilHit of every item slot.
        std::array<std::vector<std::array<std::int32_t, 3>>, kCategoryCount> words;
    };

    std::array<BetCategory, kCategoryCount> categories{};
    // Every slot of every category, in use or not.
    std::array<std::vector<BetItem>, kCategoryCount> items;
    // Per category and number, the item indices the row lists (a damaged row may list one twice).
    std::array<std::array<std::vector<int>, kNumberCount>, kCategoryCount> rows;
    // Spins in a row each bet has stood, for the report.
    std::array<std::vector<std::int32_t>, kCategoryCount> series;
    float score = 0.0f;
    float chipValue = 1.0f;
    bool repeatLast = false;
    bool asyncReset = false;
    bool alwaysMaxBets = true;
    bool monitorMode = false;
    bool laPartage = false;
    // Off: a simulated table, whose spins keep nothing to take back.
    bool keepsUndo = true;
    std::int32_t spinCount = 0;
    std::int32_t undoUnavailable = 1;
    // The numbers entered, as far as the ring of six counts them.
    std::vector<int> recent;
    std::int32_t recentCount = 0;
    std::int32_t recentFirst = 0;
    std::array<Snapshot, 6> ring;
    std::int32_t snapshotCount = 0;
    std::int32_t snapshotFirst = 0;
    SpinReport report{};
    std::int64_t draws = 0;

private:
    int InUse(int category) const;
    int GroupSize(int item) const;
    float StakeOf(const BetItem& item) const;
    int Draw();
    void DrawThreshold(BetItem& item);
    void TakeSnapshot();
    void SpinCategory(int category, int number);
    void EvaluateCategory(int category, const std::vector<bool>& hit);

    std::uint32_t state_;
    std::array<int, kMaxGroups> groupSizes_{};
};

// What differs between a tracker and the reference: "" when nothing does. The
// report is compared where `report` is set (after a spin).
// `trackerDraws` is how many numbers the tracker's generator gave.
std::string Difference(const Tracker& tracker, std::int64_t trackerDraws, const ReferenceTracker& model, bool report);

}  // namespace reference
}  // namespace vellantorium
