#include "score_curve.h"

#include <algorithm>

namespace vellantorium {

Drawdown LargestDrawdown(double start, std::span<const double> scores) {
    Drawdown largest;
    double peak = start;
    std::int64_t peakSpin = 0;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const auto spin = static_cast<std::int64_t>(i) + 1;
        if (scores[i] > peak) {
            peak = scores[i];
            peakSpin = spin;
        } else if (peak - scores[i] > largest.depth) {
            largest = {peakSpin, spin, peak - scores[i]};
        }
    }
    return largest;
}

double SpinVariance(std::span<const double, kWheelNumbers> paidOnNumber) {
    double sum = 0.0;
    double squares = 0.0;
    for (const double paid : paidOnNumber) {
        sum += paid;
        squares += paid * paid;
    }
    const double mean = sum / kWheelNumbers;
    return std::max(0.0, squares / kWheelNumbers - mean * mean);
}

void SpinHistory::Clear(double startScore) {
    revision_ += 1;
    startScore_ = startScore;
    numbers_.clear();
    scores_.clear();
    expectedLoss_.clear();
    lossVariance_.clear();
    counts_.fill(0);
    drawdown_ = {};
    peakSpin_ = 0;
    peak_ = startScore;
}

void SpinHistory::Push(const SpinRecord& spin) {
    const int number = std::clamp(spin.number, 0, kWheelNumbers - 1);
    numbers_.push_back(static_cast<std::uint8_t>(number));
    scores_.push_back(spin.score);
    const double loss = expectedLoss_.empty() ? 0.0 : expectedLoss_.back();
    const double variance = lossVariance_.empty() ? 0.0 : lossVariance_.back();
    expectedLoss_.push_back(loss + (spin.stakeMoney - 0.5 * spin.halfBackMoney) / kWheelNumbers);
    lossVariance_.push_back(variance + std::max(0.0, spin.variance));
    counts_[number] += 1;
    const std::int64_t at = Size();
    if (spin.score > peak_) {
        peak_ = spin.score;
        peakSpin_ = at;
    } else if (peak_ - spin.score > drawdown_.depth) {
        drawdown_ = {peakSpin_, at, peak_ - spin.score};
    }
}

void SpinHistory::Pop() {
    if (numbers_.empty()) return;
    revision_ += 1;
    counts_[numbers_.back()] -= 1;
    numbers_.pop_back();
    scores_.pop_back();
    expectedLoss_.pop_back();
    lossVariance_.pop_back();
    // The high and the fall may have been the spin taken back: walk the rest again.
    drawdown_ = LargestDrawdown(startScore_, scores_);
    peak_ = startScore_;
    peakSpin_ = 0;
    for (std::size_t i = 0; i < scores_.size(); ++i) {
        if (scores_[i] > peak_) {
            peak_ = scores_[i];
            peakSpin_ = static_cast<std::int64_t>(i) + 1;
        }
    }
}

}  // namespace vellantorium
