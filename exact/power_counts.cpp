#include "exact/power_counts.h"

#include <algorithm>
#include <cmath>

#include "exact/big_integer.h"

namespace combcalc::exact_detail {

namespace {

std::optional<std::uint64_t> PowerDigits(Count base, Count exponent) {
  if (base == 0) return 1;
  return DigitsOfLog10(static_cast<double>(exponent) * std::log10(static_cast<double>(base)));
}

}  // namespace

void IntPowerCount(mpz_ptr out, Count n, Count k) {
  mpz_ui_pow_ui(out, static_cast<unsigned long>(n), static_cast<unsigned long>(k));
}
std::uint64_t IntPowerWork(Count n, Count k) {
  return PowerBits(n, k);
}
std::optional<std::uint64_t> IntPowerDigits(Count n, Count k) {
  return PowerDigits(n, k);
}

void DistinctIntoDistinctCount(mpz_ptr out, Count n, Count k) {
  IntPowerCount(out, k, n);
}
std::uint64_t DistinctIntoDistinctWork(Count n, Count k) {
  return PowerBits(k, n);
}
std::optional<std::uint64_t> DistinctIntoDistinctDigits(Count n, Count k) {
  return PowerDigits(k, n);
}

void ArrangementsCount(mpz_ptr out, Count n, Count k) {
  if (k > n) {
    mpz_set_ui(out, 0);
    return;
  }
  Big factorial;
  mpz_bin_uiui(out, static_cast<unsigned long>(n), static_cast<unsigned long>(k));
  mpz_fac_ui(factorial.get(), static_cast<unsigned long>(k));
  mpz_mul(out, out, factorial.get());
}
std::uint64_t ArrangementsWork(Count n, Count k) {
  return k > n || k == 0 || n <= 1 ? 0 : FixedToBits(k * LgUp(n));
}
std::optional<std::uint64_t> ArrangementsDigits(Count n, Count k) {
  return DigitsOfLog10(Log10Factorial(n) - Log10Factorial(n - std::min(n, k)));
}

namespace {
Binomial Constant(int value) {
  return {0, 0, value};
}
}  // namespace

Binomial CombinationsForm(Count n, Count k) {
  return k > n ? Constant(0) : Binomial{n, k};
}
Binomial CombinationsRepForm(Count n, Count k) {
  if (n == 0) return Constant(k == 0 ? 1 : 0);
  return {n + k - 1, k};
}
Binomial IdenticalIntoDistinctForm(Count n, Count k) {
  if (k == 0) return Constant(n == 0 ? 1 : 0);
  return {n + k - 1, n};
}
Binomial IdenticalOntoDistinctForm(Count n, Count k) {
  if (n == 0 || k == 0) return Constant(n == k ? 1 : 0);
  if (k > n) return Constant(0);
  return {n - 1, k - 1};
}

void BinomialCount(mpz_ptr out, const Binomial& b) {
  if (b.constant >= 0) {
    mpz_set_ui(out, static_cast<unsigned long>(b.constant));
  } else {
    mpz_bin_uiui(out, static_cast<unsigned long>(b.top), static_cast<unsigned long>(b.bottom));
  }
}
std::uint64_t BinomialWork(const Binomial& b) {
  return b.constant >= 0 ? 0 : BinomialBits(b.top, b.bottom);
}
std::optional<std::uint64_t> BinomialDigits(const Binomial& b) {
  if (b.constant >= 0) return 1;
  return DigitsOfLog10(Log10Factorial(b.top) - Log10Factorial(b.bottom) -
                       Log10Factorial(b.top - b.bottom));
}

}  // namespace combcalc::exact_detail
