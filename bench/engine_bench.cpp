// The longest loops the core routines could run, each decided early.
#include <benchmark/benchmark.h>

#include <limits>

#include "engine/core_routines.h"
#include "engine/errors.h"

namespace {

using combcalc::InputInteger;
constexpr InputInteger kMax = std::numeric_limits<InputInteger>::max();
constexpr InputInteger kMin = std::numeric_limits<InputInteger>::min();

// The longest exponent that leaves no overflow (31 squarings), and the same
// exponent with a base that leaves 64 bits at the sixth squaring.
void BM_IntPowerLongestExponent(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(combcalc::IntPower(-1, kMax));
}
BENCHMARK(BM_IntPowerLongestExponent);

void BM_IntPowerIntegerOverflow(benchmark::State& state) {
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(combcalc::IntPower(2, kMax));
    } catch (const combcalc::EIntOverflow&) {
    }
  }
}
BENCHMARK(BM_IntPowerIntegerOverflow);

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

// n - k = 2147483647, the longest division run that fits.
void BM_ArrangementsLongestDivisionRun(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(combcalc::Arrangements(-1, kMin));
}
BENCHMARK(BM_ArrangementsLongestDivisionRun);

void BM_CombinationsLargestFinite(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(combcalc::Combinations(1754, 877));
}
BENCHMARK(BM_CombinationsLargestFinite);

}  // namespace
