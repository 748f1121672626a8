#include "exact/derangement_counts.h"

#include <algorithm>

#include "exact/big_integer.h"
#include "exact/exact_limits.h"
#include "exact/log_bounds.h"
#include "exact/power_counts.h"

namespace combcalc::exact_detail {

namespace {

// !a+1 ... !b as the map x -> P x + Q of the steps !j = j !(j-1) + (-1)^j,
// split in halves so that the big products multiply numbers of like size.
// The leaves take two steps at once where j (j+1) fits a machine word.
void DerangementSteps(Count a, Count b, mpz_ptr p, mpz_ptr q) {
  if (b - a <= 32) {
    mpz_set_ui(p, 1);
    mpz_set_ui(q, 0);
    Count j = a + 1;
    if (b < (Count{1} << (4 * sizeof(unsigned long)))) {
      // (j+1) (j x + s) - s = j (j+1) x + s j, with s = (-1)^j.
      for (; j + 1 <= b; j += 2) {
        const auto both = static_cast<unsigned long>(j * (j + 1));
        mpz_mul_ui(p, p, both);
        mpz_mul_ui(q, q, both);
        if (j % 2 == 0) {
          mpz_add_ui(q, q, static_cast<unsigned long>(j));
        } else {
          mpz_sub_ui(q, q, static_cast<unsigned long>(j));
        }
      }
    }
    for (; j <= b; ++j) {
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

// !n = !m P + Q for the steps from m to n: the left half's own product is
// never needed, which saves the largest multiplication on each level.
void Subfactorial(mpz_ptr out, Count n) {
  if (n <= 32) {
    Big q;
    DerangementSteps(0, n, out, q.get());
    mpz_add(out, out, q.get());
    return;
  }
  const Count middle = n / 2;
  Big p;
  Big q;
  Subfactorial(out, middle);
  DerangementSteps(middle, n, p.get(), q.get());
  mpz_mul(out, out, p.get());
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
  BinomialCoefficient(out, n, k);
  mpz_mul(out, out, derangements.get());
}
// n - k <= 1 leaves C(n, n) !0 = 1 and C(n, n-1) !1 = 0. Beyond the
// derangements' n, a count C(n, k) !(n-k) within the count bits is
// computed too, and weighs as a subfactorial of its size: lg m! is about
// 16 m bits there.
std::uint64_t RencontresWork(Count n, Count k) {
  if (k + 1 >= n) return 0;
  if (n <= kMaxDerangementN) return n;
  const std::uint64_t bits = BinomialBits(n, k) + FactorialBits(n - k);
  return bits <= kMaxCountBits ? std::max(n - k, bits / 16) : kBeyond;
}
std::optional<std::uint64_t> RencontresDigits(Count n, Count k) {
  if (k + 1 >= n) return 1;
  return DigitsOf(LgFactorial(n) - LgFactorial(k) - LgFactorial(n - k) + LgSubfactorial(n - k));
}

}  // namespace combcalc::exact_detail
