// The longest loops the core routines could run, each decided early.
#include <benchmark/benchmark.h>

#include <limits>

#include "engine/core_routines.h"
#include "engine/errors.h"

namespace {

using combcalc::InputInteger;
constexpr InputInteger kMax = std::numeric_limits<InputInteger>::max();
constexpr InputInteger kMin = std::numeric_limits<InputInteger>::min();

void BM_IntPowerLongestExponent(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(combcalc::IntPower(2, kMax));
}
BENCHMARK(BM_IntPowerLongestExponent);

void BM_CombinationsLongestDivisionRun(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(combcalc::Combinations(0, kMax));
}
BENCHMARK(BM_CombinationsLongestDivisionRun);

void BM_CombinationsOverflowAtLargestN(benchmark::State& state) {
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(combcalc::Combinations(kMax, 3));
    } catch (const combcalc::EOverflow&) {
    }
  }
}
BENCHMARK(BM_CombinationsOverflowAtLargestN);

void BM_ArrangementsWrappedBound(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(combcalc::Arrangements(kMin, 1));
}
BENCHMARK(BM_ArrangementsWrappedBound);

void BM_CombinationsLargestFinite(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(combcalc::Combinations(1754, 877));
}
BENCHMARK(BM_CombinationsLargestFinite);

}  // namespace
