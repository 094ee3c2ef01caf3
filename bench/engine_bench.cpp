// Cost of one spin through the tracker, and proof that a spin never allocates.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "random.h"
#include "tracker.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace vellantorium {
namespace {

std::vector<int> Spins() {
    std::mt19937 generator(12345);
    std::uniform_int_distribution<int> number(0, 36);
    std::vector<int> spins(1 << 16);
    for (int& n : spins) n = number(generator);
    return spins;
}

enum class Load { Start, Full, Worst, Fibonacci, RedBlack };

// Every category on, every bet allowed at once, thresholds 1, eight stakes,
// 100 custom groups of six numbers. The Fibonacci load keeps a win from
// taking off the other bets, stakes 1,2,3,5,8,13,21,34 and draws its groups
// at random. The red/black load has that one category on, one bet at a time
// on doubling stakes up to 16384.
void Configure(Tracker& t, Load load) {
    auto settings = std::make_unique<TrackerSettings>();
    const bool fibonacci = load == Load::Fibonacci;
    static constexpr std::int16_t kFibonacci[] = {1, 2, 3, 5, 8, 13, 21, 34};
    const int length = load == Load::RedBlack ? 15 : 8;
    Progression p{length, length + 1, {}};
    for (int i = 0; i < length; ++i) p.steps[i] = fibonacci ? kFibonacci[i] : static_cast<std::int16_t>(1 << i);
    p.steps[length] = -1;
    std::mt19937 generator(2028);
    std::array<int, kNumberCount> numbers{};
    for (int n = 0; n < kNumberCount; ++n) numbers[n] = n;
    for (int g = 0; g < kMaxGroups; ++g) {
        settings->groups[g].index = g;
        if (fibonacci) std::shuffle(numbers.begin(), numbers.end(), generator);
        for (int j = 0; j < 6; ++j) {
            const int n = fibonacci ? numbers[j] : (g * 7 + j * 5) % kNumberCount;
            std::int32_t* row = &settings->groupTable[n * kGroupRowWidth];
            row[1 + row[0]] = g;
            row[0] += 1;
        }
    }
    for (int k = 0; k < kCategoryCount; ++k) {
        CategoryRules& c = settings->categories[k];
        c.enabled = load == Load::RedBlack && k != 0 ? 0 : 1;
        c.itemCount = kCatalogue[k].itemCapacity;
        c.maxBets = load == Load::RedBlack ? 1 : c.itemCount;
        c.takeOffAll = fibonacci ? 0 : 1;
        c.progression = p;
    }
    t.ApplySettings(*settings);
}

void RunSpins(benchmark::State& state, Load load) {
    Tracker tracker(std::make_unique<CrtRandom>(1));
    if (load != Load::Start) Configure(tracker, load);
    // "Версия 1": free places are filled even by one candidate, so nearly every bet stays staked.
    if (load == Load::Worst || load == Load::Fibonacci) tracker.SetAlwaysMaxBets(false);
    const std::vector<int> spins = Spins();
    std::size_t i = 0;
    for (int warm = 0; warm < 100; ++warm) tracker.EnterNumber(spins[i++]);
    const long before = allocations.load();
    for (auto _ : state) {
        tracker.EnterNumber(spins[i++ & (spins.size() - 1)]);
        benchmark::DoNotOptimize(tracker.score);
    }
    state.counters["allocs_per_spin"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_EnterNumber_StartSettings(benchmark::State& state) {
    RunSpins(state, Load::Start);
}
void BM_EnterNumber_FullLoad(benchmark::State& state) {
    RunSpins(state, Load::Full);
}
void BM_EnterNumber_WorstCase(benchmark::State& state) {
    RunSpins(state, Load::Worst);
}
void BM_EnterNumber_WorstCaseFibonacci(benchmark::State& state) {
    RunSpins(state, Load::Fibonacci);
}
void BM_EnterNumber_RedBlackOnly(benchmark::State& state) {
    RunSpins(state, Load::RedBlack);
}

BENCHMARK(BM_EnterNumber_StartSettings);
BENCHMARK(BM_EnterNumber_FullLoad);
BENCHMARK(BM_EnterNumber_WorstCase);
BENCHMARK(BM_EnterNumber_WorstCaseFibonacci);
BENCHMARK(BM_EnterNumber_RedBlackOnly);

}  // namespace
}  // namespace vellantorium

BENCHMARK_MAIN();
