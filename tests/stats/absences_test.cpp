#include "absences.h"

#include <gtest/gtest.h>

#include <vector>

namespace vellantorium {
namespace {

constexpr NumberSet Numbers(std::initializer_list<int> numbers) {
    NumberSet set = 0;
    for (const int n : numbers) set |= NumberSet{1} << n;
    return set;
}

TEST(Absences, CurrentAndLongestFollowTheSpins) {
    AbsenceTable table;
    const NumberSet red5 = Numbers({5});
    const NumberSet dozen1 = Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    const NumberSet zero = Numbers({0});
    table.SetBets({red5, dozen1, zero});
    EXPECT_EQ(table.Current(0), 0);
    //                  spin: 1   2  3   4  5  6   7
    const std::vector<std::uint8_t> spins{20, 5, 30, 31, 32, 5, 14};
    table.Rebuild(spins);
    EXPECT_EQ(table.Spins(), 7);
    EXPECT_EQ(table.Current(0), 1);  // 5 came up at spin 6
    EXPECT_EQ(table.Longest(0), 3);  // spins 3 to 5
    EXPECT_EQ(table.Current(1), 1);
    EXPECT_EQ(table.Longest(1), 3);
    EXPECT_EQ(table.Current(2), 7);  // never: all the spins
    EXPECT_EQ(table.Longest(2), 7);
    table.Add(0);
    EXPECT_EQ(table.Current(2), 0);
    EXPECT_EQ(table.Longest(2), 7);
    table.Add(37);  // not a number: an absence for every bet, no crash
    EXPECT_EQ(table.Current(0), 3);
}

TEST(Absences, ProbabilitiesOfAFairWheel) {
    EXPECT_NEAR(AbsenceProbability(1, 100), 0.0645769709358435226, 1e-15);
    EXPECT_NEAR(AbsenceProbability(12, 10), 0.0198327458259139197, 1e-15);
    EXPECT_EQ(AbsenceProbability(1, 0), 1.0);
    EXPECT_EQ(AbsenceProbability(37, 1), 0.0);
    // With 250 bets tracked, one single number 100 spins cold is all but certain.
    EXPECT_NEAR(AnyOfProbability(AbsenceProbability(1, 100), 250), 0.999999943504431058, 1e-12);
    EXPECT_NEAR(AnyOfProbability(0.01, 1), 0.01, 1e-15);
    EXPECT_EQ(AnyOfProbability(0.5, 0), 0.0);
}

TEST(Absences, HistogramCountsCompletedAbsencesOnly) {
    // 5 at spins 2, 3, 6 and 10: completed absences 0, 2 and 3; the misses
    // before the first hit and after the last do not count.
    const std::vector<std::uint8_t> spins{1, 5, 5, 7, 8, 5, 9, 9, 9, 5, 1, 1};
    const std::vector<std::int64_t> histogram = AbsenceHistogram(spins, Numbers({5}));
    EXPECT_EQ(histogram, (std::vector<std::int64_t>{1, 0, 1, 1}));
    EXPECT_NEAR(ExpectedAbsences(1, 3, 2), 3.0 / 37 * (36.0 / 37) * (36.0 / 37), 1e-15);
    EXPECT_TRUE(AbsenceHistogram(spins, Numbers({0})).empty());
}

TEST(Absences, HistogramBuiltInPiecesEqualsTheWhole) {
    const std::vector<std::uint8_t> spins{1, 5, 5, 7, 8, 5, 9, 9, 9, 5, 1, 1, 5, 2, 2, 2, 2, 5};
    for (std::size_t cut = 0; cut <= spins.size(); ++cut) {
        AbsenceHistogramBuilder builder;
        builder.Reset(Numbers({5}));
        builder.Extend(std::span(spins).first(cut));
        builder.Extend(spins);
        EXPECT_EQ(builder.Histogram(), (std::vector<std::int64_t>{1, 0, 2, 1, 1})) << cut;  // gaps 0, 2, 3, 2, 4
        EXPECT_EQ(builder.Read(), spins.size());
    }
}

}  // namespace
}  // namespace vellantorium
