// The partition counts by residues modulo word-size primes, joined by the
// Chinese remainder theorem.
#pragma once

#include <gmp.h>

#include <cstdint>

namespace combcalc::exact_detail {

// out = the number of partitions of n into at most k parts, for n >= 0 and
// k >= 1 (k > n counts p(n)). Takes time about n^1.5 per prime, and as many
// primes as the count has 61-bit words; threads = 0 takes what the machine
// offers.
void PartitionsAtMostCount(mpz_ptr out, std::int64_t n, std::int64_t k, unsigned threads = 0);

}  // namespace combcalc::exact_detail
