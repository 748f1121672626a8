#include "exact/partition_counts.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <exception>
#include <memory>
#include <numbers>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/platform.h"
#include "engine/wide_words.h"
#include "exact/big_integer.h"
#include "exact/big_real.h"
#include "exact/gmp_memory.h"
#include "exact/partition_numbers.h"

#ifdef COMBCALC_EXACT_THREADS
#include "exact/usable_cpus.h"
#if COMBCALC_POSIX
#include <pthread.h>
#include <unistd.h>
#else
#include <system_error>
#include <thread>
#endif
#endif

namespace combcalc::exact_detail {

namespace {

// Sums of products of two residues, and one product before its reduction,
// in 128-bit words.
using wide_words::MultiplyWide;
using wide_words::RemainderWide;
using wide_words::Wide;

// Primes just below 2^54: 512 residues add up without overflowing 64 bits,
// and so do 2^20 products of two of them in 128 bits.
constexpr auto kPrimes = std::to_array<std::uint64_t>(
    {0x3fffffffffffdfULL, 0x3fffffffffffcbULL, 0x3fffffffffff7dULL, 0x3fffffffffff5bULL,
     0x3fffffffffff3dULL, 0x3fffffffffff0bULL, 0x3fffffffffff01ULL, 0x3ffffffffffeffULL,
     0x3ffffffffffec5ULL, 0x3ffffffffffeb9ULL, 0x3ffffffffffeb3ULL, 0x3ffffffffffe8dULL,
     0x3ffffffffffe81ULL, 0x3ffffffffffe75ULL, 0x3ffffffffffe6bULL, 0x3ffffffffffe3bULL,
     0x3ffffffffffe2fULL, 0x3ffffffffffdc9ULL, 0x3ffffffffffd01ULL, 0x3ffffffffffcf1ULL,
     0x3ffffffffffcbfULL, 0x3ffffffffffca3ULL, 0x3ffffffffffc85ULL, 0x3ffffffffffc53ULL,
     0x3ffffffffffc3dULL, 0x3ffffffffffc31ULL, 0x3ffffffffffc1fULL, 0x3ffffffffffc11ULL,
     0x3ffffffffffbf9ULL, 0x3ffffffffffbe3ULL, 0x3ffffffffffbcfULL, 0x3ffffffffffbb7ULL,
     0x3ffffffffffb2dULL, 0x3ffffffffffb1bULL, 0x3ffffffffffae1ULL, 0x3ffffffffffac3ULL,
     0x3ffffffffffac1ULL, 0x3ffffffffffaabULL, 0x3ffffffffffa6fULL, 0x3ffffffffffa6dULL,
     0x3ffffffffffa67ULL, 0x3ffffffffffa45ULL, 0x3ffffffffffa31ULL, 0x3ffffffffffa27ULL,
     0x3ffffffffff9e3ULL, 0x3ffffffffff9c7ULL, 0x3ffffffffff9bbULL, 0x3ffffffffff983ULL});
constexpr int kPrimeBits = 53;  // each prime exceeds 2^53
// The residues of two primes go through each loop side by side, as one
// vector of the compiler's (GCC and Clang), which every target builds;
// where the machine has no such vectors, it splits them. With AVX2 (x86-64,
// asked at run time) four primes go side by side instead, through the same
// loops compiled for it: half the passes over the tables for the same count.
// Passing these by value changes the ABI on targets without vector
// registers (i386 without SSE, x86-64 without AVX), which GCC and Clang
// warn of; every function taking them is internal to this file and
// inlined into its caller (the AVX2 one included), so no ABI boundary is
// crossed.
#pragma GCC diagnostic ignored "-Wpsabi"
using Lanes = std::uint64_t __attribute__((vector_size(2 * sizeof(std::uint64_t))));
using WideLanes = std::uint64_t __attribute__((vector_size(4 * sizeof(std::uint64_t))));
template <typename V>
constexpr std::size_t kLanesOf = sizeof(V) / sizeof(std::uint64_t);
template <typename V>
COMBCALC_ALWAYS_INLINE V Ones() {
  V ones{};
  for (std::size_t t = 0; t < kLanesOf<V>; ++t) ones[t] = 1;
  return ones;
}
// Above this the residues of one sign could overflow before they are reduced.
constexpr std::int64_t kLargestN = 300000;

// x mod q for any 64-bit x and q = 2^54 - c, c < 2^11 (every prime
// here): x = h 2^54 + l is h c + l mod q, under 2q, without a division.
constexpr std::uint64_t kLow54 = (std::uint64_t{1} << 54) - 1;
static_assert(std::all_of(kPrimes.begin(), kPrimes.end(), [](std::uint64_t q) {
  return q <= kLow54 && kLow54 + 1 - q < (std::uint64_t{1} << 11);
}));
template <typename V>
COMBCALC_ALWAYS_INLINE V Reduce(V x, V q) {
  const V y = (x & kLow54) + (x >> 54) * ((kLow54 + 1) - q);
  return y - (q & static_cast<V>(y >= q));
}

// a + b modulo q, for a, b < q < 2^63, without a branch.
template <typename V>
COMBCALC_ALWAYS_INLINE V AddMod(V a, V b, V q) {
  const V s = a + b - q;
  return s + (q & (0 - (s >> 63)));
}
std::uint64_t AddMod(std::uint64_t a, std::uint64_t b, std::uint64_t q) {
  const std::uint64_t s = a + b - q;
  return s + (q & (0 - (s >> 63)));
}
std::uint64_t SubMod(std::uint64_t a, std::uint64_t b, std::uint64_t q) {
  return a >= b ? a - b : a + (q - b);
}
std::uint64_t MulMod(std::uint64_t a, std::uint64_t b, std::uint64_t q) {
  return RemainderWide(MultiplyWide(a, b), q);
}
std::uint64_t PowMod(std::uint64_t a, std::uint64_t e, std::uint64_t q) {
  std::uint64_t r = 1;
  for (; e != 0; e >>= 1, a = MulMod(a, a, q)) {
    if ((e & 1) != 0) r = MulMod(r, a, q);
  }
  return r;
}

// An upper bound on the bits of the count: p(n) < exp(pi sqrt(2n/3)), and
// a partition into at most k parts is one of the C(n+k-1, k-1) compositions
// into k parts that may be empty, ordered by size.
int CountBitsBound(std::int64_t n, std::int64_t k) {
  const double partitions =
      std::numbers::pi * std::sqrt(2.0 * static_cast<double>(n) / 3.0) * std::numbers::log2e;
  double compositions = 0;
  for (std::int64_t i = 1; i < k && compositions < partitions; ++i) {
    compositions += std::log2(static_cast<double>(n + i) / static_cast<double>(i));
  }
  return static_cast<int>(std::min(partitions, compositions)) + 4;
}

// Additions of residues in each way of computing the count: the table of
// parts up to k (k passes over n), or p(m) by Euler's pentagonal recurrence
// and R below: an addition of either takes about the same time (measured
// at n = 65000, the pentagonal terms unreduced and a block at a time).
std::uint64_t TableAdditions(std::int64_t n, std::int64_t k) {
  return static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(k);
}
std::uint64_t PentagonalAdditions(std::int64_t n, std::int64_t k) {
  const double x = static_cast<double>(n);
  auto additions = static_cast<std::uint64_t>(x * std::sqrt(2.0 * x / 3.0) * 2.0 / 3.0);
  for (std::int64_t j = 1; j * k + j * (j + 1) / 2 <= n && k < n; ++j) {
    additions += static_cast<std::uint64_t>(n - (j * k + j * (j + 1) / 2));
  }
  return additions;
}

// The pentagonal numbers below n+1 by the sign of their terms in Euler's
// recurrence, in increasing order: the same for every prime.
struct PentagonalOffsets {
  std::vector<std::size_t> plus;
  std::vector<std::size_t> minus;
};
PentagonalOffsets PentagonalOffsetsBelow(std::size_t size) {
  PentagonalOffsets offsets;
  for (std::size_t j = 1; j * (3 * j - 1) / 2 < size; ++j) {
    auto& sign = j % 2 == 1 ? offsets.plus : offsets.minus;
    sign.push_back(j * (3 * j - 1) / 2);
    sign.push_back(j * (3 * j + 1) / 2);
  }
  return offsets;
}

// Partitions of n into parts of size at most k, modulo the lanes' primes,
// with a of n+1 entries to work in.
template <typename V>
COMBCALC_ALWAYS_INLINE V CountByTable(std::int64_t k, V q, std::span<V> a) {
  const std::size_t size = a.size();
  std::fill(a.begin(), a.end(), V{});
  a[0] = Ones<V>();
  for (std::size_t part = 1; part <= static_cast<std::size_t>(k) && part < size; ++part) {
    for (std::size_t m = part; m < size; ++m) a[m] = AddMod(a[m], a[m - part], q);
  }
  return a[size - 1];
}

// p(m) for m < p.size() modulo the lanes' primes by Euler's recurrence,
// kBlock entries at a time. An offset of kBlock or more reaches only
// entries before the block, so its terms go into the whole block at once,
// four offsets a pass over contiguous entries; the nearer offsets, which
// reach into the block, entry by entry. The terms of one sign add up
// unreduced (under 512 of them), and the block's sums are reduced last.
constexpr std::size_t kBlock = 64;
template <typename V>
COMBCALC_ALWAYS_INLINE void AddFarTerms(std::span<const V> p, std::span<const std::size_t> offsets,
                                        std::size_t start, std::span<V> sums) {
  const std::size_t end = start + sums.size();
  const auto first = std::lower_bound(offsets.begin(), offsets.end(), kBlock);
  const auto far = std::span(first, std::upper_bound(first, offsets.end(), end - 1));
  std::size_t i = 0;
  // Offsets rise, so the last of four below start leaves all four whole.
  for (; i + 4 <= far.size() && far[i + 3] <= start; i += 4) {
    const V* a = p.data() + (start - far[i]);
    const V* b = p.data() + (start - far[i + 1]);
    const V* c = p.data() + (start - far[i + 2]);
    const V* d = p.data() + (start - far[i + 3]);
    for (std::size_t j = 0; j < sums.size(); ++j) sums[j] += (a[j] + b[j]) + (c[j] + d[j]);
  }
  for (; i < far.size(); ++i) {
    for (std::size_t m = std::max(start, far[i]); m < end; ++m) sums[m - start] += p[m - far[i]];
  }
}
template <typename V>
COMBCALC_ALWAYS_INLINE void PartitionNumbersModulo(V q, const PentagonalOffsets& offsets,
                                                   std::span<V> p) {
  const V bias = q << 9;  // 512 q: above any sum of residues of one sign
  p[0] = Ones<V>();
  for (std::size_t start = 1; start < p.size(); start += kBlock) {
    const std::size_t count = std::min(kBlock, p.size() - start);
    std::array<V, kBlock> plus{};
    std::array<V, kBlock> minus{};
    AddFarTerms<V>(p, offsets.plus, start, std::span(plus).first(count));
    AddFarTerms<V>(p, offsets.minus, start, std::span(minus).first(count));
    for (std::size_t m = start; m < start + count; ++m) {
      V plusSum = plus[m - start];
      V minusSum = minus[m - start];
      for (const std::size_t offset : offsets.plus) {
        if (offset >= kBlock || offset > m) break;
        plusSum += p[m - offset];
      }
      for (const std::size_t offset : offsets.minus) {
        if (offset >= kBlock || offset > m) break;
        minusSum += p[m - offset];
      }
      p[m] = Reduce(plusSum + (bias - minusSum), q);
    }
  }
}

// p(m) by Euler's pentagonal recurrence. With R(x) = prod_{i>k} (1 - x^i),
// the generating function of the count is P(x) R(x), P that of p. R is
// unfolded from the inside: with e_j = jk + j(j+1)/2,
//   R = sum_j (-1)^j x^(e_j) / ((1-x)...(1-x^j)),
// and V_j = (-1)^j + x^(k+j+1) V_(j+1) / (1 - x^(j+1)) gives V_0 = R, each
// step over the coefficients from e_j to n only, so that at most about
// sqrt(2n) steps of at most n additions suffice for every k. p and v have
// n+1 entries each; v is not read where k >= n. sumOfP: p(0) + ... + p(n)
// instead.
template <typename V>
COMBCALC_ALWAYS_INLINE V CountByPentagonalNumbers(std::int64_t k, bool sumOfP, V q,
                                                  const PentagonalOffsets& offsets, std::span<V> p,
                                                  std::span<V> v) {
  constexpr std::size_t kLanes = kLanesOf<V>;
  const std::size_t size = p.size();
  const auto n = static_cast<std::int64_t>(size) - 1;
  PartitionNumbersModulo<V>(q, offsets, p);
  if (sumOfP) {
    V total{};
    for (const V& residue : p) total = AddMod(total, residue, q);
    return total;
  }
  if (k >= n) return p[size - 1];

  const auto e = [k](std::int64_t j) { return j * k + j * (j + 1) / 2; };
  std::int64_t top = 0;
  while (e(top + 1) <= n) ++top;
  std::fill(v.begin(), v.end(), V{});
  const auto setSign = [&](std::int64_t j) {
    v[static_cast<std::size_t>(e(j))] = j % 2 == 0 ? Ones<V>() : q - 1;
  };
  setSign(top);
  for (std::int64_t j = top - 1; j >= 0; --j) {
    const auto from = static_cast<std::size_t>(e(j + 1));
    const auto stride = static_cast<std::size_t>(j + 1);
    for (std::size_t m = from + stride; m < size; ++m) v[m] = AddMod(v[m], v[m - stride], q);
    setSign(j);
  }
  std::array<Wide, kLanes> sum{};
  for (std::size_t m = 0; m < size; ++m) {
    for (std::size_t t = 0; t < kLanes; ++t) {
      sum[t] += MultiplyWide(v[m][t], p[size - 1 - m][t]);
    }
  }
  V count{};
  for (std::size_t t = 0; t < kLanes; ++t) count[t] = RemainderWide(sum[t], q[t]);
  return count;
}

// The residues one worker computes in, reused from group to group, in the
// lanes of the way's loops.
struct Workspace {
  std::vector<Lanes> first;
  std::vector<Lanes> second;
  // Four lanes an entry, from the first address that is a multiple of
  // 32 bytes: the AVX2 loops assume that alignment, which the allocator
  // does not give a vector type outside them.
  std::vector<std::uint64_t> wideFirst;
  std::vector<std::uint64_t> wideSecond;
};
#if COMBCALC_PARTITION_AVX2
std::span<WideLanes> WideEntries(std::vector<std::uint64_t>& storage) {
  if (storage.empty()) return {};
  void* start = storage.data();
  std::size_t bytes = storage.size() * sizeof(std::uint64_t);
  std::align(sizeof(WideLanes), sizeof(WideLanes), start, bytes);
  return {static_cast<WideLanes*>(start), bytes / sizeof(WideLanes)};
}
#endif

struct WayFigures {
  std::int64_t k;
  bool sumOfP;
  bool byTable;
};
// One group of primes through either way: their residues into out. The
// primes and residues go as plain integers, so that this may be inlined
// into a caller compiled for AVX2 while the loops' lanes are vectors.
template <typename V>
COMBCALC_ALWAYS_INLINE void CountGroup(const WayFigures& way, const PentagonalOffsets& offsets,
                                       std::span<const std::uint64_t> primes,
                                       std::span<std::uint64_t> out, std::span<V> first,
                                       std::span<V> second) {
  V q{};
  for (std::size_t t = 0; t < kLanesOf<V>; ++t) q[t] = primes[t];
  const V r = way.byTable
                  ? CountByTable<V>(way.k, q, first)
                  : CountByPentagonalNumbers<V>(way.k, way.sumOfP, q, offsets, first, second);
  for (std::size_t t = 0; t < kLanesOf<V>; ++t) out[t] = r[t];
}
#if COMBCALC_PARTITION_AVX2
// The same loops inlined into this one function, compiled for AVX2. Its
// callers are not, so no vector crosses its boundary by value.
__attribute__((target("avx2"))) void CountWideGroup(
    const WayFigures& way, const PentagonalOffsets& offsets, std::span<const std::uint64_t> primes,
    std::span<std::uint64_t> out, std::span<WideLanes> first, std::span<WideLanes> second) {
  CountGroup<WideLanes>(way, offsets, primes, out, first, second);
}
#endif

// The way of computing the count, the same for every group of primes.
class Way {
 public:
  Way(std::int64_t n, std::int64_t k, bool sumOfP, bool wide)
      : n_(n),
        figures_{sumOfP ? n : k, sumOfP,
                 !sumOfP && TableAdditions(n, k) <= PentagonalAdditions(n, k)},
        wide_(wide) {
    if (!figures_.byTable) offsets_ = PentagonalOffsetsBelow(static_cast<std::size_t>(n) + 1);
  }

  // The primes that go side by side.
  std::size_t Width() const { return wide_ ? kLanesOf<WideLanes> : kLanesOf<Lanes>; }

  Workspace NewWorkspace() const {
    const auto size = static_cast<std::size_t>(n_) + 1;
    const bool second = !figures_.byTable && figures_.k < n_;
    Workspace space;
    if (wide_) {
      // One entry more, for the alignment.
      space.wideFirst.resize((size + 1) * kLanesOf<WideLanes>);
      if (second) space.wideSecond.resize((size + 1) * kLanesOf<WideLanes>);
    } else {
      space.first.resize(size);
      if (second) space.second.resize(size);
    }
    return space;
  }
  // The residues of group g's primes into residues[g * Width() ...].
  void Count(std::size_t g, std::span<std::uint64_t> residues, Workspace& space) const {
    const std::size_t lanes = Width();
    const auto primes = std::span(kPrimes).subspan(g * lanes, lanes);
    const auto out = residues.subspan(g * lanes, lanes);
#if COMBCALC_PARTITION_AVX2
    if (wide_) {
      const auto size = static_cast<std::size_t>(n_) + 1;
      const std::span<WideLanes> second = WideEntries(space.wideSecond);
      CountWideGroup(figures_, offsets_, primes, out, WideEntries(space.wideFirst).first(size),
                     second.empty() ? second : second.first(size));
      return;
    }
#endif
    CountGroup<Lanes>(figures_, offsets_, primes, out, space.first, space.second);
  }

 private:
  std::int64_t n_;
  WayFigures figures_;
  bool wide_;
  PentagonalOffsets offsets_;
};

// The groups of primes, each taken by the next worker free from a shared
// counter: whatever number of workers runs, every group is counted once.
class GroupRun {
 public:
  GroupRun(const Way& way, std::span<std::uint64_t> residues, const PartitionThreadFaults& faults)
      : way_(way), residues_(residues), faults_(faults) {}

  // Counts groups until none is left or some worker failed; a failure is
  // kept in failure, not thrown, so that it crosses back from any thread.
  void Work(Workspace& space, std::exception_ptr& failure) noexcept {
    try {
      const std::size_t groups = residues_.size() / way_.Width();
      // Once one worker failed the count is lost, so the others stop at
      // their next group.
      while (!failed_.load(std::memory_order_relaxed)) {
        const std::size_t g = next_.fetch_add(1, std::memory_order_relaxed);
        if (g >= groups) break;
        if (faults_.beforeGroup) faults_.beforeGroup(g);
        way_.Count(g, residues_, space);
      }
    } catch (...) {
      failure = std::current_exception();
      failed_.store(true, std::memory_order_relaxed);
    }
  }

 private:
  const Way& way_;
  std::span<std::uint64_t> residues_;
  const PartitionThreadFaults& faults_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> failed_{false};
};

// One worker: the calling thread, or a thread of its own.
struct Worker {
  GroupRun* run = nullptr;
  Workspace space;
  std::exception_ptr failure;
};

#ifdef COMBCALC_EXACT_THREADS
void* RunWorker(void* worker) {
  auto& w = *static_cast<Worker*>(worker);
  w.run->Work(w.space, w.failure);
  return nullptr;
}

#if COMBCALC_POSIX
// A thread's stack: the loops take under 10 KiB, in an ASan build too; the
// rest is room for a sanitizer's own frames and an exception's unwinding.
constexpr std::size_t kStackBytes = std::size_t{256} * 1024;

// A thread joined when this goes, if it started.
class JoinedThread {
 public:
  JoinedThread() = default;
  JoinedThread(const JoinedThread&) = delete;
  JoinedThread& operator=(const JoinedThread&) = delete;
  ~JoinedThread() {
    if (started_) pthread_join(thread_, nullptr);
  }

  // Whether the system started run(arg): it refuses when out of memory or
  // of threads, leaving nothing to join.
  bool Start(void* (*run)(void*), void* arg) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    const long least = sysconf(_SC_THREAD_STACK_MIN);
    const std::size_t stack =
        std::max(kStackBytes, least > 0 ? static_cast<std::size_t>(least) : std::size_t{0});
    started_ = pthread_attr_setstacksize(&attributes, stack) == 0 &&
               pthread_create(&thread_, &attributes, run, arg) == 0;
    pthread_attr_destroy(&attributes);
    return started_;
  }

 private:
  pthread_t thread_{};
  bool started_ = false;
};
#else
// A thread joined when this goes, if it started.
class JoinedThread {
 public:
  // Whether the system started run(arg): it refuses when out of memory or
  // of threads, leaving nothing to join.
  bool Start(void* (*run)(void*), void* arg) {
    try {
      thread_ = std::jthread(run, arg);
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }

 private:
  std::jthread thread_;
};
#endif
#endif

}  // namespace

namespace {

// The count of the way from the residues of its bound's primes.
void CountByResidues(mpz_ptr out, std::int64_t n, std::int64_t k, bool sumOfP, unsigned threads,
                     const PartitionThreadFaults& faults, ResidueLoops loops) {
  if (n > kLargestN) throw std::logic_error("partition count beyond its residues");
  // The sum of n+1 numbers up to p(n).
  const int bits =
      CountBitsBound(n, k) +
      (sumOfP ? static_cast<int>(std::bit_width(static_cast<std::uint64_t>(n) + 1)) : 0);
#if COMBCALC_PARTITION_AVX2
  const bool wide = loops == ResidueLoops::kFastest && VectorUnitHasAvx2AndFma();
#else
  const bool wide = false;
  (void)loops;
#endif
  const Way way(n, k, sumOfP, wide);
  const auto groups = static_cast<std::size_t>(bits / kPrimeBits) / way.Width() + 1;
  const std::size_t primes = groups * way.Width();
  if (primes > kPrimes.size()) throw std::logic_error("partition count beyond the primes");
  std::vector<std::uint64_t> residues(primes);
  GroupRun run(way, residues, faults);
#ifdef COMBCALC_EXACT_THREADS
  // Below this a thread costs more than its share of the residues.
  constexpr std::int64_t kThreadsFromN = 6000;
  if (threads == 0) threads = n < kThreadsFromN ? 1 : UsableCpus();
  threads = std::max(1U, std::min<unsigned>(threads, static_cast<unsigned>(groups)));
#else
  threads = 1;
#endif
  // Every workspace is allocated here, before any thread starts: the
  // workers' loops never call malloc, so that glibc maps them no arenas of
  // their own, and a shortage of memory is thrown here, with nothing to join.
  std::vector<Worker> workers(threads);
  for (Worker& w : workers) {
    w.run = &run;
    w.space = way.NewWorkspace();
  }
  {
#ifdef COMBCALC_EXACT_THREADS
    // Declared after the workers whose workspaces they use, so that they
    // are joined before those go, on every way out of this block.
    std::vector<JoinedThread> started(threads - 1);
    for (unsigned t = 1; t < threads; ++t) {
      // A refused start tells that the next would be refused too; the
      // workers running share the groups left.
      if (t - 1 == faults.failingStart || !started[t - 1].Start(RunWorker, &workers[t])) break;
    }
#endif
    run.Work(workers[0].space, workers[0].failure);
  }
  for (const Worker& w : workers) {
    if (w.failure) std::rethrow_exception(w.failure);
  }

  // Garner's mixed radix: count = d_0 + q_0 (d_1 + q_1 (d_2 + ...)).
  std::vector<std::uint64_t> digits(primes);
  for (std::size_t i = 0; i < primes; ++i) {
    const std::uint64_t q = kPrimes[i];
    std::uint64_t value = 0;
    std::uint64_t radix = 1;
    for (std::size_t j = 0; j < i; ++j) {
      value = AddMod(value, MulMod(digits[j] % q, radix, q), q);
      radix = MulMod(radix, kPrimes[j] % q, q);
    }
    digits[i] = MulMod(SubMod(residues[i], value, q), PowMod(radix, q - 2, q), q);
  }
  Big factor;
  Big digit;
  mpz_set_ui(out, 0);
  for (std::size_t i = primes; i-- > 0;) {
    SetU64(factor.get(), kPrimes[i]);
    mpz_mul(out, out, factor.get());
    SetU64(digit.get(), digits[i]);
    mpz_add(out, out, digit.get());
  }
}

}  // namespace

void PartitionsAtMostByResidues(mpz_ptr out, std::int64_t n, std::int64_t k, unsigned threads,
                                const PartitionThreadFaults& faults, ResidueLoops loops) {
  CountByResidues(out, n, k, false, threads, faults, loops);
}

void PartitionNumbersBelowByResidues(mpz_ptr out, std::int64_t count, unsigned threads,
                                     ResidueLoops loops) {
  if (count <= 0) {
    mpz_set_ui(out, 0);
    return;
  }
  CountByResidues(out, count - 1, count - 1, true, threads, {}, loops);
}

namespace {

// floor(sqrt(x)), exact whatever the square root's rounding.
std::uint64_t IntegerSqrt(std::uint64_t x) {
  auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(x)));
  while (r > 0 && r * r > x) --r;
  while ((r + 1) * (r + 1) <= x) ++r;
  return r;
}

// With 2k >= n, a largest part j > k leaves any partition of n - j < j, so
// p(n, at most k) = p(n) - (p(0) + ... + p(n-k-1)): p(n) by its formula
// (work sqrt(n)) and the sum by the residue table of n - k. Taken where
// that table is smaller than the count's own.
std::uint64_t TailWork(Count n, Count k) {
  return std::max(IntegerSqrt(n), k >= n ? 0 : n - k);
}
bool ByTail(Count n, Count k) {
  return 2 * k >= n && TailWork(n, k) < n;
}

}  // namespace

void PartitionsAtMostCount(mpz_ptr out, Count n, Count k) {
  if (n == 0 || k <= 1) {
    mpz_set_ui(out, n == 0 || k == 1 ? 1 : 0);
  } else if (k == 2) {
    SetU64(out, n / 2 + 1);
  } else if (ByTail(n, k)) {
    PartitionNumber(out, static_cast<std::int64_t>(n));
    if (k < n) {
      Big below;
      PartitionNumbersBelowByResidues(below.get(), static_cast<std::int64_t>(n - k));
      mpz_sub(out, out, below.get());
    }
  } else {
    PartitionsAtMostByResidues(out, static_cast<std::int64_t>(n), static_cast<std::int64_t>(k));
  }
}
// The largest residue table the count takes, or sqrt(n) for p(n).
std::uint64_t PartitionsAtMostWork(Count n, Count k) {
  if (k <= 2 || n <= 1) return 0;
  return ByTail(n, k) ? TailWork(n, k) : n;
}

namespace {

// The estimates in MPFR, which rounds every step correctly: the same bits
// on every build (a C library's exp and log differ in their last bits, and
// the x87 unit's doubles in more), so the same digits.
constexpr mpfr_prec_t kEstimateBits = 96;

// floor(log10) + 1 of a count whose natural logarithm is ln.
std::optional<std::uint64_t> DigitsOfLn(mpfr_ptr ln) {
  Real log10(kEstimateBits);
  mpfr_set_ui(log10.get(), 10, MPFR_RNDN);
  mpfr_log(log10.get(), log10.get(), MPFR_RNDN);
  mpfr_div(log10.get(), ln, log10.get(), MPFR_RNDN);
  if (!mpfr_number_p(log10.get()) || mpfr_sgn(log10.get()) < 0) return std::nullopt;
  mpfr_floor(log10.get(), log10.get());
  return static_cast<std::uint64_t>(mpfr_get_d(log10.get(), MPFR_RNDN)) + 1;
}

void SetCount(mpfr_ptr out, Count x) {
  mpfr_set_d(out, static_cast<double>(x), MPFR_RNDN);  // exact: x < 2^53
}

// Hardy and Ramanujan: p(m) ~ exp(pi sqrt(2m/3)) / (4 m sqrt 3), relatively
// within 1/sqrt(m).
std::optional<std::uint64_t> PartitionDigits(Count m) {
  const LibraryCacheScope caches;
  Real ln(kEstimateBits);
  Real x(kEstimateBits);
  Real pi(kEstimateBits);
  SetCount(x.get(), m);
  mpfr_mul_ui(ln.get(), x.get(), 2, MPFR_RNDN);
  mpfr_div_ui(ln.get(), ln.get(), 3, MPFR_RNDN);
  mpfr_sqrt(ln.get(), ln.get(), MPFR_RNDN);
  mpfr_const_pi(pi.get(), MPFR_RNDN);
  mpfr_mul(ln.get(), ln.get(), pi.get(), MPFR_RNDN);
  // ln(4 sqrt(3) m) = ln(48 m^2) / 2
  mpfr_sqr(x.get(), x.get(), MPFR_RNDN);
  mpfr_mul_ui(x.get(), x.get(), 48, MPFR_RNDN);
  mpfr_log(x.get(), x.get(), MPFR_RNDN);
  mpfr_div_2ui(x.get(), x.get(), 1, MPFR_RNDN);
  mpfr_sub(ln.get(), ln.get(), x.get(), MPFR_RNDN);
  return DigitsOfLn(ln.get());
}

// ln p(n, at most k) by the saddle point of prod_{i<=k} 1/(1 - x^i) at
// x = e^-t. Its logarithm Phi(t) is that of all parts (Dedekind's eta:
// pi^2/(6t) + ln(t/(2 pi))/2 - t/24, off by e^(-4 pi^2/t)) less the parts
// above k, by Euler-Maclaurin with h(s) = -ln(1 - e^-s), h1, h2, h3 its
// derivatives, and w = kt:
//   Phi = pi^2/(6t) + ln(t/(2 pi))/2 - t/24 - Li2(e^-w)/t + h(w)/2 + t h1(w)/12.
// The saddle n + Phi'(t) = 0 is found by bisection on ln t (Phi' rises)
// from a fixed bracket, and ln p = n t + Phi(t) - ln(2 pi Phi''(t))/2.
class SaddlePoint {
 public:
  SaddlePoint(Count n, Count k) {
    SetCount(n_.get(), n);
    SetCount(k_.get(), k);
    mpfr_const_pi(pi_.get(), MPFR_RNDN);
    mpfr_sqr(pi2_.get(), pi_.get(), MPFR_RNDN);
  }

  // n + Phi'(t) > 0: t lies above the saddle.
  bool Above(mpfr_ptr t) {
    Terms(t);
    First(t, value_.get());
    mpfr_add(value_.get(), value_.get(), n_.get(), MPFR_RNDN);
    return mpfr_sgn(value_.get()) > 0;
  }

  void LnCount(mpfr_ptr t, mpfr_ptr out) {
    Terms(t);
    mpfr_div_ui(out, pi2_.get(), 6, MPFR_RNDN);
    mpfr_sub(out, out, li_.get(), MPFR_RNDN);
    mpfr_div(out, out, t, MPFR_RNDN);  // (pi^2/6 - Li2)/t
    mpfr_div(a_.get(), t, pi_.get(), MPFR_RNDN);
    mpfr_div_2ui(a_.get(), a_.get(), 1, MPFR_RNDN);
    mpfr_log(a_.get(), a_.get(), MPFR_RNDN);
    mpfr_div_2ui(a_.get(), a_.get(), 1, MPFR_RNDN);
    mpfr_add(out, out, a_.get(), MPFR_RNDN);
    mpfr_div_ui(a_.get(), t, 24, MPFR_RNDN);
    mpfr_sub(out, out, a_.get(), MPFR_RNDN);
    mpfr_div_2ui(a_.get(), h_.get(), 1, MPFR_RNDN);
    mpfr_add(out, out, a_.get(), MPFR_RNDN);
    mpfr_set_ui(a_.get(), 1, MPFR_RNDN);
    AddProduct(out, t, h1_.get(), a_.get(), 12);
    AddProduct(out, n_.get(), t, a_.get(), 1);
    Second(t, value_.get());
    mpfr_mul(a_.get(), value_.get(), pi_.get(), MPFR_RNDN);
    mpfr_mul_2ui(a_.get(), a_.get(), 1, MPFR_RNDN);
    mpfr_log(a_.get(), a_.get(), MPFR_RNDN);
    mpfr_div_2ui(a_.get(), a_.get(), 1, MPFR_RNDN);
    mpfr_sub(out, out, a_.get(), MPFR_RNDN);
  }

 private:
  // out += a b c / d, the shape of most terms below.
  void AddProduct(mpfr_ptr out, mpfr_srcptr a, mpfr_srcptr b, mpfr_srcptr c, long d) {
    mpfr_mul(b_.get(), a, b, MPFR_RNDN);
    mpfr_mul(b_.get(), b_.get(), c, MPFR_RNDN);
    mpfr_div_si(b_.get(), b_.get(), d, MPFR_RNDN);
    mpfr_add(out, out, b_.get(), MPFR_RNDN);
  }

  // h and its derivatives at w = kt, in y = e^-w and r = 1 - y, which
  // neither overflow for large w nor cancel for small w, and Li2(e^-w):
  // h = -ln r, h1 = -y/r, h2 = y/r^2, h3 = -y(1+y)/r^3.
  void Terms(mpfr_ptr t) {
    mpfr_mul(w_.get(), k_.get(), t, MPFR_RNDN);
    mpfr_neg(a_.get(), w_.get(), MPFR_RNDN);
    mpfr_exp(y_.get(), a_.get(), MPFR_RNDN);
    mpfr_expm1(r_.get(), a_.get(), MPFR_RNDN);
    mpfr_neg(r_.get(), r_.get(), MPFR_RNDN);
    mpfr_log(h_.get(), r_.get(), MPFR_RNDN);
    mpfr_neg(h_.get(), h_.get(), MPFR_RNDN);
    mpfr_div(h1_.get(), y_.get(), r_.get(), MPFR_RNDN);
    mpfr_neg(h1_.get(), h1_.get(), MPFR_RNDN);
    mpfr_div(h2_.get(), y_.get(), r_.get(), MPFR_RNDN);
    mpfr_div(h2_.get(), h2_.get(), r_.get(), MPFR_RNDN);
    mpfr_add_ui(h3_.get(), y_.get(), 1, MPFR_RNDN);
    mpfr_mul(h3_.get(), h3_.get(), h2_.get(), MPFR_RNDN);
    mpfr_div(h3_.get(), h3_.get(), r_.get(), MPFR_RNDN);
    mpfr_neg(h3_.get(), h3_.get(), MPFR_RNDN);
    mpfr_li2(li_.get(), y_.get(), MPFR_RNDN);
  }

  // Phi'(t) = (Li2 - pi^2/6)/t^2 + 1/(2t) - 1/24 + k h/t + k h1/2 + h1/12
  //           + t k h2/12
  void First(mpfr_ptr t, mpfr_ptr out) {
    mpfr_div_ui(out, pi2_.get(), 6, MPFR_RNDN);
    mpfr_sub(out, li_.get(), out, MPFR_RNDN);
    mpfr_div(out, out, t, MPFR_RNDN);
    mpfr_div(out, out, t, MPFR_RNDN);
    mpfr_ui_div(c_.get(), 1, t, MPFR_RNDN);  // 1/t
    mpfr_div_2ui(a_.get(), c_.get(), 1, MPFR_RNDN);
    mpfr_add(out, out, a_.get(), MPFR_RNDN);
    mpfr_set_ui(a_.get(), 1, MPFR_RNDN);
    AddProduct(out, a_.get(), a_.get(), a_.get(), -24);
    AddProduct(out, k_.get(), h_.get(), c_.get(), 1);
    AddProduct(out, k_.get(), h1_.get(), a_.get(), 2);
    AddProduct(out, a_.get(), h1_.get(), a_.get(), 12);
    AddProduct(out, t, k_.get(), h2_.get(), 12);
  }

  // Phi''(t) = (pi^2/3 - 2 Li2)/t^3 - 1/(2t^2) - 2k h/t^2 + k^2 h1/t
  //            + k^2 h2/2 + k h2/6 + t k^2 h3/12
  void Second(mpfr_ptr t, mpfr_ptr out) {
    mpfr_ui_div(c_.get(), 1, t, MPFR_RNDN);  // 1/t
    mpfr_div_ui(out, pi2_.get(), 3, MPFR_RNDN);
    mpfr_mul_2ui(a_.get(), li_.get(), 1, MPFR_RNDN);
    mpfr_sub(out, out, a_.get(), MPFR_RNDN);
    mpfr_mul(out, out, c_.get(), MPFR_RNDN);
    mpfr_set_ui(a_.get(), 1, MPFR_RNDN);
    AddProduct(out, a_.get(), a_.get(), a_.get(), -2);
    AddProduct(out, k_.get(), h_.get(), a_.get(), -1);
    AddProduct(out, k_.get(), h_.get(), a_.get(), -1);
    mpfr_mul(out, out, c_.get(), MPFR_RNDN);  // the terms so far over t^2
    mpfr_sqr(d_.get(), k_.get(), MPFR_RNDN);
    AddProduct(out, d_.get(), h1_.get(), a_.get(), 1);
    mpfr_mul(out, out, c_.get(), MPFR_RNDN);  // and k^2 h1 over t
    AddProduct(out, d_.get(), h2_.get(), a_.get(), 2);
    AddProduct(out, k_.get(), h2_.get(), a_.get(), 6);
    AddProduct(out, t, d_.get(), h3_.get(), 12);
  }

  Real n_{kEstimateBits}, k_{kEstimateBits}, pi_{kEstimateBits}, pi2_{kEstimateBits};
  Real w_{kEstimateBits}, y_{kEstimateBits}, r_{kEstimateBits}, h_{kEstimateBits};
  Real h1_{kEstimateBits}, h2_{kEstimateBits}, h3_{kEstimateBits}, li_{kEstimateBits};
  // Scratch: a_, b_ (AddProduct's), c_ and d_ within a derivative,
  // value_ for a derivative's result; none is an argument's output.
  Real a_{kEstimateBits}, b_{kEstimateBits}, c_{kEstimateBits}, d_{kEstimateBits};
  Real value_{kEstimateBits};
};

std::optional<std::uint64_t> PartitionsAtMostByTheSaddle(Count n, Count k) {
  const LibraryCacheScope caches;
  SaddlePoint saddle(n, k);
  // ln t from -27.75 (t = 9e-13, below the saddle for every n and k of a
  // block) to 2.125 (t = 8.4, above it): 2^-45 of the bracket leaves t
  // within 1e-12 of the saddle, where ln p moves by far less than a digit.
  Real low(kEstimateBits);
  Real high(kEstimateBits);
  Real t(kEstimateBits);
  mpfr_set_d(low.get(), -27.75, MPFR_RNDN);
  mpfr_set_d(high.get(), 2.125, MPFR_RNDN);
  const auto middle = [&] {
    mpfr_add(t.get(), low.get(), high.get(), MPFR_RNDN);
    mpfr_div_2ui(t.get(), t.get(), 1, MPFR_RNDN);
  };
  for (int step = 0; step < 45; ++step) {
    middle();
    Real lnT(kEstimateBits);
    mpfr_set(lnT.get(), t.get(), MPFR_RNDN);
    mpfr_exp(t.get(), t.get(), MPFR_RNDN);
    mpfr_set(saddle.Above(t.get()) ? high.get() : low.get(), lnT.get(), MPFR_RNDN);
  }
  middle();
  mpfr_exp(t.get(), t.get(), MPFR_RNDN);
  Real ln(kEstimateBits);
  saddle.LnCount(t.get(), ln.get());
  return DigitsOfLn(ln.get());
}

}  // namespace

// Beyond the limit: p(n) at k >= n; at 2k >= n, p(n) less the partition
// numbers below n - k < n/2, under p(n) n^2 e^(-0.7 sqrt n), which leaves
// p(n)'s digits or one fewer; else the saddle point.
std::optional<std::uint64_t> PartitionsAtMostDigits(Count n, Count k) {
  if (k >= n || 2 * k >= n) return PartitionDigits(n);
  return PartitionsAtMostByTheSaddle(n, k);
}

void PartitionsExactlyCount(mpz_ptr out, Count n, Count k) {
  if (k > n) {
    mpz_set_ui(out, 0);
  } else if (k == 0) {
    mpz_set_ui(out, n == 0 ? 1 : 0);
  } else {
    PartitionsAtMostCount(out, n - k, k);
  }
}
std::uint64_t PartitionsExactlyWork(Count n, Count k) {
  return k > n ? 0 : PartitionsAtMostWork(n - k, k);
}
std::optional<std::uint64_t> PartitionsExactlyDigits(Count n, Count k) {
  if (2 * k >= n) return PartitionDigits(n - k);
  return PartitionsAtMostDigits(n - k, k);
}

}  // namespace combcalc::exact_detail
