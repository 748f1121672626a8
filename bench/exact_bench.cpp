// The worst case of each exact count's limit (exact/exact_limits.h), and a
// case just above each threshold of ExactCountIsSlow. Run once with
// `taskset -c 0` and once with `taskset -c 0,1` for the one-core and
// two-core figures (only the partition counts use more cores, as many as
// the affinity mask allows). Times are the process's CPU time beside the
// real time.
//
// BM_PartitionThreads takes the partition count's worst cases on 1, 2 and
// every usable CPU (threads 0), and on Linux measures their memory once, in
// a child forked before the timing: peak_rss_growth is the child's peak
// resident set (getrusage's ru_maxrss) above its resident set at the fork,
// peak_vm_growth its peak address space (VmPeak) above its address space
// at the fork, both from /proc/self/status. Memory the parent's heap had
// freed is reused without growth, so run a case alone (--benchmark_filter)
// for its whole figure; each case is measured at its first run.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstddef>
#include <cstdint>

#include "engine/platform.h"
#include "exact/big_integer.h"
#include "exact/exact_count.h"
#include "exact/gmp_memory.h"
#include "exact/partition_counts.h"
#include "exact/partition_numbers.h"
#include "exact/stirling_counts.h"
#include "exact/usable_cpus.h"

#ifdef COMBCALC_EXACT_FLINT
#include <flint/arith.h>
#include <flint/fmpz.h>
#endif

#if COMBCALC_LINUX
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#endif

namespace {

void BM_Exact(benchmark::State& state, combcalc::RoutineId routine, std::int64_t n,
              std::int64_t k) {
  if (combcalc::PlanExactCount(routine, n, k).kind ==
      combcalc::ExactCountPlan::Kind::kBeyondLimit) {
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
EXACT_CASE(IntPower_2_1048512, combcalc::RoutineId::kIntPower, 2, 1048512);
EXACT_CASE(IntPower_2147483647_33824, combcalc::RoutineId::kIntPower, 2147483647, 33824);
EXACT_CASE(DistinctIntoDistinct_1048512_2, combcalc::RoutineId::kDistinctIntoDistinct, 1048512, 2);
EXACT_CASE(Arrangements_71421_71421, combcalc::RoutineId::kArrangements, 71421, 71421);
EXACT_CASE(Arrangements_2147483647_33824, combcalc::RoutineId::kArrangements, 2147483647, 33824);
EXACT_CASE(Combinations_1048512_524256, combcalc::RoutineId::kCombinations, 1048512, 524256);
EXACT_CASE(Combinations_1000000_500000, combcalc::RoutineId::kCombinations, 1000000, 500000);
EXACT_CASE(Combinations_3108256_194266, combcalc::RoutineId::kCombinations, 3108256, 194266);
EXACT_CASE(Combinations_16777217_122836, combcalc::RoutineId::kCombinations, 16777217, 122836);
EXACT_CASE(Combinations_2147483647_63604, combcalc::RoutineId::kCombinations, 2147483647, 63604);
EXACT_CASE(CombinationsRep_16654382_122836, combcalc::RoutineId::kCombinationsRep, 16654382,
           122836);
EXACT_CASE(IdenticalIntoDistinct_122836_16654382, combcalc::RoutineId::kIdenticalIntoDistinct,
           122836, 16654382);
EXACT_CASE(IdenticalOntoDistinct_16777218_122837, combcalc::RoutineId::kIdenticalOntoDistinct,
           16777218, 122837);
EXACT_CASE(Derangements_200000, combcalc::RoutineId::kDerangements, 200000, 0);
EXACT_CASE(Rencontres_200000_1, combcalc::RoutineId::kRencontres, 200000, 1);
EXACT_CASE(Rencontres_1000000_947293, combcalc::RoutineId::kRencontres, 1000000, 947293);
EXACT_CASE(Surjections_5709_2854, combcalc::RoutineId::kSurjections, 5709, 2854);
EXACT_CASE(Surjections_71421_71421, combcalc::RoutineId::kSurjections, 71421, 71421);
EXACT_CASE(Stirling2_5709_2854, combcalc::RoutineId::kStirling2, 5709, 2854);
EXACT_CASE(Stirling2_5000_2500, combcalc::RoutineId::kStirling2, 5000, 2500);
EXACT_CASE(Stirling2_1048576_2, combcalc::RoutineId::kStirling2, 1048576, 2);
EXACT_CASE(DistinctIntoIdentical_5297_5296, combcalc::RoutineId::kDistinctIntoIdentical, 5297,
           5296);
EXACT_CASE(DistinctIntoIdentical_5297_5297, combcalc::RoutineId::kDistinctIntoIdentical, 5297,
           5297);
EXACT_CASE(DistinctIntoIdentical_5000_5000, combcalc::RoutineId::kDistinctIntoIdentical, 5000,
           5000);
EXACT_CASE(DistinctIntoIdentical_5566_3500, combcalc::RoutineId::kDistinctIntoIdentical, 5566,
           3500);
// The residue tables at their n, about where the pentagonal way takes over.
EXACT_CASE(PartitionsAtMost_65000_32499, combcalc::RoutineId::kPartitionsAtMost, 65000, 32499);
EXACT_CASE(PartitionsAtMost_65000_1000, combcalc::RoutineId::kPartitionsAtMost, 65000, 1000);
EXACT_CASE(PartitionsAtMost_65000_300, combcalc::RoutineId::kPartitionsAtMost, 65000, 300);
EXACT_CASE(PartitionsAtMost_65000_250, combcalc::RoutineId::kPartitionsAtMost, 65000, 250);
EXACT_CASE(PartitionsAtMost_65000_200, combcalc::RoutineId::kPartitionsAtMost, 65000, 200);
EXACT_CASE(PartitionsExactly_65250_250, combcalc::RoutineId::kPartitionsExactly, 65250, 250);
// p(n) by its formula, and p(n) less the partition numbers below 65000.
EXACT_CASE(PartitionsAtMost_2147483647_2147483647, combcalc::RoutineId::kPartitionsAtMost,
           2147483647, 2147483647);
EXACT_CASE(PartitionsAtMost_2147483647_2147418647, combcalc::RoutineId::kPartitionsAtMost,
           2147483647, 2147418647);
EXACT_CASE(PartitionsAtMost_130000_65000, combcalc::RoutineId::kPartitionsAtMost, 130000, 65000);
EXACT_CASE(PartitionsExactly_2147483647_1073709324, combcalc::RoutineId::kPartitionsExactly,
           2147483647, 1073709324);

// p(n) alone: FLINT's (where the build has FLINT, else the same as the
// next) beside the project's formula on MPFR, the ratio of the two read
// from one run; the decimal text is not made here.
void BM_PartitionNumber(benchmark::State& state, bool flint) {
  const std::int64_t n = state.range(0);
  if (flint && !combcalc::exact_detail::PartitionNumberIsFlint()) {
    state.SkipWithError("built without FLINT");
    return;
  }
  mpz_t out;
  mpz_init(out);
  for (auto _ : state) {
    if (flint) {
      combcalc::exact_detail::PartitionNumber(out, n);
    } else {
      combcalc::exact_detail::PartitionNumberByRademacher(out, n);
    }
  }
  mpz_clear(out);
}
BENCHMARK_CAPTURE(BM_PartitionNumber, Flint, true)
    ->ArgName("n")
    ->Arg(1000000)
    ->Arg(100000000)
    ->Arg(2147483647)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PartitionNumber, MpfrFormula, false)
    ->ArgName("n")
    ->Arg(1000000)
    ->Arg(100000000)
    ->Arg(2147483647)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The same counts by the libraries' own functions, the decimal text
// included as in ExactCountOf, so that one run gives the ratios: GMP's
// mpz_bin_uiui, mpz_fac_ui and mpz_ui_pow_ui, GMP's alternating sums of
// exact/stirling_counts.h, and FLINT's fmpz and arith functions.
template <typename Compute>
void Library(benchmark::State& state, Compute compute) {
  combcalc::exact_detail::InstallThrowingGmpMemory();
  for (auto _ : state) {
    combcalc::exact_detail::Big count;
    compute(count.get());
    benchmark::DoNotOptimize(combcalc::exact_detail::DecimalDigits(count.get()));
  }
}
void GmpBinomial(mpz_ptr out, unsigned long n, unsigned long k) {
  mpz_bin_uiui(out, n, k);
}
void GmpFallingFactorial(mpz_ptr out, unsigned long n, unsigned long k) {
  combcalc::exact_detail::Big factorial;
  mpz_bin_uiui(out, n, k);
  mpz_fac_ui(factorial.get(), k);
  mpz_mul(out, out, factorial.get());
}
void BM_Gmp(benchmark::State& state, void (*count)(mpz_ptr, unsigned long, unsigned long),
            unsigned long n, unsigned long k) {
  Library(state, [&](mpz_ptr out) { count(out, n, k); });
}
void BM_GmpFactorial(benchmark::State& state, unsigned long n) {
  Library(state, [&](mpz_ptr out) { mpz_fac_ui(out, n); });
}
void BM_GmpPower(benchmark::State& state, unsigned long base, unsigned long exponent) {
  Library(state, [&](mpz_ptr out) { mpz_ui_pow_ui(out, base, exponent); });
}
void BM_GmpSums(benchmark::State& state, void (*count)(mpz_ptr, std::uint64_t, std::uint64_t),
                std::uint64_t n, std::uint64_t k) {
  Library(state, [&](mpz_ptr out) { count(out, n, k); });
}

#define LIBRARY_CASE(function, label, ...)        \
  BENCHMARK_CAPTURE(function, label, __VA_ARGS__) \
      ->Unit(benchmark::kMillisecond)             \
      ->MeasureProcessCPUTime()                   \
      ->UseRealTime()

LIBRARY_CASE(BM_GmpPower, IntPower_2147483647_33824, 2147483647, 33824);
LIBRARY_CASE(BM_GmpFactorial, Arrangements_71421_71421, 71421);
LIBRARY_CASE(BM_Gmp, Arrangements_2147483647_33824, GmpFallingFactorial, 2147483647, 33824);
LIBRARY_CASE(BM_Gmp, Combinations_1048512_524256, GmpBinomial, 1048512, 524256);
LIBRARY_CASE(BM_Gmp, Combinations_3108256_194266, GmpBinomial, 3108256, 194266);
LIBRARY_CASE(BM_Gmp, Combinations_16777217_122836, GmpBinomial, 16777217, 122836);
LIBRARY_CASE(BM_Gmp, Combinations_2147483647_63604, GmpBinomial, 2147483647, 63604);
LIBRARY_CASE(BM_GmpSums, Surjections_5709_2854, combcalc::exact_detail::SurjectionsBySums, 5709,
             2854);
LIBRARY_CASE(BM_GmpSums, Stirling2_5709_2854, combcalc::exact_detail::Stirling2BySums, 5709, 2854);
LIBRARY_CASE(BM_GmpSums, DistinctIntoIdentical_5297_5296, combcalc::exact_detail::BellSumBySums,
             5297, 5296);
LIBRARY_CASE(BM_GmpSums, DistinctIntoIdentical_5297_5297, combcalc::exact_detail::BellSumBySums,
             5297, 5297);

#ifdef COMBCALC_EXACT_FLINT
// FLINT's answer, turned into GMP's integer for the text as the counts do.
template <typename Compute>
void Flint(benchmark::State& state, Compute compute) {
  Library(state, [&](mpz_ptr out) {
    fmpz_t count;
    fmpz_init(count);
    compute(count);
    fmpz_get_mpz(out, count);
    fmpz_clear(count);
  });
}
void BM_FlintBinomial(benchmark::State& state, ulong n, ulong k) {
  Flint(state, [&](fmpz* out) { fmpz_bin_uiui(out, n, k); });
}
void BM_FlintRisingFactorial(benchmark::State& state, ulong from, ulong length) {
  Flint(state, [&](fmpz* out) { fmpz_rfac_uiui(out, from, length); });
}
void BM_FlintPower(benchmark::State& state, ulong base, ulong exponent) {
  Flint(state, [&](fmpz* out) {
    fmpz_set_ui(out, base);
    fmpz_pow_ui(out, out, exponent);
  });
}
void BM_FlintStirling2(benchmark::State& state, ulong n, ulong k) {
  Flint(state, [&](fmpz* out) { arith_stirling_number_2(out, n, k); });
}
void BM_FlintSurjections(benchmark::State& state, ulong n, ulong k) {
  Flint(state, [&](fmpz* out) {
    fmpz_t factorial;
    fmpz_init(factorial);
    arith_stirling_number_2(out, n, k);
    fmpz_fac_ui(factorial, k);
    fmpz_mul(out, out, factorial);
    fmpz_clear(factorial);
  });
}
// Bell(n) less the partitions into more than k blocks, S(n, n) = 1 for
// k = n - 1.
void BM_FlintBell(benchmark::State& state, ulong n, ulong less) {
  Flint(state, [&](fmpz* out) {
    arith_bell_number(out, n);
    fmpz_sub_ui(out, out, less);
  });
}

LIBRARY_CASE(BM_FlintPower, IntPower_2147483647_33824, 2147483647, 33824);
LIBRARY_CASE(BM_FlintRisingFactorial, Arrangements_71421_71421, 1, 71421);
LIBRARY_CASE(BM_FlintRisingFactorial, Arrangements_2147483647_33824, 2147483647 - 33823, 33824);
LIBRARY_CASE(BM_FlintBinomial, Combinations_1048512_524256, 1048512, 524256);
LIBRARY_CASE(BM_FlintBinomial, Combinations_3108256_194266, 3108256, 194266);
LIBRARY_CASE(BM_FlintBinomial, Combinations_16777217_122836, 16777217, 122836);
LIBRARY_CASE(BM_FlintBinomial, Combinations_2147483647_63604, 2147483647, 63604);
LIBRARY_CASE(BM_FlintSurjections, Surjections_5709_2854, 5709, 2854);
LIBRARY_CASE(BM_FlintStirling2, Stirling2_5709_2854, 5709, 2854);
LIBRARY_CASE(BM_FlintBell, DistinctIntoIdentical_5297_5296, 5297, 1);
LIBRARY_CASE(BM_FlintBell, DistinctIntoIdentical_5297_5297, 5297, 0);
#endif

void Count(std::int64_t n, std::int64_t k, unsigned threads) {
  mpz_t out;
  mpz_init(out);
  combcalc::exact_detail::PartitionsAtMostByResidues(out, n, k, threads);
  mpz_clear(out);
}

#if COMBCALC_LINUX
// A field of /proc/self/status in bytes (the file gives kB), -1 where absent.
long long StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field)) return std::stoll(line.substr(field.size())) * 1024;
  }
  return -1;
}

// The growth of the peak resident set and of the peak address space of a
// child that runs the count once; the kernel starts a child's peaks at its
// sizes at the fork.
std::optional<std::array<long long, 2>> MemoryOfOneCount(std::int64_t n, std::int64_t k,
                                                         unsigned threads) {
  std::array<int, 2> pipe{};
  if (::pipe(pipe.data()) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(pipe[0]);
    const long long rss = StatusBytes("VmRSS:");
    const long long vm = StatusBytes("VmSize:");
    Count(n, k, threads);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const std::array<long long, 2> growth{usage.ru_maxrss * 1024 - rss,
                                          StatusBytes("VmPeak:") - vm};
    const bool written = write(pipe[1], growth.data(), sizeof growth) == sizeof growth;
    _exit(written ? 0 : 1);
  }
  close(pipe[1]);
  std::array<long long, 2> growth{};
  const bool read = child > 0 && ::read(pipe[0], growth.data(), sizeof growth) == sizeof growth;
  close(pipe[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return growth;
}
#endif

void BM_PartitionThreads(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const std::int64_t k = state.range(1);
  const auto threads = static_cast<unsigned>(state.range(2));
#if COMBCALC_LINUX
  // Measured at the first run only: the library runs a case several times,
  // and each run's count leaves its heap for the next.
  static std::map<std::array<std::int64_t, 3>, std::optional<std::array<long long, 2>>> measured;
  const std::array<std::int64_t, 3> key{n, k, state.range(2)};
  if (!measured.contains(key)) measured[key] = MemoryOfOneCount(n, k, threads);
  const auto& growth = measured[key];
  if (!growth) {
    state.SkipWithError("the measuring child failed");
    return;
  }
#endif
  for (auto _ : state) Count(n, k, threads);
  state.counters["threads_asked"] = threads == 0 ? combcalc::exact_detail::UsableCpus() : threads;
#if COMBCALC_LINUX
  using benchmark::Counter;
  state.counters["peak_rss_growth"] =
      Counter(static_cast<double>((*growth)[0]), Counter::kDefaults, Counter::kIs1024);
  state.counters["peak_vm_growth"] =
      Counter(static_cast<double>((*growth)[1]), Counter::kDefaults, Counter::kIs1024);
#endif
}
BENCHMARK(BM_PartitionThreads)
    ->ArgNames({"n", "k", "threads"})
    ->Args({65000, 250, 1})
    ->Args({65000, 250, 2})
    ->Args({65000, 250, 0})
    ->Args({65000, 65000, 1})
    ->Args({65000, 65000, 2})
    ->Args({65000, 65000, 0})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// What the limits promise at least: the square to 5,000, every k at 29,000.
EXACT_CASE(Surjections_5000_2500, combcalc::RoutineId::kSurjections, 5000, 2500);
EXACT_CASE(PartitionsAtMost_29000_29000, combcalc::RoutineId::kPartitionsAtMost, 29000, 29000);
EXACT_CASE(PartitionsAtMost_29000_150, combcalc::RoutineId::kPartitionsAtMost, 29000, 150);

}  // namespace
