#include "exact/stirling_counts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "exact/big_integer.h"
#include "exact/exact_limits.h"

namespace combcalc::exact_detail {

namespace {

// i^n for i = 0..top: a prime by a power, a composite as the product of
// two earlier ones.
std::vector<Big> PowersUpTo(Count top, Count n) {
  std::vector<Big> powers(top + 1);
  std::vector<Count> smallestFactor(top + 1, 0);
  for (Count i = 0; i <= top; ++i) {
    if (i >= 2 && smallestFactor[i] == 0) {
      for (Count m = i; m <= top; m += i) {
        if (smallestFactor[m] == 0) smallestFactor[m] = i;
      }
    }
    if (i < 2 || smallestFactor[i] == i) {
      mpz_ui_pow_ui(powers[i].get(), static_cast<unsigned long>(i), static_cast<unsigned long>(n));
    } else {
      mpz_mul(powers[i].get(), powers[smallestFactor[i]].get(),
              powers[i / smallestFactor[i]].get());
    }
  }
  return powers;
}

// k! S(n, k) = sum_i (-1)^(k-i) C(k, i) i^n, for 1 <= k <= n.
void SurjectionSum(mpz_ptr out, Count n, Count k) {
  const std::vector<Big> powers = PowersUpTo(k, n);
  Big binomial(1);
  mpz_set_ui(out, 0);
  for (Count i = 0; i <= k; ++i) {
    if ((k - i) % 2 == 0) {
      mpz_addmul(out, binomial.get(), powers[i].get());
    } else {
      mpz_submul(out, binomial.get(), powers[i].get());
    }
    mpz_mul_ui(binomial.get(), binomial.get(), static_cast<unsigned long>(k - i));
    mpz_divexact_ui(binomial.get(), binomial.get(), static_cast<unsigned long>(i + 1));
  }
}

std::uint64_t StirlingWork(Count n, Count k) {
  k = std::min(n, k);
  if (k <= 1) return 0;
  const std::uint64_t termBits = PowerBits(k, n);
  return termBits > kMaxCountBits ? kBeyond : k * termBits;
}

// For n well above k, k! S(n, k) is k^n less at most k (k-1)^n, which stays
// below half of it, and the sum over j <= k is S(n, k) within a factor 2.
std::optional<std::uint64_t> StirlingDigitsFor(Count n, Count k, bool surjective) {
  const double kd = static_cast<double>(k);
  const double nd = static_cast<double>(n);
  if (k < 2 || k > n || nd * std::log(kd / (kd - 1.0)) < std::log(4.0 * kd)) return std::nullopt;
  return DigitsOfLog10(nd * std::log10(kd) - (surjective ? 0.0 : Log10Factorial(k)));
}

}  // namespace

void SurjectionsCount(mpz_ptr out, Count n, Count k) {
  if (n == 0 || k == 0 || k > n) {
    mpz_set_ui(out, n == k ? 1 : 0);
    return;
  }
  SurjectionSum(out, n, k);
}
std::uint64_t SurjectionsWork(Count n, Count k) {
  return k > n ? 0 : StirlingWork(n, k);
}
std::optional<std::uint64_t> SurjectionsDigits(Count n, Count k) {
  return StirlingDigitsFor(n, k, true);
}

void Stirling2Count(mpz_ptr out, Count n, Count k) {
  if (n == 0 || k == 0 || k > n) {
    mpz_set_ui(out, n == k ? 1 : 0);
    return;
  }
  if (k == 1 || k == n) {
    mpz_set_ui(out, 1);
    return;
  }
  Big factorial;
  SurjectionSum(out, n, k);
  mpz_fac_ui(factorial.get(), static_cast<unsigned long>(k));
  mpz_divexact(out, out, factorial.get());
}
std::uint64_t Stirling2Work(Count n, Count k) {
  return k >= n ? 0 : StirlingWork(n, k);
}
std::optional<std::uint64_t> Stirling2Digits(Count n, Count k) {
  return StirlingDigitsFor(n, k, false);
}

// k! sum_{j<=k} S(n, j) = sum_i C(k, i) i^n !(k-i), with k <= n (the sum
// stops at j = n).
void DistinctIntoIdenticalCount(mpz_ptr out, Count n, Count k) {
  if (n == 0 || k == 0) {
    mpz_set_ui(out, n == 0 ? 1 : 0);
    return;
  }
  k = std::min(k, n);
  const std::vector<Big> powers = PowersUpTo(k, n);
  std::vector<Big> derangements(k + 1);
  mpz_set_ui(derangements[0].get(), 1);
  for (Count m = 1; m <= k; ++m) {
    mpz_mul_ui(derangements[m].get(), derangements[m - 1].get(), static_cast<unsigned long>(m));
    if (m % 2 == 0) {
      mpz_add_ui(derangements[m].get(), derangements[m].get(), 1);
    } else {
      mpz_sub_ui(derangements[m].get(), derangements[m].get(), 1);
    }
  }
  Big binomial(1);
  Big weight;
  mpz_set_ui(out, 0);
  for (Count i = 0; i <= k; ++i) {
    mpz_mul(weight.get(), binomial.get(), derangements[k - i].get());
    mpz_addmul(out, weight.get(), powers[i].get());
    mpz_mul_ui(binomial.get(), binomial.get(), static_cast<unsigned long>(k - i));
    mpz_divexact_ui(binomial.get(), binomial.get(), static_cast<unsigned long>(i + 1));
  }
  Big factorial;
  mpz_fac_ui(factorial.get(), static_cast<unsigned long>(k));
  mpz_divexact(out, out, factorial.get());
}
std::uint64_t DistinctIntoIdenticalWork(Count n, Count k) {
  return StirlingWork(n, k);
}
std::optional<std::uint64_t> DistinctIntoIdenticalDigits(Count n, Count k) {
  return k < n ? StirlingDigitsFor(n, k, false) : std::nullopt;
}

}  // namespace combcalc::exact_detail
