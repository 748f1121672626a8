#include "exact/partition_counts.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <exception>
#include <numbers>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/platform.h"
#include "exact/big_integer.h"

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

// Sums of products of two residues, and one product before its reduction:
// 128 bits where the compiler has them, two 64-bit halves where it has not
// (32-bit targets), with the same results.
#if COMBCALC_INT128
__extension__ using Wide = unsigned __int128;
Wide MulWide(std::uint64_t a, std::uint64_t b) {
  return static_cast<Wide>(a) * b;
}
std::uint64_t ModWide(Wide x, std::uint64_t q) {
  return static_cast<std::uint64_t>(x % q);
}
#else
struct Wide {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  Wide& operator+=(Wide other) {
    low += other.low;
    high += other.high + (low < other.low ? 1 : 0);
    return *this;
  }
};
Wide MulWide(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xffffffffU, a1 = a >> 32, b0 = b & 0xffffffffU, b1 = b >> 32;
  const std::uint64_t low = a0 * b0;
  const std::uint64_t middle1 = a1 * b0;
  const std::uint64_t middle2 = a0 * b1;
  const std::uint64_t middle = (low >> 32) + (middle1 & 0xffffffffU) + (middle2 & 0xffffffffU);
  return {a1 * b1 + (middle1 >> 32) + (middle2 >> 32) + (middle >> 32),
          (middle << 32) | (low & 0xffffffffU)};
}
// Bit by bit: the remainder stays below q < 2^63, so its doubling fits.
std::uint64_t ModWide(Wide x, std::uint64_t q) {
  std::uint64_t r = x.high % q;
  for (int bit = 63; bit >= 0; --bit) {
    r = (r << 1) | ((x.low >> bit) & 1U);
    if (r >= q) r -= q;
  }
  return r;
}
#endif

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
// The residues of this many primes go through each loop side by side, as
// one vector of the compiler's (GCC and Clang); where the machine has no
// such vectors, it splits them.
constexpr std::size_t kLanes = 2;
// Passing these by value changes the ABI on targets without vector
// registers (i386 without SSE), which GCC warns of; every function taking
// them is internal to this file, so no ABI boundary is crossed.
#if COMBCALC_GCC
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
using Lanes = std::uint64_t __attribute__((vector_size(kLanes * sizeof(std::uint64_t))));
constexpr Lanes kOnes = {1, 1};
static_assert(kLanes == 2, "kOnes has one 1 for each lane");
// Above this the residues of one sign could overflow before they are reduced.
constexpr std::int64_t kLargestN = 300000;

// a + b modulo q, for a, b < q < 2^63, without a branch.
Lanes AddMod(Lanes a, Lanes b, Lanes q) {
  const Lanes s = a + b - q;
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
  return ModWide(MulWide(a, b), q);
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
// (terms added unreduced, so at about half the price) and R below.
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
Lanes CountByTable(std::int64_t k, Lanes q, std::span<Lanes> a) {
  const std::size_t size = a.size();
  std::fill(a.begin(), a.end(), Lanes{});
  a[0] = kOnes;
  for (std::size_t part = 1; part <= static_cast<std::size_t>(k) && part < size; ++part) {
    for (std::size_t m = part; m < size; ++m) a[m] = AddMod(a[m], a[m - part], q);
  }
  return a[size - 1];
}

// p(m) by Euler's pentagonal recurrence. With R(x) = prod_{i>k} (1 - x^i),
// the generating function of the count is P(x) R(x), P that of p. R is
// unfolded from the inside: with e_j = jk + j(j+1)/2,
//   R = sum_j (-1)^j x^(e_j) / ((1-x)...(1-x^j)),
// and V_j = (-1)^j + x^(k+j+1) V_(j+1) / (1 - x^(j+1)) gives V_0 = R, each
// step over the coefficients from e_j to n only, so that at most about
// sqrt(2n) steps of at most n additions suffice for every k. p and v have
// n+1 entries each; v is not read where k >= n.
Lanes CountByPentagonalNumbers(std::int64_t k, Lanes q, const PentagonalOffsets& offsets,
                               std::span<Lanes> p, std::span<Lanes> v) {
  const std::size_t size = p.size();
  const auto n = static_cast<std::int64_t>(size) - 1;
  const Lanes bias = q << 9;  // 512 q: above any sum of residues of one sign

  p[0] = kOnes;
  std::size_t plusCount = 0;
  std::size_t minusCount = 0;
  for (std::size_t m = 1; m < size; ++m) {
    while (plusCount < offsets.plus.size() && offsets.plus[plusCount] <= m) ++plusCount;
    while (minusCount < offsets.minus.size() && offsets.minus[minusCount] <= m) ++minusCount;
    Lanes plus{};
    Lanes minus{};
    for (const std::size_t offset : std::span(offsets.plus).first(plusCount)) {
      plus += p[m - offset];
    }
    for (const std::size_t offset : std::span(offsets.minus).first(minusCount)) {
      minus += p[m - offset];
    }
    const Lanes sum = plus + (bias - minus);
    for (std::size_t t = 0; t < kLanes; ++t) p[m][t] = sum[t] % q[t];
  }
  if (k >= n) return p[size - 1];

  const auto e = [k](std::int64_t j) { return j * k + j * (j + 1) / 2; };
  std::int64_t top = 0;
  while (e(top + 1) <= n) ++top;
  std::fill(v.begin(), v.end(), Lanes{});
  const auto setSign = [&](std::int64_t j) {
    v[static_cast<std::size_t>(e(j))] = j % 2 == 0 ? kOnes : q - 1;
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
      sum[t] += MulWide(v[m][t], p[size - 1 - m][t]);
    }
  }
  Lanes count{};
  for (std::size_t t = 0; t < kLanes; ++t) count[t] = ModWide(sum[t], q[t]);
  return count;
}

// The residues one worker computes in, reused from group to group.
struct Workspace {
  std::vector<Lanes> first;
  std::vector<Lanes> second;
};

// The way of computing the count, the same for every group of primes.
class Way {
 public:
  Way(std::int64_t n, std::int64_t k)
      : n_(n), k_(k), byTable_(2 * TableAdditions(n, k) <= PentagonalAdditions(n, k)) {
    if (!byTable_) offsets_ = PentagonalOffsetsBelow(static_cast<std::size_t>(n) + 1);
  }

  Workspace NewWorkspace() const {
    const auto size = static_cast<std::size_t>(n_) + 1;
    Workspace space;
    space.first.resize(size);
    if (!byTable_ && k_ < n_) space.second.resize(size);
    return space;
  }
  Lanes Count(Lanes q, Workspace& space) const {
    return byTable_ ? CountByTable(k_, q, space.first)
                    : CountByPentagonalNumbers(k_, q, offsets_, space.first, space.second);
  }

 private:
  std::int64_t n_;
  std::int64_t k_;
  bool byTable_;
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
      const std::size_t groups = residues_.size() / kLanes;
      // Once one worker failed the count is lost, so the others stop at
      // their next group.
      while (!failed_.load(std::memory_order_relaxed)) {
        const std::size_t g = next_.fetch_add(1, std::memory_order_relaxed);
        if (g >= groups) break;
        if (faults_.beforeGroup) faults_.beforeGroup(g);
        Lanes q{};
        for (std::size_t t = 0; t < kLanes; ++t) q[t] = kPrimes[g * kLanes + t];
        const Lanes r = way_.Count(q, space);
        for (std::size_t t = 0; t < kLanes; ++t) residues_[g * kLanes + t] = r[t];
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

void PartitionsAtMostByResidues(mpz_ptr out, std::int64_t n, std::int64_t k, unsigned threads,
                                const PartitionThreadFaults& faults) {
  if (n > kLargestN) throw std::logic_error("partition count beyond its residues");
  const auto groups = static_cast<std::size_t>(CountBitsBound(n, k) / kPrimeBits) / kLanes + 1;
  const std::size_t primes = groups * kLanes;
  if (primes > kPrimes.size()) throw std::logic_error("partition count beyond the primes");
  std::vector<std::uint64_t> residues(primes);
  const Way way(n, k);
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

void PartitionsAtMostCount(mpz_ptr out, Count n, Count k) {
  if (n == 0 || k <= 1) {
    mpz_set_ui(out, n == 0 || k == 1 ? 1 : 0);
  } else if (k == 2) {
    SetU64(out, n / 2 + 1);
  } else {
    PartitionsAtMostByResidues(out, static_cast<std::int64_t>(n), static_cast<std::int64_t>(k));
  }
}
std::uint64_t PartitionsAtMostWork(Count n, Count k) {
  return k <= 2 ? 0 : n;
}

namespace {
// Hardy and Ramanujan: p(m) ~ exp(pi sqrt(2m/3)) / (4 m sqrt 3).
std::optional<std::uint64_t> PartitionDigits(Count m) {
  const double x = static_cast<double>(m);
  return DigitsOfLog10(std::numbers::pi * std::sqrt(2.0 * x / 3.0) / std::numbers::ln10 -
                       std::log10(4.0 * x * std::numbers::sqrt3));
}
}  // namespace

// With few parts, (n + k(k+1)/4)^(k-1) / (k! (k-1)!) is within a digit of
// the count from n >= k^2 on.
std::optional<std::uint64_t> PartitionsAtMostDigits(Count n, Count k) {
  if (k >= n) return PartitionDigits(n);
  if (k > 65535 || k * k > n) return std::nullopt;
  const double kd = static_cast<double>(k);
  return DigitsOfLog10((kd - 1.0) * std::log10(static_cast<double>(n) + kd * (kd + 1.0) / 4.0) -
                       Log10Factorial(k) - Log10Factorial(k - 1));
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
