/*
 * Settles one spin for a category: a counting kernel returns bit sets of candidates, running,
 * ended and lost bets, which are then turned into tallies, series and new bets. Won stakes are
 * summed before ended steps are cleared, and new bets start last. With kTakeOffAll no bet stays,
 * so stakeChips comes from new bets alone.
 */
#include "settle_pass.h"
#include "internal/count_kernels.h"

#include <algorithm>

namespace vellantorium {

template <bool kTakeOffAll>
SettleTally SettlePass(const HotView& view, const SettleInputs& in) {
    const int wholeEnd = in.writable / kHotLanes * kHotLanes;
    const CountResult pass = kTakeOffAll ? CountAndTest<true>(view, in.hit, in.count, wholeEnd, in.repeat)
                                         : CountAndStep(view, in.hit, in.count, wholeEnd, in.repeat);
    SettleTally out;
    out.candidate = pass.candidate;
    // Masked before the count, so a group that holds no number is neither counted nor started.
    if (in.covers != nullptr) {
        out.candidate.words[0] &= in.covers->words[0];
        out.candidate.words[1] &= in.covers->words[1];
    }
    for (std::size_t w = 0; w < 2; ++w) {
        out.ended.words[w] = pass.ended.words[w];
        out.wins.words[w] = pass.ended.words[w] & ~pass.lost.words[w];
        out.staying.words[w] = kTakeOffAll ? 0 : pass.running.words[w] & ~pass.ended.words[w];
    }
    out.lost = (pass.lost.words[0] | pass.lost.words[1]) != 0;
    out.candidates = CountBits(out.candidate);
    // Counts the staying bets only; bets started below are not added.
    out.running = CountBits(out.staying);
    out.winCount = CountBits(out.wins);
    std::int32_t* step = view.step;
    std::int32_t* series = in.series;
    // Must run before ended steps become -1, which would index the pool entry before the item's
    // first stake.
    out.wins.ForEach([&](int j) { out.wonStakes += in.pool[in.first[j] + step[j]]; });
    (kTakeOffAll ? pass.running : pass.ended).ForEach([&](int j) { series[j] = 0; });
    out.ended.ForEach([&](int j) { step[j] = -1; });
    out.staying.ForEach([&](int j) {
        const std::int64_t stake = in.pool[in.first[j] + step[j]];
        // A stake of 2 on a group of 3 numbers adds 6 chips.
        out.stakeChips += (in.sizes != nullptr ? in.sizes[j] : 1) * stake;
        series[j] = NextSeries(series[j]);
        out.longestSeries = std::max<std::int64_t>(out.longestSeries, series[j]);
    });
    if (in.startAll && out.candidates > 0) {
        out.candidate.ForEach([&](int j) {
            step[j] = 0;
            out.stakeChips += (in.sizes != nullptr ? in.sizes[j] : 1) * std::int64_t{in.pool[in.first[j]]};
            series[j] = 1;
        });
        out.longestSeries = std::max<std::int64_t>(out.longestSeries, 1);
    }
    return out;
}

template SettleTally SettlePass<true>(const HotView&, const SettleInputs&);
template SettleTally SettlePass<false>(const HotView&, const SettleInputs&);

}  // namespace vellantorium
