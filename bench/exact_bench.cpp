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
#include "exact/exact_count.h"
#include "exact/gmp_memory.h"
#include "exact/partition_counts.h"
#include "exact/usable_cpus.h"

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
EXACT_CASE(IntPower_2_65532, combcalc::RoutineId::kIntPower, 2, 65532);
EXACT_CASE(IntPower_2147483647_2114, combcalc::RoutineId::kIntPower, 2147483647, 2114);
EXACT_CASE(DistinctIntoDistinct_65532_2, combcalc::RoutineId::kDistinctIntoDistinct, 65532, 2);
EXACT_CASE(Arrangements_5297_5297, combcalc::RoutineId::kArrangements, 5297, 5297);
EXACT_CASE(Arrangements_2147483647_2114, combcalc::RoutineId::kArrangements, 2147483647, 2114);
EXACT_CASE(Combinations_65532_32766, combcalc::RoutineId::kCombinations, 65532, 32766);
EXACT_CASE(Combinations_2147483647_3147, combcalc::RoutineId::kCombinations, 2147483647, 3147);
EXACT_CASE(CombinationsRep_32766_32766, combcalc::RoutineId::kCombinationsRep, 32766, 32766);
EXACT_CASE(IdenticalIntoDistinct_32766_32766, combcalc::RoutineId::kIdenticalIntoDistinct, 32766,
           32766);
EXACT_CASE(IdenticalOntoDistinct_65533_32767, combcalc::RoutineId::kIdenticalOntoDistinct, 65533,
           32767);
EXACT_CASE(Derangements_10000, combcalc::RoutineId::kDerangements, 10000, 0);
EXACT_CASE(Rencontres_10000_1, combcalc::RoutineId::kRencontres, 10000, 1);
EXACT_CASE(Surjections_2441_2441, combcalc::RoutineId::kSurjections, 2441, 2441);
EXACT_CASE(Stirling2_3527_1763, combcalc::RoutineId::kStirling2, 3527, 1763);
EXACT_CASE(Stirling2_8000_292, combcalc::RoutineId::kStirling2, 8000, 292);
EXACT_CASE(Stirling2_65532_2, combcalc::RoutineId::kStirling2, 65532, 2);
EXACT_CASE(DistinctIntoIdentical_2441_2441, combcalc::RoutineId::kDistinctIntoIdentical, 2441,
           2441);
EXACT_CASE(PartitionsAtMost_50000_50000, combcalc::RoutineId::kPartitionsAtMost, 50000, 50000);
EXACT_CASE(PartitionsAtMost_50000_25000, combcalc::RoutineId::kPartitionsAtMost, 50000, 25000);
EXACT_CASE(PartitionsAtMost_50000_1000, combcalc::RoutineId::kPartitionsAtMost, 50000, 1000);
EXACT_CASE(PartitionsAtMost_50000_300, combcalc::RoutineId::kPartitionsAtMost, 50000, 300);
EXACT_CASE(PartitionsAtMost_50000_200, combcalc::RoutineId::kPartitionsAtMost, 50000, 200);
EXACT_CASE(PartitionsExactly_75000_25000, combcalc::RoutineId::kPartitionsExactly, 75000, 25000);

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
    ->Args({50000, 200, 1})
    ->Args({50000, 200, 2})
    ->Args({50000, 200, 0})
    ->Args({50000, 50000, 1})
    ->Args({50000, 50000, 2})
    ->Args({50000, 50000, 0})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// What the limits promise at least: the square to 2,000, every k at 29,000.
EXACT_CASE(DistinctIntoIdentical_2000_2000, combcalc::RoutineId::kDistinctIntoIdentical, 2000,
           2000);
EXACT_CASE(Surjections_2000_1000, combcalc::RoutineId::kSurjections, 2000, 1000);
EXACT_CASE(PartitionsAtMost_29000_29000, combcalc::RoutineId::kPartitionsAtMost, 29000, 29000);
EXACT_CASE(PartitionsAtMost_29000_150, combcalc::RoutineId::kPartitionsAtMost, 29000, 150);

}  // namespace
