#pragma once

#include <cstdint>

namespace vellantorium {

// Follows a run from outside the tool, as the backtest window does: every
// spin played, and now and then how far the run has got.
class ReplayObserver {
public:
    virtual ~ReplayObserver() = default;
    // After a spin that counted: its index in the run, the number, the money
    // after it (the summary's score) and the chips staked for the next spin.
    virtual void Spin(std::int64_t spin, int number, double money, std::int64_t stakeChips) = 0;
    // fraction: below 0 when not known. False ends the run after this spin.
    virtual bool Progress(std::uint64_t spins, double fraction) = 0;
};

// How far a run has got, for a display that the run knows nothing else of
// (the tool's progress bar).
class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    // fraction: how much of the run is done, or below 0 when not known.
    virtual void Update(std::uint64_t spins, double fraction) = 0;
    // The display ends: a message follows, or the run is over.
    virtual void Finish() = 0;
};

}  // namespace vellantorium
