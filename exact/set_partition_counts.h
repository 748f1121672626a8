// The set partitions' counts for 1 <= k <= n (n below 2^32): FLINT's
// Stirling and Bell numbers where FLINT is linked and faster, else GMP
// alone; the cheap borders k <= 2 and k >= n - 1 as closed forms.
#pragma once

#include <gmp.h>

#include <cstdint>

namespace combcalc::exact_detail {

// k! S(n, k): the maps of n onto k; SurjectionCount(out, 3, 2) gives 6.
void SurjectionCount(mpz_ptr out, std::uint64_t n, std::uint64_t k);

// S(n, k).
void StirlingSecondCount(mpz_ptr out, std::uint64_t n, std::uint64_t k);

// S(n, 1) + ... + S(n, k), Bell(n) at k = n; BellPartialSum(out, 4, 2) gives 8.
void BellPartialSum(mpz_ptr out, std::uint64_t n, std::uint64_t k);

// The same three on GMP alone, by the alternating sums; for the tests and
// bench/exact_bench, and the counts where FLINT is not linked.
void SurjectionCountBySums(mpz_ptr out, std::uint64_t n, std::uint64_t k);
void StirlingSecondCountBySums(mpz_ptr out, std::uint64_t n, std::uint64_t k);
void BellPartialSumBySums(mpz_ptr out, std::uint64_t n, std::uint64_t k);

}  // namespace combcalc::exact_detail
