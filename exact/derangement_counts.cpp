#include "exact/derangement_counts.h"

#include <numbers>

#include "exact/big_integer.h"

namespace combcalc::exact_detail {

namespace {

// !a+1 ... !b as the map x -> P x + Q of the steps !j = j !(j-1) + (-1)^j,
// split in halves so that the big products multiply numbers of like size.
void DerangementSteps(Count a, Count b, mpz_ptr p, mpz_ptr q) {
  if (b - a <= 32) {
    mpz_set_ui(p, 1);
    mpz_set_ui(q, 0);
    for (Count j = a + 1; j <= b; ++j) {
      mpz_mul_ui(p, p, static_cast<unsigned long>(j));
      mpz_mul_ui(q, q, static_cast<unsigned long>(j));
      if (j % 2 == 0) {
        mpz_add_ui(q, q, 1);
      } else {
        mpz_sub_ui(q, q, 1);
      }
    }
    return;
  }
  const Count middle = a + (b - a) / 2;
  Big p2;
  Big q2;
  DerangementSteps(a, middle, p, q);
  DerangementSteps(middle, b, p2.get(), q2.get());
  mpz_mul(q, q, p2.get());
  mpz_add(q, q, q2.get());
  mpz_mul(p, p, p2.get());
}

}  // namespace

void Subfactorial(mpz_ptr out, Count n) {
  Big q;
  DerangementSteps(0, n, out, q.get());
  mpz_add(out, out, q.get());
}

void DerangementsCount(mpz_ptr out, Count n, Count /*k*/) {
  Subfactorial(out, n);
}
std::uint64_t DerangementsWork(Count n, Count /*k*/) {
  return n;
}
std::optional<std::uint64_t> DerangementsDigits(Count n, Count /*k*/) {
  return RencontresDigits(n, 0);
}

void RencontresCount(mpz_ptr out, Count n, Count k) {
  if (k > n) {
    mpz_set_ui(out, 0);
    return;
  }
  Big derangements;
  Subfactorial(derangements.get(), n - k);
  mpz_bin_uiui(out, static_cast<unsigned long>(n), static_cast<unsigned long>(k));
  mpz_mul(out, out, derangements.get());
}
// n - k <= 1 leaves C(n, n) !0 = 1 and C(n, n-1) !1 = 0.
std::uint64_t RencontresWork(Count n, Count k) {
  return k + 1 >= n ? 0 : n;
}
// !m is m!/e rounded, so !(n-k) C(n, k) is about n!/(k! e).
std::optional<std::uint64_t> RencontresDigits(Count n, Count k) {
  if (n - k == 1) return 1;
  return DigitsOfLog10(Log10Factorial(n) - Log10Factorial(k) - std::numbers::log10e);
}

}  // namespace combcalc::exact_detail
