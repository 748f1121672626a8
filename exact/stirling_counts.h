// The counts of maps onto boxes and of set partitions: Surjections
// k! S(n, k), Stirling2 S(n, k) and DistinctIntoIdentical, the sum of
// S(n, j) for j <= k. Their work figure is k' n lg(k') with k' = min(n, k),
// the size of the alternating sum; beyond whenever n lg(k'), about one
// term's size, is beyond the count limit.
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

}  // namespace combcalc::exact_detail
