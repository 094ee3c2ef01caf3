/*
 * Settles each spin one item at a time with plain loops and vectors, so that the tracker's state
 * can be compared with it. CopyRules loads the items, rows and options; EnterNumber then records
 * the number, takes a snapshot and settles the categories in index order. Undo steps back through
 * a ring of six snapshots, and Difference lists the mismatches as text. The score is rounded to
 * float after each amount and thresholds come from one running generator, so the order of amounts
 * and draws is part of the result.
 */
#include "reference/reference_tracker.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <sstream>

#include "catalogue.h"
#include "tracker.h"

namespace vellantorium::reference {

namespace {

constexpr int kGroups = kCustomGroupCategory;

// Unsigned arithmetic makes the state wrap modulo 2^32. From state 1 the next state is 2745024,
// and its bits from 16 up give 41.
int NextCrt(std::uint32_t& state) {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fffu);
}

// Nearest integer, halves away from zero.
int RoundHalfAway(double x) {
    // The two signs need separate tests: 2.5 leaves 0.5 above its floor and becomes 3, while -2.5
    // leaves -0.5 below its ceiling and becomes -3.
    if (x >= 0.0) return static_cast<int>(x - std::floor(x) >= 0.5 ? std::ceil(x) : std::floor(x));
    return static_cast<int>(x - std::ceil(x) > -0.5 ? std::ceil(x) : std::floor(x));
}

// Every amount of the score: computed in double, stored in float at once.
float Add(float value, double amount) {
    // Rounding each time makes the grouping of amounts visible: 16777216 plus 1, done twice, stays
    // 16777216, but plus 2 gives 16777218.
    return static_cast<float>(static_cast<double>(value) + amount);
}

// A counter that wraps instead of overflowing, as the tracker's does.
std::int32_t OneMore(std::int32_t count) {
    // The sum is made unsigned because signed overflow is undefined; the largest int32 is followed
    // by the smallest.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1u);
}

// Joins at most the last six numbers with commas, oldest first; with first 2 and count 8 it takes
// indices 2 to 7.
std::string RecentText(const std::vector<int>& recent, int first, int count) {
    std::string text;
    for (int i = std::max(first, count - 6); i < count; ++i) {
        if (!text.empty()) text += ',';
        text += std::to_string(recent[static_cast<std::size_t>(i)]);
    }
    return text;
}

}  // namespace

int CountedRandom::Next() {
    ++*draws_;
    return NextCrt(state_);
}

// Counting here lets CopyRules bring this generator level with another one that started from the
// same seed.
int ReferenceTracker::Draw() {
    ++draws;
    return NextCrt(state_);
}

// Loads the tracker's present state along with its rules. Series keep their old values, because
// resize fills only new places, and the recent numbers and snapshots are not touched. The
// generator can only be moved forward, up to trackerDraws.
void ReferenceTracker::CopyRules(const Tracker& tracker, std::int64_t trackerDraws) {
    categories = tracker.categories;
    for (int k = 0; k < kCategoryCount; ++k) {
        const std::span<const BetItem> slots = tracker.Items(k);
        items[k].assign(slots.begin(), slots.end());
        series[k].resize(slots.size(), 0);
        for (int n = 0; n < kNumberCount; ++n) {
            const std::span<const std::int32_t> row = tracker.MembershipRow(k, n);
            const int count = RowEntryCount(row);
            // The first word of a row is not an entry, so the copy starts at the second.
            rows[k][n].assign(row.begin() + 1, row.begin() + 1 + count);
        }
    }
    // Has to follow the copying of the rows, since the sizes are counted from the model's own
    // copy.
    for (int g = 0; g < kMaxGroups; ++g) {
        int size = 0;
        for (const std::vector<int>& row : rows[kGroups]) {
            if (std::find(row.begin(), row.end(), g) != row.end()) ++size;
        }
        groupSizes_[static_cast<std::size_t>(g)] = size;
    }
    score = tracker.score;
    chipValue = tracker.chipValue;
    repeatLast = tracker.repeatLast != 0;
    asyncReset = tracker.asyncReset != 0;
    alwaysMaxBets = tracker.alwaysMaxBets != 0;
    monitorMode = tracker.monitorMode != 0;
    laPartage = tracker.laPartage != 0;
    spinCount = tracker.spinCount;
    undoUnavailable = tracker.undoUnavailable;
    while (draws < trackerDraws) Draw();
}

// A count outside the range is cut to it, so -1 means no items and the loops do nothing.
int ReferenceTracker::InUse(int category) const {
    return std::clamp(categories[category].itemCount, 0, kCatalogue[category].itemCapacity);
}

// The numbers whose rows list the group, each row once.
int ReferenceTracker::GroupSize(int item) const {
    return groupSizes_[static_cast<std::size_t>(item)];
}

// Returns -1 for an idle item or a step outside its progression; the la partage loop skips such
// items because the result is not above zero.
float ReferenceTracker::StakeOf(const BetItem& item) const {
    const Progression& p = item.progression;
    if (item.step < 0 || item.step >= p.length || item.step >= kMaxProgressionSteps) return -1.0f;
    return p.steps[static_cast<std::size_t>(item.step)];
}

// Maps a draw evenly onto the range between the two limits: 0 gives threshold1 and 32767 gives
// threshold2. With limits 10 and 20, a draw of 16384 gives about 15.0002, rounded to 15.
void ReferenceTracker::DrawThreshold(BetItem& item) {
    const int r = Draw();
    item.threshold =
        RoundHalfAway(item.threshold1 + (r / 32767.0) * (static_cast<double>(item.threshold2) - item.threshold1));
}

// Keeps counters, steps and locks of every slot, but neither thresholds nor series, so Undo cannot
// bring those back.
void ReferenceTracker::TakeSnapshot() {
    Snapshot& snapshot = ring[static_cast<std::size_t>(snapshotCount % 6)];
    snapshot.made = true;
    snapshot.score = score;
    snapshot.groupCount = categories[kGroups].itemCount;
    for (int k = 0; k < kCategoryCount; ++k) {
        snapshot.words[k].clear();
        for (const BetItem& item : items[k])
            snapshot.words[k].push_back({item.absenceCount, item.step, item.lockedUntilHit});
    }
    snapshotCount += 1;
    // Only six slots exist: the seventh snapshot overwrites slot 0, and the oldest one that can be
    // undone becomes number 1.
    if (snapshotCount - snapshotFirst > 6) snapshotFirst += 1;
}

// A number off the wheel returns an empty report and leaves the rest of the state as it was.
const SpinReport& ReferenceTracker::EnterNumber(int number) {
    report = SpinReport{};
    if (number < 0 || number >= kNumberCount) return report;
    // Undo only lowers recentCount, so the numbers it took back are cut off here before the new
    // one is appended.
    recent.resize(static_cast<std::size_t>(recentCount));
    recent.push_back(number);
    recentCount += 1;
    if (recentCount - recentFirst > 6) recentFirst += 1;
    spinCount += 1;
    // Must come before any money moves, or Undo would leave the la partage refund in the score.
    if (keepsUndo) TakeSnapshot();
    // La partage: half of every running stake on an even chance comes back
    // before any category's turn; the bet itself still loses.
    if (number == 0 && laPartage && !monitorMode) {
        for (int k = 0; k < 3; ++k) {
            if (categories[k].enabled == 0) continue;
            for (int j = 0; j < InUse(k); ++j) {
                // Read before SpinCategory, whose zero rule may set the step to -1 and so lose the
                // stake.
                const float stake = StakeOf(items[k][static_cast<std::size_t>(j)]);
                if (stake <= 0.0f) continue;
                score = Add(score, 0.5 * stake * chipValue);
                // The report counts the full stakes that had a half returned: a stake of 8 at 0.5
                // per chip adds 2 to the score and 8 here.
                report.categories[k].halfBackChips += static_cast<std::int64_t>(stake);
            }
        }
    }
    for (int k = 0; k < kCategoryCount; ++k) SpinCategory(k, number);
    undoUnavailable = keepsUndo ? 0 : 1;
    return report;
}

// Applies the zero rule, then counts, then clears the hits, and only then looks at bets. A
// category that is off stops after the counting.
void ReferenceTracker::SpinCategory(int k, int number) {
    const BetCategory& category = categories[k];
    std::vector<BetItem>& slot = items[k];
    const int inUse = InUse(k);
    std::vector<bool> hit(slot.size(), false);
    // Entries outside the slots are ignored. The flags cover all slots, not only those in use.
    for (int entry : rows[k][number]) {
        if (entry >= 0 && entry < static_cast<int>(slot.size())) hit[static_cast<std::size_t>(entry)] = true;
    }

    // Zero takes off every running bet; its stake is lost.
    if (!monitorMode && category.resetOnZero != 0 && number == 0) {
        for (int j = 0; j < inUse; ++j) {
            BetItem& item = slot[static_cast<std::size_t>(j)];
            if (category.enabled != 0 && item.step != -1) series[k][static_cast<std::size_t>(j)] = 0;
            // Reads the step before the next line clears it. Only bets taken off now are locked;
            // an idle item loses any older lock.
            item.lockedUntilHit = item.step != -1 ? 1 : 0;
            item.step = -1;
        }
    }

    for (int j = 0; j < inUse; ++j) {
        BetItem& item = slot[static_cast<std::size_t>(j)];
        item.absenceCount = OneMore(item.absenceCount);
    }
    // Runs after the increment so that a hit ends at 0, not 1. It also clears a lock the zero rule
    // has just set, if the row for zero lists the item.
    for (std::size_t j = 0; j < slot.size(); ++j) {
        if (!hit[j]) continue;
        slot[j].absenceCount = 0;
        slot[j].lockedUntilHit = 0;
    }

    if (category.enabled == 0) return;
    if (monitorMode) {
        for (int j = 0; j < inUse; ++j) {
            BetItem& item = slot[static_cast<std::size_t>(j)];
            // Here step 0 only marks an item that has reached its threshold; it is worked out
            // afresh each spin and no money is booked.
            item.step = item.absenceCount >= item.threshold ? 0 : -1;
        }
        return;
    }
    EvaluateCategory(k, hit);
}

// Settles the running bets first, then charges their next stakes, then starts new bets in the
// places left. Candidates are judged on counters and locks already updated for this spin.
void ReferenceTracker::EvaluateCategory(int k, const std::vector<bool>& hit) {
    const BetCategory& category = categories[k];
    std::vector<BetItem>& slot = items[k];
    std::vector<std::int32_t>& spins = series[k];
    CategorySpinReport& out = report.categories[k];
    const int inUse = InUse(k);
    const double chip = chipValue;
    const auto factor = [&](int j) -> std::int64_t { return k == kGroups ? GroupSize(j) : 1; };

    std::vector<int> candidates;
    int running = 0;
    bool won = false;
    bool seriesLost = false;
    // Kept in float, as the score is.
    float nextStakes = 0.0f;

    for (int j = 0; j < inUse; ++j) {
        BetItem& item = slot[static_cast<std::size_t>(j)];
        std::int32_t& itemSeries = spins[static_cast<std::size_t>(j)];
        if (item.step == -1) {
            const bool holdsNumbers = k != kGroups || GroupSize(j) >= 1;
            if (item.absenceCount >= item.threshold && item.lockedUntilHit == 0 && holdsNumbers)
                candidates.push_back(j);
            continue;
        }
        running += 1;
        if (hit[static_cast<std::size_t>(j)]) {
            won = true;
            running -= 1;
            const float stake = StakeOf(item);
            // The step has not moved yet, so this is the stake that stood on this spin.
            score = Add(score, static_cast<double>(category.payout) * stake * chip);
            out.wins += 1;
            out.wonChips += category.payout * static_cast<std::int64_t>(stake);
            itemSeries = 0;
            item.step = -1;
            // Draws happen in item order, for wins and lost series alike; another order would give
            // the items different thresholds.
            if (item.randomThreshold != 0) DrawThreshold(item);
            continue;
        }
        // Widened to 64 bits so that adding one cannot overflow. With length 3, step 2 is the last
        // stake and step 1 moves on to 2.
        if (static_cast<std::int64_t>(item.step) + 1 == item.progression.length) {
            if (!repeatLast) {
                running -= 1;
                seriesLost = true;
                itemSeries = 0;
                item.step = -1;
                // The item cannot bet again until its lock is cleared, normally by a hit.
                item.lockedUntilHit = 1;
                if (item.randomThreshold != 0) DrawThreshold(item);
                continue;
            }
        } else {
            item.step += 1;
        }
        const float stake = StakeOf(item);
        // Collected rather than charged at once, because a win further down the list may still
        // take these bets off.
        nextStakes = Add(nextStakes, static_cast<double>(stake) * chip);
        out.stakeChips += factor(j) * static_cast<std::int64_t>(stake);
        // Stops at the largest int32 instead of wrapping to a negative series.
        itemSeries = itemSeries == INT32_MAX ? itemSeries : itemSeries + 1;
        out.longestSeries = std::max<std::int64_t>(out.longestSeries, itemSeries);
    }

    // Any win ends the other running bets too, without returning their stakes. An item that lost
    // its last stake in this pass is already at -1, so it is unlocked here.
    if (won && category.takeOffAll != 0) {
        for (int j = 0; j < inUse; ++j) {
            BetItem& item = slot[static_cast<std::size_t>(j)];
            if (item.step != -1) spins[static_cast<std::size_t>(j)] = 0;
            item.lockedUntilHit = item.step != -1 ? 1 : 0;
            item.step = -1;
        }
        nextStakes = 0.0f;
        running = 0;
        out.stakeChips = 0;
        out.longestSeries = 0;
    }
    score = Add(score, -static_cast<double>(nextStakes));

    // Can be negative when more bets run than maxBets allows, for example 3 - 5 = -2; starting
    // then becomes -2 and the loop below starts nothing.
    const int free = category.maxBets - running;
    const int count = static_cast<int>(candidates.size());
    if (count > free && count > 1) {
        // The tracker's sort: ties end up in whatever order it leaves them, the same on the same input.
        std::sort(candidates.begin(), candidates.end(), [&](int a, int b) {
            return slot[static_cast<std::size_t>(a)].absenceCount > slot[static_cast<std::size_t>(b)].absenceCount;
        });
    }
    // With 4 places free and 3 candidates, all 3 start, or none under alwaysMaxBets, which waits
    // until the places can be filled.
    int starting = 0;
    if (count >= free) {
        starting = free;
    } else {
        starting = alwaysMaxBets ? 0 : count;
    }
    for (int c = 0; c < starting; ++c) {
        const int j = candidates[static_cast<std::size_t>(c)];
        BetItem& item = slot[static_cast<std::size_t>(j)];
        item.step = 0;
        const float stake = StakeOf(item);
        // Each new stake is a separate amount with its own rounding, unlike the running bets'
        // stakes, which are charged as one sum.
        score = Add(score, -(static_cast<double>(stake) * chip));
        out.stakeChips += factor(j) * static_cast<std::int64_t>(stake);
        spins[static_cast<std::size_t>(j)] = 1;
        out.longestSeries = std::max<std::int64_t>(out.longestSeries, 1);
    }
    out.stakes = running + std::max(starting, 0);

    // Comes after the new bets are chosen, so they were still picked by the old counters. It also
    // removes locks set earlier in this pass.
    if (asyncReset && (won || seriesLost)) {
        for (int j = 0; j < inUse; ++j) {
            slot[static_cast<std::size_t>(j)].absenceCount = 0;
            slot[static_cast<std::size_t>(j)].lockedUntilHit = 0;
        }
    }

    // A group stakes on each of its numbers: the stake is charged once more
    // for every further number it holds.
    if (k == kGroups) {
        // Covers continued and newly started bets alike. A group of 4 with a stake of 2 and chips
        // worth 1 has paid 2 so far and pays 6 more here.
        for (int j = 0; j < inUse; ++j) {
            const BetItem& item = slot[static_cast<std::size_t>(j)];
            if (item.step == -1) continue;
            score = Add(score, -(static_cast<double>(GroupSize(j) - 1) * StakeOf(item) * chip));
        }
    }
}

// The latest number leaves the history even when no snapshot can be restored; the spin count drops
// only with a restored one.
void ReferenceTracker::Undo() {
    recentCount = std::max(recentCount - 1, recentFirst);
    snapshotCount -= 1;
    if (snapshotCount < snapshotFirst) {
        snapshotCount = snapshotFirst;
    } else {
        const Snapshot& snapshot = ring[static_cast<std::size_t>(snapshotCount % 6)];
        // Groups added or removed since: the snapshot no longer fits and is used up.
        if (snapshot.made && snapshot.groupCount == categories[kGroups].itemCount) {
            // The saved score is put back as it was, since adding the amounts in reverse could
            // round differently.
            score = snapshot.score;
            for (int k = 0; k < kCategoryCount; ++k) {
                for (int j = 0; j < InUse(k); ++j) {
                    BetItem& item = items[k][static_cast<std::size_t>(j)];
                    const std::array<std::int32_t, 3>& words = snapshot.words[k][static_cast<std::size_t>(j)];
                    item.absenceCount = words[0];
                    item.step = words[1];
                    item.lockedUntilHit = words[2];
                }
            }
            spinCount -= 1;
        }
    }
    if (snapshotCount == snapshotFirst) undoUnavailable = 1;
}

// Thresholds, series and the generator carry on unchanged. Emptying the snapshot range is enough
// to make the old ring entries unreachable.
void ReferenceTracker::Reset() {
    for (int k = 0; k < kCategoryCount; ++k) {
        for (int j = 0; j < InUse(k); ++j) {
            BetItem& item = items[k][static_cast<std::size_t>(j)];
            item.absenceCount = 0;
            item.step = -1;
            item.lockedUntilHit = 0;
        }
    }
    spinCount = 0;
    score = 0.0f;
    recentCount = 0;
    recentFirst = 0;
    snapshotCount = 0;
    snapshotFirst = 0;
    undoUnavailable = 1;
}

// Returns an empty string when everything compared is equal. The model needs as many slots per
// category as the tracker, which CopyRules provides.
std::string Difference(const Tracker& tracker, std::int64_t trackerDraws, const ReferenceTracker& model, bool report) {
    std::ostringstream out;
    // Compared by bits, so +0 and -0 count as different although == would call them equal.
    if (std::bit_cast<std::uint32_t>(tracker.score) != std::bit_cast<std::uint32_t>(model.score))
        out << "score " << tracker.score << " against " << model.score << "; ";
    if (tracker.spinCount != model.spinCount)
        out << "spinCount " << tracker.spinCount << "/" << model.spinCount << "; ";
    if (tracker.undoUnavailable != model.undoUnavailable) out << "undoUnavailable differs; ";
    const std::string text = RecentText(model.recent, model.recentFirst, model.recentCount);
    if (tracker.RecentText() != text) out << "recentText '" << tracker.RecentText() << "' against '" << text << "'; ";
    if (trackerDraws != model.draws) out << "draws " << trackerDraws << "/" << model.draws << "; ";
    for (int k = 0; k < kCategoryCount; ++k) {
        const std::span<const BetItem> items = tracker.Items(k);
        // Goes over all slots, so a stray change past the items in use shows up as well.
        for (std::size_t j = 0; j < items.size(); ++j) {
            const BetItem& a = items[j];
            const BetItem& b = model.items[k][j];
            if (a.absenceCount != b.absenceCount || a.step != b.step || a.lockedUntilHit != b.lockedUntilHit ||
                a.threshold != b.threshold) {
                out << "category " << k << " item " << j << ": counter " << a.absenceCount << "/" << b.absenceCount
                    << " step " << a.step << "/" << b.step << " lock " << a.lockedUntilHit << "/" << b.lockedUntilHit
                    << " threshold " << a.threshold << "/" << b.threshold << "; ";
            }
        }
        if (!report) continue;
        const CategorySpinReport& x = tracker.LastSpin().categories[k];
        const CategorySpinReport& y = model.report.categories[k];
        if (x.stakes != y.stakes || x.stakeChips != y.stakeChips || x.wins != y.wins || x.wonChips != y.wonChips ||
            x.longestSeries != y.longestSeries || x.halfBackChips != y.halfBackChips) {
            out << "category " << k << " report: stakes " << x.stakes << "/" << y.stakes << " chips " << x.stakeChips
                << "/" << y.stakeChips << " wins " << x.wins << "/" << y.wins << " won " << x.wonChips << "/"
                << y.wonChips << " series " << x.longestSeries << "/" << y.longestSeries << " half back "
                << x.halfBackChips << "/" << y.halfBackChips << "; ";
        }
    }
    return out.str();
}

}  // namespace vellantorium::reference
