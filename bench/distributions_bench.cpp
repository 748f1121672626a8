// The slowest arguments found for the selections, derangements and
// distributions (the partition counts have their own benchmark).
#include <benchmark/benchmark.h>

#include <limits>

#include "engine/distributions.h"
#include "engine/errors.h"
#include "engine/selections.h"
#include "engine/testing/every_term.h"

namespace {

using combcalc::InputInteger;
constexpr InputInteger kMax = std::numeric_limits<InputInteger>::max();
constexpr InputInteger kMin = std::numeric_limits<InputInteger>::min();
constexpr InputInteger kMostBoxes = 1754;

template <class Call>
void RunMayFault(benchmark::State& state, Call call) {
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(call());
    } catch (const combcalc::EExternal&) {
    }
  }
}

void BM_CombinationsRepLongestDivision(benchmark::State& state) {
  // n + k - 1 = 1754: 1754! divided by the run 2..2147483647 until it underflows.
  RunMayFault(state, [] { return combcalc::CombinationsRep(1755 - kMax, kMax); });
}
BENCHMARK(BM_CombinationsRepLongestDivision);

void BM_CombinationsRepIntegerOverflow(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::CombinationsRep(kMin, kMin); });
}
BENCHMARK(BM_CombinationsRepIntegerOverflow);

void BM_CombinationsRepLargestFinite(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::CombinationsRep(878, 877); });
}
BENCHMARK(BM_CombinationsRepLargestFinite);

void BM_DerangementsLongestFinite(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::Derangements(20); });
}
BENCHMARK(BM_DerangementsLongestFinite);

void BM_DerangementsLargestN(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::Derangements(kMax); });
}
BENCHMARK(BM_DerangementsLargestN);

void BM_RencontresLongestDivision(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::Rencontres(-1, kMin); });
}
BENCHMARK(BM_RencontresLongestDivision);

void BM_RencontresLargestFinite(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::Rencontres(1754, 1734); });
}
BENCHMARK(BM_RencontresLargestFinite);

void BM_DistinctIntoDistinctLongestExponent(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(combcalc::DistinctIntoDistinct(kMax, -1));
}
BENCHMARK(BM_DistinctIntoDistinctLongestExponent);

void BM_DistinctIntoDistinctIntegerOverflow(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::DistinctIntoDistinct(kMax, 3); });
}
BENCHMARK(BM_DistinctIntoDistinctIntegerOverflow);

// 1754^5 is the largest power of the most boxes that fits 64 bits; from
// n = 6 on the first term's power raises before the binomial row is made.
void BM_SurjectionsMostBoxes(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::Surjections(5, kMostBoxes); });
}
BENCHMARK(BM_SurjectionsMostBoxes)->Unit(benchmark::kMillisecond);

void BM_SurjectionsMostBoxesIntegerOverflow(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::Surjections(kMax, kMostBoxes); });
}
BENCHMARK(BM_SurjectionsMostBoxesIntegerOverflow);

void BM_SurjectionsOverflow(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::Surjections(kMax, kMax); });
}
BENCHMARK(BM_SurjectionsOverflow);

void BM_Stirling2MostBoxes(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::Stirling2(5, kMostBoxes); });
}
BENCHMARK(BM_Stirling2MostBoxes)->Unit(benchmark::kMillisecond);

// The sum of Stirling numbers stops once no later term can change it, at
// about term 40 to 80, unless a term up to k would raise: then it raises
// at once. Among n = -300..3000, each with k = 1754 and with k just below
// its first overflowing power, none took longer than these (from n = 6 on
// 1754 boxes raise at once, as the last arguments show).
void BM_DistinctIntoIdenticalMostBoxes(benchmark::State& state) {
  const auto n = static_cast<InputInteger>(state.range(0));
  const auto k = static_cast<InputInteger>(state.range(1));
  RunMayFault(state, [n, k] { return combcalc::DistinctIntoIdentical(n, k); });
}
BENCHMARK(BM_DistinctIntoIdenticalMostBoxes)
    ->Args({-75, kMostBoxes})
    ->Args({0, kMostBoxes})
    ->Args({1, kMostBoxes})
    ->Args({5, kMostBoxes})
    ->Args({6, 1448})
    ->Args({7, 511})
    ->Args({8, 234})
    ->Args({8, 500})
    ->Args({64, kMostBoxes})
    ->Args({kMax, kMostBoxes})
    ->Unit(benchmark::kMicrosecond);

void BM_DistinctIntoIdenticalOverflow(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::DistinctIntoIdentical(1, kMax); });
}
BENCHMARK(BM_DistinctIntoIdenticalOverflow);

// What the sum would cost if its early stop never came: all 1754 terms,
// about 9 * 10^8 divisions (on the vector unit where it has AVX2 and FMA).
void BM_DistinctIntoIdenticalEveryTerm(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::DistinctIntoIdenticalEveryTerm(5, kMostBoxes); });
}
BENCHMARK(BM_DistinctIntoIdenticalEveryTerm)->Unit(benchmark::kMillisecond)->Iterations(2);

// Both are Combinations(1754, 2147483646): 1754! divided by the run
// 2..2147483646 until it underflows.
void BM_IdenticalIntoDistinctLongestDivision(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::IdenticalIntoDistinct(1755 - kMax, kMax); });
}
BENCHMARK(BM_IdenticalIntoDistinctLongestDivision);

void BM_IdenticalOntoDistinctLongestDivision(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::IdenticalOntoDistinct(1755, kMax); });
}
BENCHMARK(BM_IdenticalOntoDistinctLongestDivision);

}  // namespace
