/*
 * Measures how long bets stay away and gives the fair-wheel chances to hold against that. The
 * table indexes its bets by number, so a spin updates just the bets it hits; SetBets builds that
 * index and so must come before the spins. The histogram builder follows one bet and keeps its
 * open run between calls, so a growing history is read only once.
 */
#include "absences.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "wheel_test.h"

namespace vellantorium {

int SetSize(NumberSet numbers) {
    return std::popcount(numbers & ((NumberSet{1} << kWheelNumbers) - 1));
}

void AbsenceTable::SetBets(std::vector<NumberSet> bets) {
    bets_ = std::move(bets);
    betsOfNumber_.assign(kWheelNumbers, {});
    for (int b = 0; b < BetCount(); ++b) {
        for (int n = 0; n < kWheelNumbers; ++n) {
            if ((bets_[b] >> n) & 1u) betsOfNumber_[n].push_back(b);
        }
    }
    Clear();
}

void AbsenceTable::Clear() {
    // Minus one stands for a hit just before the first spin: after 5 spins without a hit, Current
    // gives 5 - 1 + 1 = 5.
    lastHit_.assign(bets_.size(), -1);
    longestClosed_.assign(bets_.size(), 0);
    spins_ = 0;
}

void AbsenceTable::Add(int number) {
    if (number >= 0 && number < kWheelNumbers) {
        for (const int b : betsOfNumber_[number]) {
            // Here spins_ is still this spin's index: a last hit at 3 and one now at 7 close an
            // absence of 3.
            longestClosed_[b] = std::max(longestClosed_[b], spins_ - 1 - lastHit_[b]);
            lastHit_[b] = spins_;
        }
    }
    // A number off the wheel still counts as a spin, so it lengthens every absence.
    spins_ += 1;
}

void AbsenceTable::Rebuild(std::span<const std::uint8_t> spins) {
    Clear();
    for (const std::uint8_t n : spins) Add(n);
}

std::int64_t AbsenceTable::Longest(int bet) const {
    return std::max(longestClosed_[bet], Current(bet));
}

double AbsenceProbability(int size, std::int64_t spins) {
    if (spins <= 0) return 1.0;
    const double miss = 1.0 - static_cast<double>(std::clamp(size, 0, kWheelNumbers)) / kWheelNumbers;
    return std::pow(miss, static_cast<double>(spins));
}

double AnyOfProbability(double chance, std::int64_t count) {
    if (count <= 0) return 0.0;
    // This is 1 - (1 - chance)^count, written so that a tiny chance is not rounded away against 1.
    return -std::expm1(static_cast<double>(count) * std::log1p(-std::clamp(chance, 0.0, 1.0)));
}

std::vector<std::int64_t> AbsenceHistogram(std::span<const std::uint8_t> spins, NumberSet bet) {
    AbsenceHistogramBuilder builder;
    builder.Reset(bet);
    builder.Extend(spins);
    return builder.Histogram();
}

void AbsenceHistogramBuilder::Reset(NumberSet bet) {
    bet_ = bet;
    read_ = 0;
    run_ = -1;  // no hit yet: the misses before the first hit are no complete absence
    histogram_.clear();
}

void AbsenceHistogramBuilder::Extend(std::span<const std::uint8_t> spins) {
    for (std::size_t i = read_; i < spins.size(); ++i) {
        const std::uint8_t n = spins[i];
        const bool hit = n < kWheelNumbers && ((bet_ >> n) & 1u);
        if (!hit) {
            if (run_ >= 0) ++run_;
            continue;
        }
        if (run_ >= 0) {
            const auto length = static_cast<std::size_t>(run_);
            if (length >= histogram_.size()) histogram_.resize(length + 1);
            // Two hits in a row count as an absence of length 0.
            histogram_[length] += 1;
        }
        run_ = 0;
    }
    read_ = std::max(read_, spins.size());
}

double ExpectedAbsences(int size, std::int64_t completed, std::int64_t length) {
    const double p = static_cast<double>(std::clamp(size, 0, kWheelNumbers)) / kWheelNumbers;
    return static_cast<double>(completed) * p * AbsenceProbability(size, length);
}

}  // namespace vellantorium
