// p(n), the number of partitions of n, by the Hardy-Ramanujan-Rademacher
// formula: a sum of about 0.3 sqrt(n) terms, the first of them as large as
// the count, each rounded far enough that the rounded sum is the integer.
#pragma once

#include <gmp.h>

#include <cstdint>

namespace combcalc::exact_detail {

inline constexpr std::int64_t kLargestPartitionNumberN = 2147483647;

// out = p(n) for 0 <= n <= kLargestPartitionNumberN: FLINT's
// arith_number_of_partitions where the build has FLINT (the faster one),
// else PartitionNumberByRademacher.
void PartitionNumber(mpz_ptr out, std::int64_t n);

// out = p(n) for 0 <= n <= kLargestPartitionNumberN by the formula on MPFR:
// 100 gives 190569292. Time about n^(1/2) log(n)^2 and memory a few times
// the count's size. An error bound that the sum misses (never expected)
// raises std::logic_error rather than give a wrong count.
void PartitionNumberByRademacher(mpz_ptr out, std::int64_t n);

// Whether PartitionNumber is FLINT's.
bool PartitionNumberIsFlint();

}  // namespace combcalc::exact_detail
