// The counts of maps onto boxes and of set partitions: Surjections
// k! S(n, k), Stirling2 S(n, k) and DistinctIntoIdentical, the sum of
// S(n, j) for j <= k. FLINT's Stirling and Bell numbers where FLINT is
// linked, a partial Bell sum modulo word primes beside them, else GMP's
// alternating sums; the cheap borders k <= 2 and k >= n - 1 as closed
// forms. The work figure is k' n lg(k') with k' = min(n, k), the size of
// the alternating sum, beyond whenever n lg(k'), about one term's size, is
// beyond kMaxStirlingTermBits; a closed form weighs its count's bits times
// kClosedFormWeight, beyond kMaxCountBits bits.
#pragma once

#include <gmp.h>

#include <optional>

#include "exact/count_sizes.h"

namespace combcalc::exact_detail {

void SurjectionsCount(mpz_ptr out, Count n, Count k);
std::uint64_t SurjectionsWork(Count n, Count k);
std::optional<std::uint64_t> SurjectionsDigits(Count n, Count k);

void Stirling2Count(mpz_ptr out, Count n, Count k);
std::uint64_t Stirling2Work(Count n, Count k);
std::optional<std::uint64_t> Stirling2Digits(Count n, Count k);

void DistinctIntoIdenticalCount(mpz_ptr out, Count n, Count k);
std::uint64_t DistinctIntoIdenticalWork(Count n, Count k);
std::optional<std::uint64_t> DistinctIntoIdenticalDigits(Count n, Count k);

// The same counts for 1 <= k <= n on GMP alone, by the alternating sums,
// for the tests and bench/exact_bench: k! S(n, k), S(n, k), and
// S(n, 1) + ... + S(n, k).
void SurjectionsBySums(mpz_ptr out, Count n, Count k);
void Stirling2BySums(mpz_ptr out, Count n, Count k);
void BellSumBySums(mpz_ptr out, Count n, Count k);

}  // namespace combcalc::exact_detail
