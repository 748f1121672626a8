// The limits of the exact counts: within its limit a routine's count is
// always computed, beyond it never. Each limit is a formula of n and k in
// integers alone (no timer, no floating point), so every machine draws the
// line at the same place. lg(x) is log2(x) in 16-bit fixed point, a few
// units of 2^-16 above the true value; k' = min(n, k). Arguments outside
// every formula's reach are always within: k > n where the count is 0,
// k <= 1, n <= 1, the borders of the binomial forms, Rencontres at
// k >= n - 1 and Stirling2 at k = n.
//
// routine              within the limit when                 worst case within
// IntPower             k lg(n) <= kMaxCountBits               2^65532, 2147483647^2114
// DistinctIntoDistinct n lg(k) <= kMaxCountBits               as IntPower
// Arrangements         k lg(n) <= kMaxCountBits               5297!, 2147483647 falling 2114
// Combinations, CombinationsRep, IdenticalIntoDistinct, IdenticalOntoDistinct:
//                      the entropy bound of their C(N, K), K' = min(K, N - K):
//                      K' lg(N/K') + min((N-K') lg(N/(N-K')), K' lg e)
//                        <= kMaxCountBits                     C(65532, 32766), C(2^31-1, 3147)
// Derangements         n <= kMaxDerangementN                  !10000
// Rencontres           n <= kMaxDerangementN                  (10000, 1)
// Surjections, Stirling2, DistinctIntoIdentical:
//                      n lg(k') <= kMaxCountBits and
//                      k' n lg(k') <= kMaxStirlingWork        n = k = 2441; (3527, 1763)
// PartitionsAtMost     k <= 2, or n <= kMaxPartitionN          (50000, about 200)
// PartitionsExactly    k <= 2, or n - k <= kMaxPartitionN      (50000 + k, about 200)
//
// Worst cases on one core, GMP 6.2 on x86-64, bench/exact_bench (medians
// on a shared machine): the powers and binomial forms 1 ms at most, the
// derangements 1.3 ms, Surjections 33 ms, Stirling2 35 ms,
// DistinctIntoIdentical 61 ms, the partition counts 92 ms; on two cores
// the partition counts take about 60 ms, the others run on one.
//
// Memory at the limits, the most GMP holds at once (bench/exact_bench's
// gmp_peak_bytes): the powers, the binomial forms and the derangements a
// few times the count's size, 53 KB at most; Surjections and Stirling2 the
// powers i^n for i <= k', about k' n lg(k'/e) bits, 7.4 MB at (2441, 2441);
// DistinctIntoIdentical also the subfactorials up to !k', about
// k'^2 lg(k'/e) / 2 bits more, 10.8 MB; the partition counts a few hundred
// bytes beside their residue tables (exact/partition_counts.h). Where that
// much is not to be had, the count raises std::bad_alloc.
#pragma once

#include <cstdint>

namespace combcalc {

// No block holds more than 32 bits; beyond that nothing is computed.
inline constexpr std::int64_t kLargestExactArgument = 2147483647;

// About 315,650 decimal digits at most. For the powers and the binomial
// forms the bounds overestimate a count's size by a few dozen bits at most,
// so every such count of 300,000 digits is within.
inline constexpr std::uint64_t kMaxCountBits = std::uint64_t{1} << 20;
inline constexpr std::uint64_t kMaxDerangementN = 200000;
// The set partitions' sums: the largest term's bits, and the terms times
// that (which k' <= n already bounds by 5,298 * 2^16).
inline constexpr std::uint64_t kMaxStirlingTermBits = std::uint64_t{1} << 16;
inline constexpr std::uint64_t kMaxStirlingWork = std::uint64_t{1} << 29;
// A closed form's bits, in the sums' units: as slow as a sum of that weight.
inline constexpr std::uint64_t kClosedFormWeight = 64;
inline constexpr std::uint64_t kMaxPartitionN = 50000;

// ExactCountIsSlow: above these, in the same units, a count may take tens
// of milliseconds on one core with GMP, its decimal text included.
inline constexpr std::uint64_t kSlowCountBits = std::uint64_t{1} << 17;
inline constexpr std::uint64_t kSlowDerangementN = 20000;
inline constexpr std::uint64_t kSlowStirlingWork = kSlowCountBits * kClosedFormWeight;
inline constexpr std::uint64_t kSlowPartitionN = 10000;

}  // namespace combcalc
