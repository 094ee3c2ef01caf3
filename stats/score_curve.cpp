/*
 * Follows a score spin by spin and keeps running totals beside it. The per-spin vectors grow and
 * shrink together, so entry i of each belongs to spin i + 1, and the last entry of the two loss
 * vectors is already the total so far. Taking a spin back therefore only drops last entries, but
 * the drawdown has to be rebuilt from the scores left.
 */
#include "score_curve.h"

#include <algorithm>

namespace vellantorium {

Drawdown LargestDrawdown(double start, std::span<const double> scores) {
    RunningDrawdown drawdown(start);
    for (std::size_t i = 0; i < scores.size(); ++i) drawdown.Add(static_cast<std::int64_t>(i) + 1, scores[i]);
    return drawdown.Largest();
}

double SpinVariance(std::span<const double, kWheelNumbers> paidOnNumber) {
    double sum = 0.0;
    double squares = 0.0;
    for (const double paid : paidOnNumber) {
        sum += paid;
        squares += paid * paid;
    }
    const double mean = sum / kWheelNumbers;
    // Rounding can bring the difference just below zero when every number pays the same. A payout
    // of 36 on one number gives 35.03 - 0.95, about 34.08.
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
    drawdown_ = RunningDrawdown(startScore);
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
    // Size() already counts this spin, so the first is 1 and 0 stays the start score.
    drawdown_.Add(Size(), spin.score);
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
    drawdown_ = RunningDrawdown(startScore_);
    for (std::size_t i = 0; i < scores_.size(); ++i) drawdown_.Add(static_cast<std::int64_t>(i) + 1, scores_[i]);
}

}  // namespace vellantorium
