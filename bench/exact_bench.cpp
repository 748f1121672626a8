// The worst case of each exact count's limit (exact/exact_limits.h), and a
// case just above each threshold of ExactCountIsSlow. Run once with
// `taskset -c 0` and once with `taskset -c 0,1` for the one-core and
// two-core figures (only the partition counts use a second core).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "exact/exact_count.h"
#include "exact/gmp_memory.h"

namespace {

void BM_Exact(benchmark::State& state, const char* routine, std::int64_t n, std::int64_t k) {
  if (!combcalc::ExactCountWithinLimit(routine, n, k)) {
    state.SkipWithError("beyond the limit");
    return;
  }
  const std::size_t heldBefore = combcalc::exact_detail::GmpHeldBytes();
  combcalc::exact_detail::ResetGmpPeakBytes();
  for (auto _ : state) benchmark::DoNotOptimize(combcalc::ExactCountOf(routine, n, k));
  // The most GMP held at once: the count's memory, less the residue tables
  // of the partition counts, which are not GMP's.
  state.counters["gmp_peak_bytes"] =
      static_cast<double>(combcalc::exact_detail::GmpPeakBytes() - heldBefore);
}

#define EXACT_CASE(label, routine, n, k)                                        \
  BENCHMARK_CAPTURE(BM_Exact, label, routine, std::int64_t{n}, std::int64_t{k}) \
      ->Unit(benchmark::kMillisecond)                                           \
      ->MeasureProcessCPUTime()                                                 \
      ->UseRealTime()

// The limits' worst cases.
EXACT_CASE(IntPower_2_65532, "IntPower", 2, 65532);
EXACT_CASE(IntPower_2147483647_2114, "IntPower", 2147483647, 2114);
EXACT_CASE(DistinctIntoDistinct_65532_2, "DistinctIntoDistinct", 65532, 2);
EXACT_CASE(Arrangements_5297_5297, "Arrangements", 5297, 5297);
EXACT_CASE(Arrangements_2147483647_2114, "Arrangements", 2147483647, 2114);
EXACT_CASE(Combinations_65532_32766, "Combinations", 65532, 32766);
EXACT_CASE(Combinations_2147483647_3147, "Combinations", 2147483647, 3147);
EXACT_CASE(CombinationsRep_32766_32766, "CombinationsRep", 32766, 32766);
EXACT_CASE(IdenticalIntoDistinct_32766_32766, "IdenticalIntoDistinct", 32766, 32766);
EXACT_CASE(IdenticalOntoDistinct_65533_32767, "IdenticalOntoDistinct", 65533, 32767);
EXACT_CASE(Derangements_10000, "Derangements", 10000, 0);
EXACT_CASE(Rencontres_10000_1, "Rencontres", 10000, 1);
EXACT_CASE(Surjections_2441_2441, "Surjections", 2441, 2441);
EXACT_CASE(Stirling2_3527_1763, "Stirling2", 3527, 1763);
EXACT_CASE(Stirling2_8000_292, "Stirling2", 8000, 292);
EXACT_CASE(Stirling2_65532_2, "Stirling2", 65532, 2);
EXACT_CASE(DistinctIntoIdentical_2441_2441, "DistinctIntoIdentical", 2441, 2441);
EXACT_CASE(PartitionsAtMost_50000_50000, "PartitionsAtMost", 50000, 50000);
EXACT_CASE(PartitionsAtMost_50000_25000, "PartitionsAtMost", 50000, 25000);
EXACT_CASE(PartitionsAtMost_50000_1000, "PartitionsAtMost", 50000, 1000);
EXACT_CASE(PartitionsAtMost_50000_300, "PartitionsAtMost", 50000, 300);
EXACT_CASE(PartitionsAtMost_50000_200, "PartitionsAtMost", 50000, 200);
EXACT_CASE(PartitionsExactly_75000_25000, "PartitionsExactly", 75000, 25000);

// What the limits promise at least: the square to 2,000, every k at 29,000.
EXACT_CASE(DistinctIntoIdentical_2000_2000, "DistinctIntoIdentical", 2000, 2000);
EXACT_CASE(Surjections_2000_1000, "Surjections", 2000, 1000);
EXACT_CASE(PartitionsAtMost_29000_29000, "PartitionsAtMost", 29000, 29000);
EXACT_CASE(PartitionsAtMost_29000_150, "PartitionsAtMost", 29000, 150);

}  // namespace
