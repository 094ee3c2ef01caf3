#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "bet_types.h"
#include "ports.h"
#include "spin_report.h"
#include "tracker_settings.h"
#include "undo_snapshot.h"

namespace vellantorium {

// The state the table reads: painting, the pop-up, the tones, the state line.
struct TrackerState {
    std::array<BetCategory, kCategoryCount> categories{};
    float score = 0.0f;
    float chipValue = 1.0f;
    std::int32_t repeatLast = 0;
    std::int32_t asyncReset = 0;
    std::int32_t alwaysMaxBets = 1;
    std::int32_t monitorMode = 0;
    std::int32_t showBets = 1;
    // La partage: a zero gives back half of every stake on an even chance.
    std::int32_t laPartage = 0;
    std::int32_t undoUnavailable = 1;
    std::int32_t spinCount = 0;

    std::array<std::int32_t, 6> recentNumbers{};
    std::int32_t recentCount = 0;
    std::int32_t recentFirst = 0;

    std::int32_t snapshotCount = 0;
    std::int32_t snapshotFirst = 0;
};

class TrackerEdit;
struct SettleState;
struct HotView;

// How many chips of amounts a spin may add to the score in whole chips, each
// category's at once, and still give the bits of adding them one by one.
std::int64_t ExactChipBudgetOfGrains(float score, float chipValue);
inline std::int64_t ExactChipBudget(float score, float chipValue) {
    // Chips of 1 and a whole score, as nearly every spin has them: the grain is 1.
    if (chipValue == 1.0f && score > -16777216.0f && score < 16777216.0f) {
        const auto held = static_cast<std::int32_t>(score);
        if (static_cast<float>(held) == score) return (std::int64_t{1} << 24) - 1 - (held < 0 ? -held : held);
    }
    return ExactChipBudgetOfGrains(score, chipValue);
}

// The stake of a step, -1 where the progression has none.
inline float StakeAt(const Progression& progression, std::int32_t step) {
    // Compared without "length - 1", which a damaged length could overflow.
    if (step < 0 || step >= progression.length || step >= kMaxProgressionSteps) return -1.0f;
    return static_cast<float>(progression.steps[static_cast<std::size_t>(step)]);
}

// All tracker state in one block, driven without any platform service. The
// state is private: readers see it through the const references below, and
// only the commands change it.
class Tracker {
    TrackerState s_;

public:
    // Seeds its generator from the clock; tests hand in a fixed source.
    Tracker();
    explicit Tracker(std::unique_ptr<RandomSource> random);
    ~Tracker();
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

    // The log and the tone are optional; without them the spin runs without a
    // log and undo is silent.
    void SetSessionLog(SessionLogPort* log) { log_ = log; }
    void SetTone(TonePort* tone) { tone_ = tone; }
    SessionLogPort* SessionLog() const { return log_; }

    const std::array<BetCategory, kCategoryCount>& categories = s_.categories;
    const float& score = s_.score;
    const float& chipValue = s_.chipValue;
    const std::int32_t& repeatLast = s_.repeatLast;
    const std::int32_t& asyncReset = s_.asyncReset;
    const std::int32_t& alwaysMaxBets = s_.alwaysMaxBets;
    const std::int32_t& monitorMode = s_.monitorMode;
    const std::int32_t& showBets = s_.showBets;
    const std::int32_t& laPartage = s_.laPartage;
    const std::int32_t& undoUnavailable = s_.undoUnavailable;
    const std::int32_t& spinCount = s_.spinCount;
    const std::array<std::int32_t, 6>& recentNumbers = s_.recentNumbers;
    const std::int32_t& recentCount = s_.recentCount;
    const std::int32_t& recentFirst = s_.recentFirst;
    const std::int32_t& snapshotCount = s_.snapshotCount;
    const std::int32_t& snapshotFirst = s_.snapshotFirst;

    // A reader's view of the items: the counters, steps and locks are written
    // into it when it is asked for after a command.
    std::span<const BetItem> Items(int category) const;
    // Items 0 to itemCount - 1, the ones in use.
    std::span<const BetItem> ItemsInUse(int category) const { return Items(category).first(InUse(category)); }
    // The whole row of a number: word 0 the count, then the item indices.
    std::span<const std::int32_t> MembershipRow(int category, int number) const;
    // The same row with its entries sorted into ascending order in place, as
    // the counter pop-up shows them; the rules never depend on their order.
    std::span<const std::int32_t> SortMembershipRow(int category, int number);

    static float StakeOf(const BetItem& item);
    int GroupSize(int category, int item) const;
    // Money of a stake times a multiple (a payout, a group's size): every
    // amount of the score is computed this way, in double.
    static double StakeMoney(double multiple, const BetItem& item, double chipValue) {
        return multiple * StakeOf(item) * chipValue;
    }

    // Reports what the spin did; the report stays readable until the next spin.
    const SpinReport& EnterNumber(int number);
    const SpinReport& LastSpin() const { return report_; }

    // Monitor mode, once its flag is set: entering gives back the running
    // stakes (the last spin's report then shows none staked) and sets every
    // threshold to the first; leaving clears the marks.
    void EnterMonitorMode();
    void LeaveMonitorMode();

    // The settings take effect: running bets whose stakes change are given
    // back, stopped and locked; random thresholds are drawn outside monitor mode.
    void ApplySettings(const TrackerSettings& settings);

    void Undo();
    void Reset();

    // The table's fields, read before a command.
    void SetScore(float value) { s_.score = value; }
    void SetChipValue(float value) { s_.chipValue = value; }
    void SetRecentText(std::string_view text) {
        recentText_.assign(text);
        recentTextStale_ = false;
        ++recentTextVersion_;
    }
    // The last six numbers as the table shows them ("17,0,5"): made when
    // first read after the numbers changed, so a simulation never makes it.
    const std::string& RecentText() const {
        if (recentTextStale_) RebuildRecentText();
        return recentText_;
    }
    // Changes whenever recentText may have changed, so that a reader who
    // keeps a copy of it can tell that the copy still holds.
    std::uint64_t RecentTextVersion() const { return recentTextVersion_; }
    // The menu flags.
    void SetMonitorMode(bool on) { s_.monitorMode = on ? 1 : 0; }
    void SetRepeatLast(bool on) { s_.repeatLast = on ? 1 : 0; }
    void SetAsyncReset(bool on) { s_.asyncReset = on ? 1 : 0; }
    void SetAlwaysMaxBets(bool on) { s_.alwaysMaxBets = on ? 1 : 0; }
    void SetShowBets(bool on) { s_.showBets = on ? 1 : 0; }
    // A rule of the table, kept beside the settings.
    void SetLaPartage(bool on) { s_.laPartage = on ? 1 : 0; }
    // New settings leave nothing to take back.
    void DisableUndo() { s_.undoUnavailable = 1; }
    // For a simulated table, which never takes a spin back: from now on no
    // spin keeps anything for undo, and Undo finds nothing to take back.
    void KeepNoUndo();
    // For a simulated table that plays one session after another: the flags,
    // the score and the counters, bets and rings as a new tracker has them,
    // its thresholds then drawn from `random`. The settings stay; apply them
    // again, as a new table would, to draw its thresholds.
    void Restart(std::unique_ptr<RandomSource> random);

private:
    // Tests and benchmarks set up states that would take many spins to reach.
    friend class TrackerEdit;

    std::span<BetItem> MutableItems(int category);
    std::span<BetItem> MutableItemsInUse(int category) { return MutableItems(category).first(InUse(category)); }
    // Replaces the custom-group table (37 rows of 101 words) and its sizes.
    void SetGroupMembership(std::span<const std::int32_t> table);
    void RebuildRecentText() const;
    // The numbers changed: the text is made again when read.
    void RecentNumbersChanged() {
        recentTextStale_ = true;
        ++recentTextVersion_;
    }
    void ReturnHalfStakes();
    void StopAllBets(int category);
    void LockRunningBets(int category);
    void DrawThreshold(BetItem& item);
    void DrawThreshold(int category, int item);
    void RestoreSnapshot();
    int InUse(int category) const {
        const int count = s_.categories[category].itemCount;
        const int capacity = kCatalogue[category].itemCapacity;
        return count < 0 ? 0 : count > capacity ? capacity : count;
    }
    int LazyWords(int category) const;
    // Categories (a bit each) into and out of the lazy counting, and one spin of it.
    void StartLazyCounts(std::uint32_t categories);
    void EndLazyCounts(std::uint32_t categories) const;
    // The categories counted by numbers: their items' clocks and locks as the
    // spins since they began left them.
    void FoldNumbers(std::uint32_t categories) const;
    template <bool kKeepUndo>
    void CountLazily(std::uint32_t categories, int number, int undoSlot);
    void SealLazyUndo();
    // The lists of each number's items per category, made again after the rows changed.
    void RefreshRunHits() const;
    // Categories that are on without bets, in a table without undo, counted
    // lazily until they would start bets (settle_quiet.cpp).
    bool StartQuiet(int category);
    void QuietMissed(std::size_t category);
    std::uint32_t BeginQuiet(std::uint32_t allowed, int number);
    // The spin of a category of a few catalogue items and nothing else: on,
    // no zero rule, not monitor mode (fewMask_).
    void SpinFew(int category, int number);
    // Whether a category that is on and past the zero rule is settled by
    // SettleChecked: more than eight items in use, all checked (passMask_).
    bool SettlesChecked(int category) const;
    // For a run of categories settled so with the eight-wide pass, on, with
    // no zero rule, outside monitor mode: the pass then keeps each one's
    // words for undo as it reads them.
    void SpinChecked(int begin, int end, int number);
    void SpinCategory(int category, int number);
    void Settle(int category, bool won, const std::int32_t* hit, CategorySpinReport& report);
    // The same settlement for a category whose stakes were all checked: one
    // pass over the hot words, the money kept in whole chips.
    void SettleChecked(int category, bool won, const std::int32_t* hit, CategorySpinReport& report);
    // The same for a category of checked stakes whose amounts fit the exact
    // budget: stakes from the pool, the money in whole chips at once. With
    // kTakeOffAll a running bet is hit and the win takes off every bet.
    // kCount, where not 0, is the number of items in use.
    template <bool kTakeOffAll, int kCount>
    void SettleFewExact(int category, int items, const std::int32_t* hit, CategorySpinReport& report);
    // The hot words of a category, from its item 0.
    HotView HotWordsOf(int category);
    // A category's wins and stakes booked at once, in whole chips, within
    // what is left of the exact budget (which they use up).
    void BookWholeChips(std::int64_t wonChips, std::int64_t stakeChips);
    // Which categories SettleChecked may take, worked out again after any
    // command but a spin.
    void CheckStakes();
    void ApplyCategory(const TrackerSettings& settings, int category);
    UndoSnapshot& BeginSnapshot(std::uint32_t keptByPass);
    void ComputeItemSizes(int category);

    // The hot words are the state; items_ holds the rest and a copy of them
    // for readers. A command begins and ends with these.
    // A spin keeps the lazy counting going; any other command ends it.
    void BeginCommand(bool spin = false);
    void EndCommand();
    // Rules written against whole items (settings, monitor mode) run between these.
    void BeginItemCommand();
    void EndItemCommand();
    void WriteItems() const;
    void ReadItems();
    // Tests that write items through TrackerEdit keep both copies in step on every command.
    void MarkItemsEdited();
    // The tables made from the categories are made again before the next spin.
    void MarkCategoriesEdited();
    // For TrackerEdit.
    void SetSeries(int category, int item, std::int32_t spins);
    void UseSettlement(bool checked, bool wide);

    std::uint64_t recentTextVersion_ = 0;
    mutable std::string recentText_;
    mutable bool recentTextStale_ = false;
    std::unique_ptr<RandomSource> random_;
    SessionLogPort* log_ = nullptr;
    TonePort* tone_ = nullptr;
    mutable std::array<BetItem, kTotalItemCapacity> items_{};
    mutable bool itemsStale_ = false;
    bool itemsEdited_ = false;
    std::array<std::int32_t, kTotalMembershipWords> membership_{};
    std::array<UndoSnapshot, kUndoDepth> undoSnapshots_{};
    SpinReport report_{};
    // The words and tables of the settlement routes (engine/internal/settle_state.h).
    std::unique_ptr<SettleState> r_;
};

}  // namespace vellantorium
