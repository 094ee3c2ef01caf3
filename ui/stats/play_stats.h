#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "absences.h"
#include "bet_types.h"
#include "score_curve.h"
#include "wheel_test.h"

namespace vellantorium {

class Tracker;

// A bet of an enabled category that the statistics follow.
struct TrackedBet {
    int category = 0;
    int item = 0;
    NumberSet numbers = 0;
};

// What the statistics window shows, kept from the start of the program
// whether the window is open or not. It watches the tracker from outside:
// after each spin or command the owner calls Sync with what it ran; the spin
// count confirms that it happened (a spin dropped or an undo with nothing to
// take back changes nothing).
//
// The wheel's spins (numbers and sleepers) are every spin since the start,
// across resets; with the log switched on, the spins of the log read then and
// those entered after. The score curve is the session's: a reset starts it
// again, as it does the score.
class PlayStats {
public:
    enum class Command { Spin, Undo, Reset, Other };
    enum class Change { None, Spin, Undo, Reset, Bets };

    explicit PlayStats(const Tracker& tracker);

    Change Sync(const Tracker& tracker, Command command);

    // The log's spins take the place of the spins since the start; empty
    // brings those back.
    void UseLogSpins(std::vector<std::uint8_t> spins);
    void DropLogSpins();
    bool UsingLog() const { return usingLog_; }

    std::span<const std::uint8_t> WheelSpins() const { return usingLog_ ? logSpins_ : sinceStart_; }
    const WheelCounts& Counts() const { return usingLog_ ? logCounts_ : startCounts_; }
    const SpinHistory& Session() const { return session_; }
    const std::vector<TrackedBet>& Bets() const { return bets_; }
    const AbsenceTable& Absences() const { return absences_; }
    // Changes whenever the wheel's spins change other than by a spin added at the end.
    std::uint64_t Revision() const { return revision_; }

private:
    void Push(int number);
    void Pop();
    bool RefreshBets(const Tracker& tracker);
    SpinRecord RecordOf(const Tracker& tracker, int number) const;

    std::int32_t spinCount_ = 0;
    std::vector<std::uint8_t> sinceStart_;
    WheelCounts startCounts_{};
    std::vector<std::uint8_t> logSpins_;
    WheelCounts logCounts_{};
    bool usingLog_ = false;
    std::uint64_t revision_ = 0;
    SpinHistory session_;
    std::vector<TrackedBet> bets_;
    AbsenceTable absences_;
};

// The numbers each bet in use of a category covers, by item.
void BetNumbers(const Tracker& tracker, int category, std::span<NumberSet> numbers);

}  // namespace vellantorium
