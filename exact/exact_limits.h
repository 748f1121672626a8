// The limits of the exact counts: within its limit a routine's count is
// always computed, beyond it never. Each limit is a formula of n and k in
// integers alone (no timer, no floating point), so every machine draws the
// line at the same place. lg(x) below is log2(x) in 16-bit fixed point,
// rounded up for a quantity that grows the bound, down for one that shrinks
// it; k' = min(n, k).
//
// routine                   within the limit when                     worst case, time
// IntPower                  n <= 1, or k * lg(n) <= kMaxCountBits      2^262144
// DistinctIntoDistinct      k <= 1, or n * lg(k) <= kMaxCountBits      2^262144
// Combinations, CombinationsRep, IdenticalIntoDistinct,
// IdenticalOntoDistinct     C(N, K) with N, K of the count's binomial:
//                           K == 0, K >= N, or the entropy bound
//                           K lg(N/K) + (N-K) lg(N/(N-K)) <= kMaxCountBits
//                                                                      C(262146, 131073)
// Arrangements              k > n, or k * lg(n) <= kMaxCountBits       n = k = 20921
// Derangements              n <= kMaxDerangementN                      !20000
// Rencontres                k > n, or n <= kMaxDerangementN            (20000, 1)
// Surjections, Stirling2    k > n, k' <= 1, or both n * lg(k') <=
// DistinctIntoIdentical     kMaxCountBits and k' * n * lg(k') <=
//                           kMaxStirlingWork (for k > n the first two
//                           are 0 at once)                             n = k = 2450
// PartitionsAtMost          k <= 2, or n <= kMaxPartitionN             (50000, 1000)
// PartitionsExactly         k <= 2, k >= n, or n - k <= kMaxPartitionN (50001, 1)
//
// The times of the worst cases on one core and on two are in
// bench/exact_bench.cpp; every one is under a second on one core.
#pragma once

#include <cstdint>

namespace combcalc {

// About 78,900 decimal digits at most; the bounds overestimate a count's
// size by at most a third, so every count of 10,000 digits is within.
inline constexpr std::uint64_t kMaxCountBits = std::uint64_t{1} << 16;
inline constexpr std::uint64_t kMaxDerangementN = 10000;
// The alternating sums add k' + 1 terms of about n * lg(k') bits each.
inline constexpr std::uint64_t kMaxStirlingWork = std::uint64_t{1} << 26;
inline constexpr std::uint64_t kMaxPartitionN = 50000;

// Above these the count may take tens of milliseconds on one core, in the
// same units as the limits.
inline constexpr std::uint64_t kSlowCountBits = std::uint64_t{1} << 16;
inline constexpr std::uint64_t kSlowDerangementN = 8000;
inline constexpr std::uint64_t kSlowStirlingWork = std::uint64_t{1} << 22;
inline constexpr std::uint64_t kSlowPartitionN = 5000;

}  // namespace combcalc
