#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "bet_types.h"
#include "ports.h"
#include "spin_report.h"
#include "tracker_settings.h"
#include "undo_snapshot.h"

namespace vellantorium {

// All tracker state in one block, driven without any platform service.
// Fields are public: the table window reads them and the frame flips the flags.
class Tracker {
public:
    // Seeds its generator from the clock; tests hand in a fixed source.
    Tracker();
    explicit Tracker(std::unique_ptr<RandomSource> random);
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

    // The log and the tone are optional; without them the spin runs without a
    // log and undo is silent.
    void SetSessionLog(SessionLogPort* log) { log_ = log; }
    void SetTone(TonePort* tone) { tone_ = tone; }
    SessionLogPort* SessionLog() const { return log_; }

    std::array<BetCategory, kCategoryCount> categories{};
    float score = 0.0f;
    float chipValue = 1.0f;
    std::int32_t repeatLast = 0;
    std::int32_t asyncReset = 0;
    std::int32_t alwaysMaxBets = 1;
    std::int32_t monitorMode = 0;
    std::int32_t showBets = 1;
    std::int32_t undoUnavailable = 1;
    std::int32_t spinCount = 0;

    std::array<std::int32_t, 6> recentNumbers{};
    std::int32_t recentCount = 0;
    std::int32_t recentFirst = 0;
    std::string recentText;

    std::int32_t snapshotCount = 0;
    std::int32_t snapshotFirst = 0;

    std::span<BetItem> Items(int category);
    std::span<const BetItem> Items(int category) const;
    // Items 0 to itemCount - 1, the ones in use.
    std::span<BetItem> ItemsInUse(int category) { return Items(category).first(InUse(category)); }
    std::span<const BetItem> ItemsInUse(int category) const { return Items(category).first(InUse(category)); }

    // The whole row of a number: word 0 the count, then the item indices.
    std::span<const std::int32_t> MembershipRow(int category, int number) const;
    std::span<std::int32_t> MembershipRow(int category, int number);
    // Replaces the custom-group table (37 rows of 101 words) and its sizes.
    void SetGroupMembership(std::span<const std::int32_t> table);

    static float StakeOf(const BetItem& item);
    int GroupSize(int category, int item) const;
    // Money of a stake times a multiple (a payout, a group's size): every
    // amount of the score is computed this way, in double.
    static double StakeMoney(double multiple, const BetItem& item, double chipValue) {
        return multiple * StakeOf(item) * chipValue;
    }
    // The chips a running bet has on the table: a group stakes on each of its numbers.
    std::int64_t StakeChips(int category, int item) const;

    // Reports what the spin did; the report stays readable until the next spin.
    const SpinReport& EnterNumber(int number);
    const SpinReport& LastSpin() const { return report_; }

    // Monitor mode, once its flag is set: entering gives back the running
    // stakes and sets every threshold to the first; leaving clears the marks.
    void EnterMonitorMode();
    void LeaveMonitorMode();

    // The settings take effect: running bets whose stakes change are given
    // back, stopped and locked; random thresholds are drawn outside monitor mode.
    void ApplySettings(const TrackerSettings& settings);

    void RebuildRecentText();
    void EvaluateCategory(int category, std::span<const std::int32_t> rowEntries);
    void StopAllBets(int category);
    void LockRunningBets(int category);
    void DrawThreshold(BetItem& item);

    void TakeSnapshot();
    void RestoreSnapshot();
    void Undo();
    void Reset();

private:
    int InUse(int category) const;
    void SpinCategory(int category, int number, ItemState* record);
    static void CountItem(BetItem& item, bool hit, ItemState* record);
    template <bool kCountFirst, bool kRecord>
    int Settle(int category, const bool* hit, ItemState* record, CategorySpinReport& report);
    void ApplyCategory(const TrackerSettings& settings, int category);
    UndoSnapshot& BeginSnapshot();
    void RecordItems(int category, ItemState* record) const;
    void ComputeItemSizes(int category);
    void ChargeRunningGroups();

    std::unique_ptr<RandomSource> random_;
    SessionLogPort* log_ = nullptr;
    TonePort* tone_ = nullptr;
    std::array<BetItem, kTotalItemCapacity> items_{};
    std::array<std::int32_t, kTotalMembershipWords> membership_{};
    // How many numbers each item covers; kept in step with the tables.
    std::array<std::int32_t, kTotalItemCapacity> itemSizes_{};
    std::array<UndoSnapshot, kUndoDepth> undoSnapshots_{};
    std::array<bool, kMaxGroups> hitScratch_{};
    SpinReport report_{};
    // Spins in a row each bet has stood, for the report only: undo leaves it.
    std::array<std::int64_t, kTotalItemCapacity> series_{};
};

}  // namespace vellantorium
