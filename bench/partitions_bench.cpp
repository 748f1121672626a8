// The longest partition counts a click can ask for: the full table just below
// the recursion limit, and the worst number of parts for PartitionsExactly.
#include <benchmark/benchmark.h>

#include <limits>

#include "engine/errors.h"
#include "engine/partition_table.h"
#include "engine/partitions.h"
#include "engine/testing/partition_lanes.h"

namespace {

using combcalc::InputInteger;
constexpr InputInteger kMax = std::numeric_limits<InputInteger>::max();
constexpr InputInteger kBelowLimit = combcalc::kPartitionRecursionLimit - 1;

void BM_AtMost(benchmark::State& state) {
  const auto n = static_cast<InputInteger>(state.range(0));
  const auto k = static_cast<InputInteger>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(combcalc::PartitionsAtMost(n, k));
}
BENCHMARK(BM_AtMost)
    ->ArgNames({"n", "k"})
    ->Args({kBelowLimit, kBelowLimit})
    ->Args({kBelowLimit, kMax})
    ->Args({kBelowLimit, kBelowLimit / 2})
    ->Args({kBelowLimit, 2})
    ->Args({120, 120})
    ->Unit(benchmark::kMillisecond);

void BM_Exactly(benchmark::State& state) {
  const auto n = static_cast<InputInteger>(state.range(0));
  const auto k = static_cast<InputInteger>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(combcalc::PartitionsExactly(n, k));
}
// n just below the limit at its worst k (about n / 3, leaving n - k for at
// most k parts), and the worst of all: n - k just below the limit with as
// many parts.
BENCHMARK(BM_Exactly)
    ->ArgNames({"n", "k"})
    ->Args({kBelowLimit, kBelowLimit / 3})
    ->Args({std::int64_t{2} * kBelowLimit, kBelowLimit})
    ->Args({kMax, kMax - kBelowLimit})
    ->Unit(benchmark::kMillisecond);

void BM_AtMostRefusedAtTheLimit(benchmark::State& state) {
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(combcalc::PartitionsAtMost(combcalc::kPartitionRecursionLimit, 2));
    } catch (const combcalc::EStackOverflow&) {
    }
  }
}
BENCHMARK(BM_AtMostRefusedAtTheLimit);

// The full table on each form of the inner loop: the reference one addition
// after the other, AVX2, and the portable loop of every other target.
void BM_FullRow(benchmark::State& state) {
  const auto lanes = static_cast<combcalc::partition_table::Lanes>(state.range(0));
  if (lanes == combcalc::partition_table::Lanes::kAvx2 &&
      !combcalc::partition_table::Avx2Available()) {
    state.SkipWithError("no AVX2 on this processor or in this build");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        combcalc::partition_table::AtMostRow(kBelowLimit, kBelowLimit, lanes).back());
  }
}
BENCHMARK(BM_FullRow)
    ->ArgName("lanes")
    ->Arg(static_cast<int>(combcalc::partition_table::Lanes::kScalar))
    ->Arg(static_cast<int>(combcalc::partition_table::Lanes::kAvx2))
    ->Arg(static_cast<int>(combcalc::partition_table::Lanes::kPortable))
    ->Unit(benchmark::kMillisecond);

}  // namespace
