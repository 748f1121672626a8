// The software extended real per operation: dependent chains (each step
// waits for the one before, as in a factorial run) and independent streams
// (a row of values, one step each), with the engine's own loops, and the x87
// unit's long double on the same loops for comparison. The per-operation
// time is the "per_op" counter.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/platform.h"
#include "engine/soft_extended.h"

namespace {

using combcalc::SoftExtended;

constexpr int kLength = 1024;

void CountOperations(benchmark::State& state, std::int64_t perIteration) {
  state.counters["per_op"] =
      benchmark::Counter(static_cast<double>(state.iterations() * perIteration),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Random values in [1, 2) (dense significands), signs and exponents mixed in
// where asked; the same for every type.
template <typename Real>
std::vector<Real> Operands(std::uint64_t seed, int exponentSpread, bool signs) {
  std::mt19937_64 random(seed);
  std::vector<Real> values;
  values.reserve(kLength);
  for (int i = 0; i < kLength; ++i) {
    const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
    const auto exponent =
        static_cast<int>(random() % static_cast<std::uint64_t>(2 * exponentSpread + 1)) -
        exponentSpread;
    const bool negative = signs && (random() & 1) != 0;
    const auto bits = SoftExtended::FromBits(
        static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (16383 + exponent)), significand);
    if constexpr (std::is_same_v<Real, SoftExtended>) {
      values.push_back(bits);
    } else {
      values.push_back(static_cast<long double>(bits));
    }
  }
  return values;
}

// --- dependent chains ------------------------------------------------------

// A running sum of positive terms (the engine's sums), and one of terms of
// either sign, where the sign's branch is a coin toss.
template <typename Real>
void BM_AddChain(benchmark::State& state) {
  const std::vector<Real> a = Operands<Real>(1, 20, false);
  for (auto _ : state) {
    Real x = 0;
    for (const Real& v : a) x = x + v;
    benchmark::DoNotOptimize(x);
  }
  CountOperations(state, kLength);
}

template <typename Real>
void BM_AddMixedSignChain(benchmark::State& state) {
  const std::vector<Real> a = Operands<Real>(1, 20, true);
  Real x = 0;
  for (auto _ : state) {
    for (const Real& v : a) x = x + v;
    benchmark::DoNotOptimize(x);
  }
  CountOperations(state, kLength);
}

template <typename Real>
void BM_SubtractChain(benchmark::State& state) {
  const std::vector<Real> a = Operands<Real>(2, 20, true);
  Real x = 0;
  for (auto _ : state) {
    for (const Real& v : a) x = x - v;
    benchmark::DoNotOptimize(x);
  }
  CountOperations(state, kLength);
}

template <typename Real>
void BM_MultiplyChain(benchmark::State& state) {
  const std::vector<Real> a = Operands<Real>(3, 0, true);
  for (auto _ : state) {
    Real x = 1;
    for (const Real& v : a) x = x * v;
    benchmark::DoNotOptimize(x);
  }
  CountOperations(state, kLength);
}

// The multiplying run of the engine: r = r * j, j converted exactly.
template <typename Real>
void BM_MultiplyByRunChain(benchmark::State& state) {
  for (auto _ : state) {
    Real r = 1;
    for (std::int64_t j = 2; j <= 1754; ++j) r = r * static_cast<Real>(j);
    benchmark::DoNotOptimize(r);
  }
  CountOperations(state, 1753);
}

// Products of a real by exactly converted 64-bit integers of every size.
template <typename Real>
void BM_MultiplyByInt64Chain(benchmark::State& state) {
  std::mt19937_64 random(4);
  std::vector<std::int64_t> factors(kLength);
  for (auto& f : factors) f = static_cast<std::int64_t>(random() >> (random() % 64)) | 1;
  for (auto _ : state) {
    Real x = 1;
    for (int i = 0; i < kLength; ++i) {
      x = x * static_cast<Real>(factors[static_cast<std::size_t>(i)]);
      if ((i & 127) == 127) x = 1;  // stays in range
    }
    benchmark::DoNotOptimize(x);
  }
  CountOperations(state, kLength);
}

// The dividing run: r = r / j for j = 2..1754, each j converted exactly.
template <typename Real>
void BM_DivideByRunChain(benchmark::State& state) {
  Real start = 1;
  for (std::int64_t j = 2; j <= 1754; ++j) start = start * static_cast<Real>(j);
  for (auto _ : state) {
    Real r = start;
    for (std::int64_t j = 2; j <= 1754; ++j) r = r / static_cast<Real>(j);
    benchmark::DoNotOptimize(r);
  }
  CountOperations(state, 1753);
}

template <typename Real>
void BM_DivideChain(benchmark::State& state) {
  const std::vector<Real> a = Operands<Real>(5, 0, true);
  for (auto _ : state) {
    Real x = 1;
    for (const Real& v : a) x = x / v;
    benchmark::DoNotOptimize(x);
  }
  CountOperations(state, kLength);
}

// One click's worth: 1754 values, value i (about i!) divided by its own run
// 2..i (1.5 million short divisions).
template <typename Real>
void BM_DivideRowsByTheirRuns(benchmark::State& state) {
  std::vector<Real> row = Operands<Real>(6, 0, false);
  row.resize(1755, Real(1));
  Real factorial = 1;
  for (std::int64_t i = 2; i <= 1754; ++i) {
    factorial = factorial * static_cast<Real>(i);
    row[static_cast<std::size_t>(i)] = row[static_cast<std::size_t>(i)] * factorial;
  }
  std::int64_t divisions = 0;
  for (std::int64_t i = 2; i <= 1754; ++i) divisions += i - 1;
  for (auto _ : state) {
    for (std::int64_t i = 2; i <= 1754; ++i) {
      Real r = row[static_cast<std::size_t>(i)];
      for (std::int64_t j = 2; j <= i; ++j) r = r / static_cast<Real>(j);
      benchmark::DoNotOptimize(r);
    }
  }
  CountOperations(state, divisions);
}

// --- independent streams ---------------------------------------------------

enum class Op { kAdd, kSubtract, kMultiply, kDivide, kDivideShort };

template <typename Real, Op op>
void BM_Stream(benchmark::State& state) {
  const std::vector<Real> a = Operands<Real>(7, 30, true);
  std::vector<Real> b = Operands<Real>(8, 30, true);
  if (op == Op::kDivideShort) {
    for (int i = 0; i < kLength; ++i)
      b[static_cast<std::size_t>(i)] = static_cast<Real>(2 + i % 2046);
  }
  std::vector<Real> out(kLength);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kLength; ++i) {
      if constexpr (op == Op::kAdd) out[i] = a[i] + b[i];
      if constexpr (op == Op::kSubtract) out[i] = a[i] - b[i];
      if constexpr (op == Op::kMultiply) out[i] = a[i] * b[i];
      if constexpr (op == Op::kDivide || op == Op::kDivideShort) out[i] = a[i] / b[i];
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  CountOperations(state, kLength);
}

#define COMBCALC_BENCH_BOTH(name)         \
  BENCHMARK_TEMPLATE(name, SoftExtended); \
  BENCHMARK_TEMPLATE(name, long double)

#if COMBCALC_X86
// long double is the x87 unit itself here.
COMBCALC_BENCH_BOTH(BM_AddChain);
COMBCALC_BENCH_BOTH(BM_AddMixedSignChain);
COMBCALC_BENCH_BOTH(BM_SubtractChain);
COMBCALC_BENCH_BOTH(BM_MultiplyChain);
COMBCALC_BENCH_BOTH(BM_MultiplyByRunChain);
COMBCALC_BENCH_BOTH(BM_MultiplyByInt64Chain);
COMBCALC_BENCH_BOTH(BM_DivideByRunChain);
COMBCALC_BENCH_BOTH(BM_DivideChain);
COMBCALC_BENCH_BOTH(BM_DivideRowsByTheirRuns);
BENCHMARK_TEMPLATE(BM_Stream, SoftExtended, Op::kAdd);
BENCHMARK_TEMPLATE(BM_Stream, long double, Op::kAdd);
BENCHMARK_TEMPLATE(BM_Stream, SoftExtended, Op::kSubtract);
BENCHMARK_TEMPLATE(BM_Stream, long double, Op::kSubtract);
BENCHMARK_TEMPLATE(BM_Stream, SoftExtended, Op::kMultiply);
BENCHMARK_TEMPLATE(BM_Stream, long double, Op::kMultiply);
BENCHMARK_TEMPLATE(BM_Stream, SoftExtended, Op::kDivideShort);
BENCHMARK_TEMPLATE(BM_Stream, long double, Op::kDivideShort);
BENCHMARK_TEMPLATE(BM_Stream, SoftExtended, Op::kDivide);
BENCHMARK_TEMPLATE(BM_Stream, long double, Op::kDivide);
#else
BENCHMARK_TEMPLATE(BM_AddChain, SoftExtended);
BENCHMARK_TEMPLATE(BM_AddMixedSignChain, SoftExtended);
BENCHMARK_TEMPLATE(BM_SubtractChain, SoftExtended);
BENCHMARK_TEMPLATE(BM_MultiplyChain, SoftExtended);
BENCHMARK_TEMPLATE(BM_MultiplyByRunChain, SoftExtended);
BENCHMARK_TEMPLATE(BM_MultiplyByInt64Chain, SoftExtended);
BENCHMARK_TEMPLATE(BM_DivideByRunChain, SoftExtended);
BENCHMARK_TEMPLATE(BM_DivideChain, SoftExtended);
BENCHMARK_TEMPLATE(BM_DivideRowsByTheirRuns, SoftExtended);
BENCHMARK_TEMPLATE(BM_Stream, SoftExtended, Op::kAdd);
BENCHMARK_TEMPLATE(BM_Stream, SoftExtended, Op::kSubtract);
BENCHMARK_TEMPLATE(BM_Stream, SoftExtended, Op::kMultiply);
BENCHMARK_TEMPLATE(BM_Stream, SoftExtended, Op::kDivideShort);
BENCHMARK_TEMPLATE(BM_Stream, SoftExtended, Op::kDivide);
#endif

}  // namespace
