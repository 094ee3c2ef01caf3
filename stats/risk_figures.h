#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "stop_rule.h"

namespace vellantorium {

// What one session leaves behind; nothing of its spins is kept.
struct SessionResult {
    std::uint64_t session = 0;
    std::uint64_t seed = 0;
    double finalScore = 0.0;  // money, summed exactly
    double lowestScore = 0.0;
    double maxDrawdown = 0.0;  // the largest fall from a running peak
    double staked = 0.0;       // money staked over the session
    // The part of it on even chances that a zero gives half back (la partage).
    double halfBackStaked = 0.0;
    bool ruined = false;
    StopRule stopRule = StopRule::None;  // the player's limit that ended it
    std::int64_t stopSpin = 0;           // the spin that ended a ruined or stopped session
};

struct RiskFigures {
    std::uint64_t sessions = 0;
    double mean = 0.0;
    double houseEdgeResult = 0.0;  // what the staked money loses on average to the zero
    double stakedMean = 0.0;       // the money a session staked, on average
    double standardDeviation = 0.0;
    double minimum = 0.0;
    double q5 = 0.0;
    double q25 = 0.0;
    double median = 0.0;
    double q75 = 0.0;
    double q95 = 0.0;
    double maximum = 0.0;
    double shortfall5 = 0.0;  // mean loss of the worst 5 % of sessions
    std::uint64_t shortfallSessions = 0;
    double shareBelowZero = 0.0;
    double shareAboveZero = 0.0;
    double drawdownMean = 0.0;
    double drawdown95 = 0.0;
    // With a bankroll only.
    std::optional<double> shareRuined;
    std::optional<double> meanRuinSpin;  // none when no session was ruined
    // With limits only, by StopRuleIndex.
    bool withLimits = false;
    std::array<double, kStopRuleCount> shareStopped{};
    std::array<std::optional<double>, kStopRuleCount> meanStopSpin{};  // none when no session stopped so
};

// The p-quantile of sorted values, interpolated linearly between the two
// nearest order statistics at (n - 1) * p. Empty input gives 0.
double Quantile(std::span<const double> sorted, double p);

// Figures over sessions given in session order, so the sums, and with them
// every digit of the report, are the same however the sessions were played.
RiskFigures ComputeRiskFigures(std::span<const SessionResult> results, bool withBankroll, bool withLimits = false);

}  // namespace vellantorium
