/*
 * Redraws a single terminal line in place, at most once per 100 ms and only after the quiet time.
 */
#include "progress_bar.h"

#include <algorithm>
#include <string>

namespace vellantorium {

namespace {

constexpr auto kRedraw = std::chrono::milliseconds(100);
constexpr int kWidth = 40;

}  // namespace

ProgressBar::ProgressBar(std::ostream& err, bool terminal, std::chrono::milliseconds quiet)
    : err_(err), terminal_(terminal), quiet_(quiet), start_(Clock::now()) {}

void ProgressBar::Update(std::uint64_t spins, double fraction) {
    if (!terminal_) return;
    const Clock::time_point now = Clock::now();
    if (now - start_ < quiet_ || (shown_ && now - lastDrawn_ < kRedraw)) return;
    lastDrawn_ = now;
    shown_ = true;
    std::string line = "\r";
    if (fraction >= 0.0) {
        const double done = std::clamp(fraction, 0.0, 1.0);
        // The clamp keeps both counts from 0 to 40: a fraction of 0.5 gives 20 marks and 20
        // spaces.
        const int filled = static_cast<int>(done * kWidth);
        line += '[';
        line.append(static_cast<std::size_t>(filled), '#');
        line.append(static_cast<std::size_t>(kWidth - filled), ' ');
        line += "] ";
        line += std::to_string(static_cast<int>(done * 100.0));
        line += "% ";
    }
    line += std::to_string(spins);
    line += " spins";
    err_ << line << std::flush;
}

void ProgressBar::Finish() {
    if (!shown_) return;
    // 72 blanks cover the bar (43), "100% " (5), " spins" (6) and a count of up to 18 digits.
    err_ << '\r' << std::string(kWidth + 32, ' ') << '\r' << std::flush;
    // A second Finish then prints nothing.
    shown_ = false;
}

}  // namespace vellantorium
