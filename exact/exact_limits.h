// The limits of the exact counts: within its limit a routine's count is
// always computed, beyond it never. Each limit is a formula of n and k in
// integers alone (no timer, no floating point), so every machine draws the
// line at the same place. lg(x) is log2(x) in 16-bit fixed point, a few
// units of 2^-16 above the true value; k' = min(n, k); bits(m!) is
// m lg(m) - m lg(e) + (lg(m) + lg(2 pi))/2 + 1. Arguments outside every
// formula's reach are always within: k > n where the count is 0, k <= 1,
// n <= 1, the borders of the binomial forms, Rencontres at k >= n - 1 and
// Stirling2 at k >= n - 1.
//
// routine              within the limit when                 worst case within
// IntPower             k lg(n) <= kMaxCountBits               2^1048512, 2147483647^33824
// DistinctIntoDistinct n lg(k) <= kMaxCountBits               as IntPower
// Arrangements         min(k lg(n), bits C(n, k) + bits(k!))
//                        <= kMaxCountBits                     71421!, 2147483647 falling 33824
// Combinations, CombinationsRep, IdenticalIntoDistinct, IdenticalOntoDistinct:
//                      the entropy bound of their C(N, K), K' = min(K, N - K):
//                      K' lg(N/K') + min((N-K') lg(N/(N-K')), K' lg e)
//                        <= kMaxCountBits                     C(16777217, 122836)
// Derangements         n <= kMaxDerangementN                  !200000
// Rencontres           n <= kMaxDerangementN, or
//                      bits C(n, k) + bits((n-k)!)
//                        <= kMaxCountBits                     (200000, 1)
// Surjections, Stirling2, DistinctIntoIdentical:
//                      n lg(k') <= kMaxStirlingTermBits (which
//                      keeps k' n lg(k') <= kMaxStirlingWork),
//                      or a closed form of at most
//                      kMaxCountBits bits: k = 2, and for
//                      Surjections k >= n - 1 (n!, C(n, 2) (n-1)!)
//                                                             (5709, 2854); Bell sum (5297, 5296)
// PartitionsAtMost     k <= 2; or n <= kMaxPartitionN, every k  (65000, about 250)
//                      (residue tables of n entries); or 2k >= n
//                      and n - k <= kMaxPartitionN: p(n) less
//                      p(0) + ... + p(n-k-1), its work the larger
//                      of sqrt(n) and n - k; the smaller work
//                      where both apply                        (2147483647, 2147418647)
//                      k >= n is the second at n - k <= 0      p(2147483647)
// PartitionsExactly    as PartitionsAtMost at (n - k, k)        (65250, 250),
//                                                              (2147483647, 1073709324)
//
// So every count of the powers and the binomial forms of 300,000 digits is
// within, the set partitions' square n, k <= 5,000, the derangements to
// !200000, Rencontres(10002, 9999) = 333433340000, p(n) for every n of a
// block, and the partitions of n <= 65,000 into any number of parts.
//
// Worst cases on one core, decimal text included, GMP 6.2 and FLINT 2.9 on
// x86-64, bench/exact_bench (CPU time on a shared, loaded machine; the
// same count by GMP's and FLINT's own functions in brackets): IntPower
// 30 ms (29, 29), Arrangements 40 ms (GMP's binomial and factorial 153,
// FLINT's rising factorial 38), the binomial forms 110 ms at C(16777217,
// 122836) by the tree (885, 890), 49 ms at C(3108256, 194266) by the primes
// (1482, 1472), 76 ms at C(2^31-1, 63604) (443, 446); the derangements
// 225 ms at !200000, of which about 120 ms is the text of its 973,350
// digits; Surjections and Stirling2 59 ms (GMP's sums 247, FLINT 58);
// DistinctIntoIdentical 170 ms at (5297, 5296) by the primes (GMP's sums
// 985; FLINT's Bell less 1, the same count, 120) and 120 ms at Bell(5297)
// (957, 121); the partition counts' residue tables 160 ms at (65000, 250),
// about two thirds of that on two cores (the others run on one),
// p(2147483647) 160 ms (FLINT's formula 153 ms of it, the project's own on
// MPFR 0.9 s), and p(n) less the partition numbers below 65000 230 ms at
// n = 2147483647. As WebAssembly in Chromium the partition counts take up
// to 1.9 s (FLINT's p(n) there; the project's formula takes 8 s at 2^31-1). Without FLINT
// (COMBCALC_FLINT off, the web edition) the set partitions are GMP's sums: 0.28 s natively for
// Stirling2, 1.0 s for DistinctIntoIdentical.
//
// Memory at the limits, the most GMP holds at once (bench/exact_bench's
// gmp_peak_bytes, FLINT's blocks included): the powers and the binomial
// forms a few times the count's size, 1.9 MB at most for a binomial by
// its tree (the primes' sieve, n/16 bytes, is not GMP's); the
// derangements 3.3 MB at !200000; Surjections and Stirling2 0.25 MB,
// DistinctIntoIdentical 1.1 MB; without FLINT the sums hold the powers i^n
// for i <= k', about k' n lg(k'/e) bits, 20.5 MB at Stirling2(5709, 2854),
// and DistinctIntoIdentical also the subfactorials up to !k', 56 MB at
// (5297, 5297); the partition counts by residues a few hundred bytes
// beside their tables (exact/partition_counts.h), p(n) by its formula
// (FLINT's) about seventy times the count's size, 1.5 MB at n = 2147483647.
// Where that much is not to be had, the count raises std::bad_alloc.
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
// that (which k' <= n already keeps below 5,300 * 2^16).
inline constexpr std::uint64_t kMaxStirlingTermBits = std::uint64_t{1} << 16;
inline constexpr std::uint64_t kMaxStirlingWork = std::uint64_t{1} << 29;
// A closed form's bits, in the sums' units: as slow as a sum of that weight.
inline constexpr std::uint64_t kClosedFormWeight = 64;
// The residue tables' n, the work figure of the partition counts: a table
// of n entries, or sqrt(n) where p(n) comes from its formula (at most
// 46340 within a block).
inline constexpr std::uint64_t kMaxPartitionN = 65000;

// A plan is kSlow above these, in the same units: the count may take tens
// of milliseconds on one core, its decimal text included.
inline constexpr std::uint64_t kSlowCountBits = std::uint64_t{1} << 17;
inline constexpr std::uint64_t kSlowDerangementN = 20000;
inline constexpr std::uint64_t kSlowStirlingWork = kSlowCountBits * kClosedFormWeight;
// A residue table above 10000 entries, or p(n) above n = 10^8 (FLINT's
// p(10^8) takes about 20 ms).
inline constexpr std::uint64_t kSlowPartitionN = 10000;

}  // namespace combcalc
