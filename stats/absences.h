#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vellantorium {

// A bet as the set of numbers it covers, bit n for number n.
using NumberSet = std::uint64_t;

int SetSize(NumberSet numbers);

// The current and the longest absence of each of a list of bets over a run of
// spins. A spin visits only the bets that hold its number; the others' current
// absence is the spins since their last hit, so it grows without being touched.
class AbsenceTable {
public:
    // Forgets the spins.
    void SetBets(std::vector<NumberSet> bets);
    void Clear();
    void Add(int number);
    void Rebuild(std::span<const std::uint8_t> spins);

    int BetCount() const { return static_cast<int>(bets_.size()); }
    NumberSet Bet(int bet) const { return bets_[bet]; }
    std::int64_t Spins() const { return spins_; }
    // Spins since the bet last came up (all the spins when it never has).
    std::int64_t Current(int bet) const { return spins_ - 1 - lastHit_[bet]; }
    // The longest absence seen, the current one included.
    std::int64_t Longest(int bet) const;

private:
    std::vector<NumberSet> bets_;
    std::vector<std::vector<int>> betsOfNumber_;
    std::vector<std::int64_t> lastHit_;
    std::vector<std::int64_t> longestClosed_;
    std::int64_t spins_ = 0;
};

// The chance that a bet of size numbers misses n spins in a row on a fair wheel.
double AbsenceProbability(int size, std::int64_t spins);
// The chance that at least one of count bets, each with that chance, is that
// cold (as if they were independent).
double AnyOfProbability(double chance, std::int64_t count);

// The completed absences of one bet (the misses between two of its hits),
// counted by length: element L is the number of absences of L spins.
std::vector<std::int64_t> AbsenceHistogram(std::span<const std::uint8_t> spins, NumberSet bet);
// The same histogram kept up to date as spins are added at the end: only the
// new spins are read. Reset when the bet changes or spins are taken back.
class AbsenceHistogramBuilder {
public:
    void Reset(NumberSet bet);
    // Reads spins[Read()...]; the spins before must be the ones already read.
    void Extend(std::span<const std::uint8_t> spins);
    NumberSet Bet() const { return bet_; }
    std::size_t Read() const { return read_; }
    const std::vector<std::int64_t>& Histogram() const { return histogram_; }

private:
    NumberSet bet_ = 0;
    std::size_t read_ = 0;
    std::int64_t run_ = -1;
    std::vector<std::int64_t> histogram_;
};

// How many of `completed` absences a fair wheel gives length L: geometric.
double ExpectedAbsences(int size, std::int64_t completed, std::int64_t length);

}  // namespace vellantorium
