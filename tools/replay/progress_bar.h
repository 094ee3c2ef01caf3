#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>

#include "replay_observer.h"

namespace vellantorium {

// A bar on standard error, drawn only when it is a terminal and the run has
// taken more than a second; a short run prints nothing.
class ProgressBar final : public ProgressDisplay {
public:
    // quiet: how long a run goes before the bar appears.
    ProgressBar(std::ostream& err, bool terminal, std::chrono::milliseconds quiet = std::chrono::seconds(1));

    // fraction: how much of the run is done, or below 0 when not known.
    void Update(std::uint64_t spins, double fraction) override;
    // Clears the bar, if one was drawn.
    void Finish() override;

private:
    using Clock = std::chrono::steady_clock;

    std::ostream& err_;
    bool terminal_;
    std::chrono::milliseconds quiet_;
    bool shown_ = false;
    Clock::time_point start_;
    Clock::time_point lastDrawn_;
};

}  // namespace vellantorium
