// The slowest arguments found for the selections, derangements and
// distributions (the partition counts have their own benchmark).
#include <benchmark/benchmark.h>

#include <limits>

#include "engine/distributions.h"
#include "engine/errors.h"
#include "engine/selections.h"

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
    } catch (const combcalc::EMathError&) {
    }
  }
}

void BM_CombinationsRepLongestDivision(benchmark::State& state) {
  // n + k - 1 = -1, then the run 2..(n+k-1-k) = 2..2147483647 until it underflows.
  RunMayFault(state, [] { return combcalc::CombinationsRep(kMin, kMin); });
}
BENCHMARK(BM_CombinationsRepLongestDivision);

void BM_CombinationsRepLargestFinite(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::CombinationsRep(878, 877); });
}
BENCHMARK(BM_CombinationsRepLargestFinite);

void BM_DerangementsLongestFinite(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::Derangements(65); });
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
  RunMayFault(state, [] { return combcalc::Rencontres(1754, 1700); });
}
BENCHMARK(BM_RencontresLargestFinite);

void BM_DistinctIntoDistinctLongestExponent(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(combcalc::DistinctIntoDistinct(kMax, 3));
}
BENCHMARK(BM_DistinctIntoDistinctLongestExponent);

void BM_SurjectionsMostBoxes(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::Surjections(kMax, kMostBoxes); });
}
BENCHMARK(BM_SurjectionsMostBoxes)->Unit(benchmark::kMillisecond);

void BM_SurjectionsOverflow(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::Surjections(kMax, kMax); });
}
BENCHMARK(BM_SurjectionsOverflow);

void BM_Stirling2MostBoxes(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::Stirling2(kMax, kMostBoxes); });
}
BENCHMARK(BM_Stirling2MostBoxes)->Unit(benchmark::kMillisecond);

// The sum of Stirling numbers stops once no later term can change it, at
// about term 40 to 80. Among n = -300..3000, the powers of two and their
// neighbours and 10^6 random n none took longer than these.
void BM_DistinctIntoIdenticalMostBoxes(benchmark::State& state) {
  const auto n = static_cast<InputInteger>(state.range(0));
  RunMayFault(state, [n] { return combcalc::DistinctIntoIdentical(n, kMostBoxes); });
}
BENCHMARK(BM_DistinctIntoIdenticalMostBoxes)
    ->Arg(-75)
    ->Arg(0)
    ->Arg(1)
    ->Arg(63)
    ->Arg(64)
    ->Arg(kMax)
    ->Unit(benchmark::kMicrosecond);

void BM_DistinctIntoIdenticalOverflow(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::DistinctIntoIdentical(1, kMax); });
}
BENCHMARK(BM_DistinctIntoIdenticalOverflow);

// What the sum would cost if its early stop never came: all 1754 terms,
// about 9 * 10^8 divisions (on the vector unit where it has AVX2 and FMA).
void BM_DistinctIntoIdenticalEveryTerm(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::DistinctIntoIdenticalEveryTerm(kMax, kMostBoxes); });
}
BENCHMARK(BM_DistinctIntoIdenticalEveryTerm)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_IdenticalIntoDistinctLongestDivision(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::IdenticalIntoDistinct(0, kMin); });
}
BENCHMARK(BM_IdenticalIntoDistinctLongestDivision);

void BM_IdenticalOntoDistinctLongestDivision(benchmark::State& state) {
  RunMayFault(state, [] { return combcalc::IdenticalOntoDistinct(0, kMin); });
}
BENCHMARK(BM_IdenticalOntoDistinctLongestDivision);

}  // namespace
