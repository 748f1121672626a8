// The counts that are one power, one falling product or one binomial
// coefficient: IntPower n^k, DistinctIntoDistinct k^n, Arrangements
// n!/(n-k)!, and the binomial forms. Each with its work figure (bits of the
// count, from above) and its digit estimate beyond the limit, from integer
// log bounds (exact/log_bounds.h).
#pragma once

#include <gmp.h>

#include <optional>

#include "exact/count_sizes.h"

namespace combcalc::exact_detail {

// n (n-1) ... (n-k+1), 0 for k > n; FallingFactorial(out, 5, 2) gives 20.
// C(n, k), 0 for k > n. Each takes GMP's own function or a product tree
// of the factors, whichever is faster at the arguments' sizes.
void FallingFactorial(mpz_ptr out, Count n, Count k);
void BinomialCoefficient(mpz_ptr out, Count n, Count k);

void IntPowerCount(mpz_ptr out, Count n, Count k);
std::uint64_t IntPowerWork(Count n, Count k);
std::optional<std::uint64_t> IntPowerDigits(Count n, Count k);

void DistinctIntoDistinctCount(mpz_ptr out, Count n, Count k);
std::uint64_t DistinctIntoDistinctWork(Count n, Count k);
std::optional<std::uint64_t> DistinctIntoDistinctDigits(Count n, Count k);

void ArrangementsCount(mpz_ptr out, Count n, Count k);
std::uint64_t ArrangementsWork(Count n, Count k);
std::optional<std::uint64_t> ArrangementsDigits(Count n, Count k);

// A binomial form's count: C(top, bottom), or a constant on its borders.
struct Binomial {
  Count top = 0;
  Count bottom = 0;
  int constant = -1;  // >= 0: the count is this, top and bottom unused
};
// Combinations C(n, k); CombinationsRep C(n+k-1, k); IdenticalIntoDistinct
// C(n+k-1, n); IdenticalOntoDistinct C(n-1, k-1).
Binomial CombinationsForm(Count n, Count k);
Binomial CombinationsRepForm(Count n, Count k);
Binomial IdenticalIntoDistinctForm(Count n, Count k);
Binomial IdenticalOntoDistinctForm(Count n, Count k);

void BinomialCount(mpz_ptr out, const Binomial& b);
std::uint64_t BinomialWork(const Binomial& b);
std::optional<std::uint64_t> BinomialDigits(const Binomial& b);

template <Binomial (*form)(Count, Count)>
void BinomialFormCount(mpz_ptr out, Count n, Count k) {
  BinomialCount(out, form(n, k));
}
template <Binomial (*form)(Count, Count)>
std::uint64_t BinomialFormWork(Count n, Count k) {
  return BinomialWork(form(n, k));
}
template <Binomial (*form)(Count, Count)>
std::optional<std::uint64_t> BinomialFormDigits(Count n, Count k) {
  return BinomialDigits(form(n, k));
}

}  // namespace combcalc::exact_detail
