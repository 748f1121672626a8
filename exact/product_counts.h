// The products behind the powers and the binomial forms, for arguments
// below 2^32, with GMP: each picks between GMP's own function and a
// product tree by which is faster at the arguments' sizes (bench/exact_bench).
#pragma once

#include <gmp.h>

#include <cstdint>

namespace combcalc::exact_detail {

// n (n-1) ... (n-k+1), 0 for k > n; FallingFactorial(out, 5, 2) gives 20.
void FallingFactorial(mpz_ptr out, std::uint64_t n, std::uint64_t k);

// C(n, k), 0 for k > n.
void BinomialCoefficient(mpz_ptr out, std::uint64_t n, std::uint64_t k);

}  // namespace combcalc::exact_detail
