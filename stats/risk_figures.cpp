/*
 * Condenses a batch of session results into averages, shares, spread and quantiles. One pass
 * gathers sums and counts, a second takes the squared deviations once the mean is known, and
 * sorted copies of the final scores and drawdowns give the order statistics. The ruin and limit
 * figures are filled in only when the caller says the sessions had a bankroll or limits.
 */
#include "risk_figures.h"

#include <algorithm>
#include <cmath>

namespace vellantorium {

namespace {

// Single zero: on every bet, at the standard payouts, the zero keeps 1/37 of
// the stake; of an even chance's under la partage, half of that.
constexpr double kHouseEdge = 1.0 / 37.0;

// Sorts a copy of one member, so the results themselves stay in session order.
std::vector<double> Sorted(std::span<const SessionResult> results, double SessionResult::*member) {
    std::vector<double> values;
    values.reserve(results.size());
    for (const SessionResult& r : results) values.push_back(r.*member);
    std::sort(values.begin(), values.end());
    return values;
}

}  // namespace

double Quantile(std::span<const double> sorted, double p) {
    if (sorted.empty()) return 0.0;
    // The position may fall between two values: with 4 values and p = 0.5 it is 1.5, halfway
    // between the second and the third.
    const double h = static_cast<double>(sorted.size() - 1) * p;
    const auto below = static_cast<std::size_t>(std::floor(h));
    // Catches p = 1 and a single value, where no next element exists to interpolate towards.
    if (below + 1 >= sorted.size()) return sorted.back();
    return sorted[below] + (h - static_cast<double>(below)) * (sorted[below + 1] - sorted[below]);
}

RiskFigures ComputeRiskFigures(std::span<const SessionResult> results, bool withBankroll, bool withLimits) {
    RiskFigures f;
    f.sessions = results.size();
    // Set before the empty return, so that a run with a bankroll but no sessions shows a share of
    // 0, not a missing one.
    if (withBankroll) f.shareRuined = 0.0;
    if (results.empty()) return f;
    const auto n = static_cast<double>(results.size());

    double sum = 0.0;
    double staked = 0.0;
    double halfBackStaked = 0.0;
    double drawdowns = 0.0;
    std::uint64_t below = 0;
    std::uint64_t above = 0;
    std::uint64_t ruined = 0;
    double ruinSpins = 0.0;
    std::array<std::uint64_t, kStopRuleCount> stopped{};
    std::array<double, kStopRuleCount> stopSpins{};
    for (const SessionResult& r : results) {
        sum += r.finalScore;
        staked += r.staked;
        halfBackStaked += r.halfBackStaked;
        drawdowns += r.maxDrawdown;
        // A session that ends at exactly zero counts in neither share, so the two need not add up
        // to 1.
        below += r.finalScore < 0.0 ? 1 : 0;
        above += r.finalScore > 0.0 ? 1 : 0;
        // Ruin comes first: a ruined session is not counted under a stop rule, even if it carries
        // one.
        if (r.ruined) {
            ruined += 1;
            ruinSpins += static_cast<double>(r.stopSpin);
        } else if (r.stopRule != StopRule::None) {
            stopped[StopRuleIndex(r.stopRule)] += 1;
            stopSpins[StopRuleIndex(r.stopRule)] += static_cast<double>(r.stopSpin);
        }
    }
    f.mean = sum / n;
    f.stakedMean = staked / n;
    // Half-back stakes lose at half the rate, so half of them is taken off first. One session
    // staking 370, of which 74 half back, gives -(370 - 37) / 37 = -9.
    f.houseEdgeResult = -(staked - 0.5 * halfBackStaked) / n * kHouseEdge;
    f.drawdownMean = drawdowns / n;
    f.shareBelowZero = static_cast<double>(below) / n;
    f.shareAboveZero = static_cast<double>(above) / n;
    if (withBankroll) {
        f.shareRuined = static_cast<double>(ruined) / n;
        // Averaged over the ruined sessions alone; with none, the figure stays empty.
        if (ruined > 0) f.meanRuinSpin = ruinSpins / static_cast<double>(ruined);
    }
    f.withLimits = withLimits;
    for (int k = 0; withLimits && k < kStopRuleCount; ++k) {
        f.shareStopped[k] = static_cast<double>(stopped[k]) / n;
        if (stopped[k] > 0) f.meanStopSpin[k] = stopSpins[k] / static_cast<double>(stopped[k]);
    }

    double squares = 0.0;
    for (const SessionResult& r : results) squares += (r.finalScore - f.mean) * (r.finalScore - f.mean);
    // The sample deviation divides by n - 1, so a single session is given 0.
    f.standardDeviation = results.size() > 1 ? std::sqrt(squares / (n - 1.0)) : 0.0;

    const std::vector<double> scores = Sorted(results, &SessionResult::finalScore);
    f.minimum = scores.front();
    f.maximum = scores.back();
    f.q5 = Quantile(scores, 0.05);
    f.q25 = Quantile(scores, 0.25);
    f.median = Quantile(scores, 0.50);
    f.q75 = Quantile(scores, 0.75);
    f.q95 = Quantile(scores, 0.95);
    // The worst 5 %, at least one session.
    const std::size_t worst = std::max<std::size_t>(1, (scores.size() * 5 + 99) / 100);
    double worstSum = 0.0;
    for (std::size_t i = 0; i < worst; ++i) worstSum += scores[i];
    // The sign is turned so that a loss reads as positive; if even the worst sessions won on
    // average, the figure is negative.
    f.shortfall5 = -worstSum / static_cast<double>(worst);
    f.shortfallSessions = worst;

    const std::vector<double> drops = Sorted(results, &SessionResult::maxDrawdown);
    f.drawdown95 = Quantile(drops, 0.95);
    return f;
}

}  // namespace vellantorium
