#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "wheel_test.h"

namespace vellantorium {

// The largest fall of the score from a high to a later low. Spin 0 is the
// score before the first spin.
struct Drawdown {
    std::int64_t peakSpin = 0;
    std::int64_t troughSpin = 0;
    double depth = 0.0;
};

// The largest fall so far of a score followed spin by spin: the one rule of
// a drawdown, for the statistics and the risk runs alike.
class RunningDrawdown {
public:
    explicit RunningDrawdown(double start = 0.0) : peak_(start) {}

    // The score after spin `spin`, spins given in order.
    void Add(std::int64_t spin, double score) {
        if (score > peak_) {
            peak_ = score;
            peakSpin_ = spin;
        } else if (peak_ - score > largest_.depth) {
            largest_ = {peakSpin_, spin, peak_ - score};
        }
    }
    const Drawdown& Largest() const { return largest_; }

private:
    Drawdown largest_;
    double peak_;
    std::int64_t peakSpin_ = 0;
};

Drawdown LargestDrawdown(double start, std::span<const double> scores);

// The variance of what one spin pays back, given what it pays on each number
// (in money): the spread of a fair wheel's result around its mean.
double SpinVariance(std::span<const double, kWheelNumbers> paidOnNumber);

// One spin as the statistics see it.
struct SpinRecord {
    int number = 0;
    double score = 0.0;       // after the spin
    double stakeMoney = 0.0;  // chips staked by the spin times the chip value
    double variance = 0.0;    // of what the staked bets pay back
    // The part of stakeMoney on even chances that a zero gives half back
    // (la partage): it loses 1/74 on average instead of 1/37.
    double halfBackMoney = 0.0;
};

// The spins of a session in order, with what follows from them kept up to
// date as spins come and go: the hits of each number, the expected loss of
// the stakes placed (a fair wheel keeps 1/37 of every stake, 1/74 of an even
// chance's under la partage) and its
// variance, summed spin by spin, and the largest drawdown of the score.
class SpinHistory {
public:
    explicit SpinHistory(double startScore = 0.0) { Clear(startScore); }

    void Clear(double startScore);
    void Push(const SpinRecord& spin);
    void Pop();

    std::int64_t Size() const { return static_cast<std::int64_t>(numbers_.size()); }
    double StartScore() const { return startScore_; }
    std::span<const std::uint8_t> Numbers() const { return numbers_; }
    std::span<const double> Scores() const { return scores_; }
    // After each spin: the summed expected loss and its variance.
    std::span<const double> ExpectedLoss() const { return expectedLoss_; }
    std::span<const double> LossVariance() const { return lossVariance_; }
    const WheelCounts& Counts() const { return counts_; }
    const Drawdown& LargestFall() const { return drawdown_.Largest(); }
    // Changes whenever spins are taken back or cleared: what was read of them may be stale.
    std::uint64_t Revision() const { return revision_; }

private:
    double startScore_ = 0.0;
    std::vector<std::uint8_t> numbers_;
    std::vector<double> scores_;
    std::vector<double> expectedLoss_;
    std::vector<double> lossVariance_;
    WheelCounts counts_{};
    RunningDrawdown drawdown_;
    std::uint64_t revision_ = 0;
};

}  // namespace vellantorium
