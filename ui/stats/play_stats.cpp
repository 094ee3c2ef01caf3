/*
 * Follows a tracker from outside and turns its state into wheel counts, absences and a score
 * history. Sync is the way in: it compares the tracker's spin count with the one remembered from
 * the call before, then adds a spin, takes one back or restarts the session. An added spin goes to
 * the wheel's lists through Push and to the session as a RecordOf result. The absence table
 * depends on both the bets and the wheel's spins, so a change of bets, an undo or a switch of spin
 * source rebuilds it from WheelSpins.
 */
#include "play_stats.h"

#include <algorithm>

#include "tracker.h"

namespace vellantorium {

// Turns the tracker's rows, which list bets by number, into one bit set per bet. A row holds its
// entry count first and item indices after it: {2, 0, 3} for number 17 sets bit 17 in numbers[0]
// and numbers[3]. Counts are clamped to the row and indices outside the items in use are skipped.
void BetNumbers(const Tracker& tracker, int category, std::span<NumberSet> numbers) {
    std::fill(numbers.begin(), numbers.end(), NumberSet{0});
    const int inUse = static_cast<int>(std::min(tracker.ItemsInUse(category).size(), numbers.size()));
    for (int n = 0; n < kNumberCount; ++n) {
        std::span<const std::int32_t> row = tracker.MembershipRow(category, n);
        const int entries = std::clamp(row[0], 0, static_cast<int>(row.size()) - 1);
        for (int e = 1; e <= entries; ++e) {
            const int j = row[e];
            if (j >= 0 && j < inUse) numbers[j] |= NumberSet{1} << n;
        }
    }
}

PlayStats::PlayStats(const Tracker& tracker)
    : spinCount_(tracker.spinCount), session_(static_cast<double>(tracker.score)) {
    RefreshBets(tracker);
}

PlayStats::Change PlayStats::Sync(const Tracker& tracker, Command command) {
    Change change = Change::None;
    const std::int32_t count = tracker.spinCount;
    if (command == Command::Spin && count == spinCount_ + 1 && tracker.recentCount > tracker.recentFirst) {
        // The recent numbers form a ring of six: with recentCount at 8 the newest is at index 7 %
        // 6 = 1.
        const int number = tracker.recentNumbers[static_cast<std::size_t>((tracker.recentCount - 1) % 6)];
        Push(number);
        session_.Push(RecordOf(tracker, number));
        change = Change::Spin;
    } else if (command == Command::Undo && count == spinCount_ - 1) {
        Pop();
        session_.Pop();
        // With no spins left, the curve starts from the tracker's present score.
        if (count == 0) session_.Clear(static_cast<double>(tracker.score));
        change = Change::Undo;
    } else if ((command == Command::Reset && count == 0) || count != spinCount_) {
        // A reset (the wheel's spins stay), or a count that moved otherwise:
        // the session's curve starts again from the score as it is.
        session_.Clear(static_cast<double>(tracker.score));
        change = Change::Reset;
    }
    // Stored only now, because the tests above need the previous count.
    spinCount_ = count;
    // A spin leaves the bets and their numbers as they were: only the
    // settings and the table's commands change them.
    if (command != Command::Spin && RefreshBets(tracker) && change == Change::None) change = Change::Bets;
    return change;
}

// Spins since the start are recorded even while the log is in use, so DropLogSpins can return to
// them complete. The revision stays, as this only appends.
void PlayStats::Push(int number) {
    const auto n = static_cast<std::uint8_t>(std::clamp(number, 0, kNumberCount - 1));
    sinceStart_.push_back(n);
    startCounts_[n] += 1;
    if (usingLog_) {
        logSpins_.push_back(n);
        logCounts_[n] += 1;
    }
    absences_.Add(n);
}

void PlayStats::Pop() {
    if (!sinceStart_.empty()) {
        startCounts_[sinceStart_.back()] -= 1;
        sinceStart_.pop_back();
    }
    if (usingLog_ && !logSpins_.empty()) {
        logCounts_[logSpins_.back()] -= 1;
        logSpins_.pop_back();
    }
    // The table is built anew from the shortened list, and the new revision tells readers that
    // more than an append happened.
    revision_ += 1;
    absences_.Rebuild(WheelSpins());
}

void PlayStats::UseLogSpins(std::vector<std::uint8_t> spins) {
    logSpins_ = std::move(spins);
    logCounts_.fill(0);
    for (std::uint8_t& n : logSpins_) {
        // Capped before it serves as an index into the counts.
        n = std::min<std::uint8_t>(n, kNumberCount - 1);
        logCounts_[n] += 1;
    }
    usingLog_ = true;
    revision_ += 1;
    absences_.Rebuild(WheelSpins());
}

void PlayStats::DropLogSpins() {
    // Cleared before the rebuild, since WheelSpins chooses its list by this flag.
    usingLog_ = false;
    revision_ += 1;
    logSpins_.clear();
    logSpins_.shrink_to_fit();
    logCounts_.fill(0);
    absences_.Rebuild(WheelSpins());
}

bool PlayStats::RefreshBets(const Tracker& tracker) {
    std::vector<TrackedBet> bets;
    std::array<NumberSet, kMaxGroups> numbers{};
    for (int k = 0; k < kCategoryCount; ++k) {
        if (tracker.categories[k].enabled == 0) continue;
        BetNumbers(tracker, k, numbers);
        const int inUse = static_cast<int>(tracker.ItemsInUse(k).size());
        for (int j = 0; j < inUse && j < kMaxGroups; ++j) {
            if (numbers[j] != 0) bets.push_back({k, j, numbers[j]});
        }
    }
    const auto same = [](const TrackedBet& a, const TrackedBet& b) {
        return a.category == b.category && a.item == b.item && a.numbers == b.numbers;
    };
    // Bets are gathered by category, then item, so equal lists match pairwise; if so, the costly
    // rebuild is skipped.
    if (std::equal(bets.begin(), bets.end(), bets_.begin(), bets_.end(), same)) return false;
    bets_ = std::move(bets);
    std::vector<NumberSet> sets;
    sets.reserve(bets_.size());
    for (const TrackedBet& bet : bets_) sets.push_back(bet.numbers);
    absences_.SetBets(std::move(sets));
    absences_.Rebuild(WheelSpins());
    return true;
}

SpinRecord PlayStats::RecordOf(const Tracker& tracker, int number) const {
    SpinRecord record;
    record.number = number;
    record.score = static_cast<double>(tracker.score);
    const double chip = static_cast<double>(tracker.chipValue);
    // The stakes are the engine's own count of what it staked for the next spin.
    const SpinReport& report = tracker.LastSpin();
    std::int64_t chips = 0;
    std::int64_t halfBackChips = 0;
    std::array<double, kNumberCount> paid{};
    std::array<NumberSet, kMaxGroups> numbers{};
    for (int k = 0; k < kCategoryCount; ++k) {
        const CategorySpinReport& staked = report.categories[k];
        if (staked.stakes == 0) continue;
        chips += staked.stakeChips;
        // The spread of the result needs what each number pays back, which
        // the report does not break down: the staked bets one by one.
        std::span<const BetItem> items = tracker.ItemsInUse(k);
        BetNumbers(tracker, k, numbers);
        const double payout = tracker.categories[k].payout;
        // La partage: a zero pays back half of an even chance's stake.
        const bool halfBack = tracker.laPartage != 0 && k < kEvenChanceCount;
        for (int j = 0; j < static_cast<int>(items.size()) && j < kMaxGroups; ++j) {
            if (items[j].step == -1) continue;
            const double stake = static_cast<double>(Tracker::StakeOf(items[j]));
            for (int n = 0; n < kNumberCount; ++n) {
                // Bets sharing a number add up here, so the variance is that of the whole result.
                // Payout 3, stake 2 and chip value 5 add 30 to each covered number.
                if ((numbers[j] >> n) & 1u) paid[n] += payout * stake * chip;
            }
            if (halfBack && stake > 0.0) {
                paid[0] += 0.5 * stake * chip;
                // Counts the full stake, not the returned half: a stake of 2 at chip value 5 puts
                // 5 in paid[0] but 10 in halfBackMoney.
                halfBackChips += static_cast<std::int64_t>(stake);
            }
        }
    }
    record.stakeMoney = static_cast<double>(chips) * chip;
    record.halfBackMoney = static_cast<double>(halfBackChips) * chip;
    record.variance = SpinVariance(paid);
    return record;
}

}  // namespace vellantorium
