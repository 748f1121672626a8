#include "exact/partition_numbers.h"

#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "exact/big_integer.h"
#include "exact/big_real.h"
#include "exact/gmp_memory.h"

#ifdef COMBCALC_EXACT_FLINT
#include <flint/arith.h>
#include <flint/fmpz.h>
#endif

namespace combcalc::exact_detail {

namespace {

// Euler's pentagonal recurrence, for the n where the sum's few terms cost
// more than these n^1.5 additions.
constexpr std::int64_t kRecurrenceBelow = 256;
void PartitionNumberByRecurrence(mpz_ptr out, std::int64_t n) {
  std::vector<Big> p(static_cast<std::size_t>(n) + 1);
  mpz_set_ui(p[0].get(), 1);
  for (std::int64_t m = 1; m <= n; ++m) {
    mpz_ptr sum = p[static_cast<std::size_t>(m)].get();
    for (std::int64_t j = 1; j * (3 * j - 1) / 2 <= m; ++j) {
      for (const std::int64_t offset : {j * (3 * j - 1) / 2, j * (3 * j + 1) / 2}) {
        if (offset > m) break;
        mpz_srcptr term = p[static_cast<std::size_t>(m - offset)].get();
        if (j % 2 == 1) {
          mpz_add(sum, sum, term);
        } else {
          mpz_sub(sum, sum, term);
        }
      }
    }
  }
  mpz_set(out, p[static_cast<std::size_t>(n)].get());
}

// The terms that make the tail after them smaller than 1/8, by Lehmer's
// form of Rademacher's bound (n >= 2):
//   R(n, N) < 44 pi^2 / (225 sqrt 3) N^(-1/2)
//             + pi sqrt 2 / 75 (N / (n - 1))^(1/2) sinh(pi sqrt(2n/3) / N),
// which falls as N grows. Rounding here only moves N, never the bound.
std::int64_t TermsFor(std::int64_t n) {
  const double x = static_cast<double>(n);
  const auto tail = [x](double terms) {
    constexpr double pi = std::numbers::pi;
    return 44.0 * pi * pi / (225.0 * std::numbers::sqrt3) / std::sqrt(terms) +
           pi * std::numbers::sqrt2 / 75.0 * std::sqrt(terms / (x - 1.0)) *
               std::sinh(pi * std::sqrt(2.0 * x / 3.0) / terms);
  };
  std::int64_t low = 1;
  std::int64_t high = 128;
  while (tail(static_cast<double>(high)) >= 0.125) high *= 2;
  while (high - low > 1) {
    const std::int64_t middle = low + (high - low) / 2;
    (tail(static_cast<double>(middle)) < 0.125 ? high : low) = middle;
  }
  return high;
}

// The l mod 2k of Selberg's form of the Kloosterman sum,
//   A_k(n) = sqrt(k/3) sum over (3l^2 + l)/2 = -n (mod k) of (-1)^l cos(pi (6l + 1) / (6k)),
// each kept as the sign and 6l + 1 mod 12k. Only l < k is searched: the
// value at l + k is that at l plus k(3k+1)/2, which is 0 mod k for odd k
// and k/2 for even k.
struct Cosine {
  bool negative;
  std::uint64_t numerator;  // of the angle pi numerator / (6k)
};
void SelbergTerms(std::uint64_t n, std::uint64_t k, std::vector<Cosine>& terms) {
  terms.clear();
  const std::uint64_t target = (k - n % k) % k;
  const std::uint64_t shift = k % 2 == 1 ? 0 : k / 2;
  const std::uint64_t shiftedTarget = (target + k - shift) % k;
  const auto add = [&](std::uint64_t l) { terms.push_back({l % 2 == 1, (6 * l + 1) % (12 * k)}); };
  // value = (3l^2 + l)/2 mod k, step = the next difference 3l + 2 mod k.
  std::uint64_t value = 0;
  std::uint64_t step = 2 % k;
  const std::uint64_t three = 3 % k;
  for (std::uint64_t l = 0; l < k; ++l) {
    if (value == target) add(l);
    if (value == shiftedTarget) add(l + k);
    value += step;
    if (value >= k) value -= k;
    step += three;
    if (step >= k) step -= k;
  }
}

}  // namespace

// With mu = pi sqrt(24n - 1) / 6 and z = mu / k, Rademacher's series with
// its Bessel function written out is
//   p(n) = sum_k 4 / (24n - 1) B_k (cosh z - sinh z / z),
// B_k = A_k(n) sqrt(3/k) the sum of Selberg's cosines. A term is at most
// T_k = 4 c_k e^z / (24n - 1), c_k its cosines' count; each term is found
// within 2^-guard, so that the N terms' errors (2^-16 at most), the tail
// (1/8) and the sums' roundings stay below 1/4. Terms below 2^(45 - guard)
// in size go in doubles: the cosines within 2^-49 each and
// cosh z - sinh z / z within e^z 2^-46 (z < 36 there) leave each within
// T_k 2^-45 wherever the C library's last bit falls, and their sum adds
// at most N 2^-24 in roundings; the larger terms go in MPFR at their own
// size and the guard, and their sum in MPFR at the first term's size.
void PartitionNumberByRademacher(mpz_ptr out, std::int64_t n) {
  if (n < 0 || n > kLargestPartitionNumberN) {
    throw std::logic_error("partition number beyond its formula");
  }
  if (n < kRecurrenceBelow) {
    PartitionNumberByRecurrence(out, n);
    return;
  }
  const LibraryCacheScope caches;
  const std::int64_t terms = TermsFor(n);
  const int guard = 16 + static_cast<int>(std::bit_width(static_cast<std::uint64_t>(terms)));
  const double denominator = 24.0 * static_cast<double>(n) - 1.0;  // exact below 2^53
  const double mu = std::numbers::pi * std::sqrt(denominator) / 6.0;
  const double lgScale = std::log2(4.0 / denominator);
  // Bits of T_k, from above: mu is within a few units of its last bit.
  const auto termBits = [&](std::int64_t k, std::size_t cosines) {
    return static_cast<int>(
               std::ceil(lgScale + std::log2(static_cast<double>(cosines)) +
                         mu * (1.0 + 1e-12) / static_cast<double>(k) * std::numbers::log2e)) +
           1;
  };

  const int firstBits = termBits(1, 2);
  const mpfr_prec_t sumBits = static_cast<mpfr_prec_t>(firstBits) + guard + 16;
  // mu to the first term's precision and the digits that exp turns into
  // that term's units.
  const mpfr_prec_t muBits =
      sumBits + 8 + static_cast<mpfr_prec_t>(std::bit_width(static_cast<std::uint64_t>(mu) + 1));
  Real exactMu(muBits);
  mpfr_set_d(exactMu.get(), denominator, MPFR_RNDN);
  mpfr_sqrt(exactMu.get(), exactMu.get(), MPFR_RNDN);
  Real pi(muBits);
  mpfr_const_pi(pi.get(), MPFR_RNDN);
  mpfr_mul(exactMu.get(), exactMu.get(), pi.get(), MPFR_RNDN);
  mpfr_div_ui(exactMu.get(), exactMu.get(), 6, MPFR_RNDN);

  Real sum(sumBits);
  mpfr_set_ui(sum.get(), 0, MPFR_RNDN);
  double smallSum = 0;
  Real z(muBits);
  Real e(muBits);
  Real inverse(muBits);
  Real bessel(muBits);
  Real cosines(muBits);
  Real angle(muBits);
  Real term(muBits);
  std::vector<Cosine> selberg;
  for (std::int64_t k = 1; k <= terms; ++k) {
    SelbergTerms(static_cast<std::uint64_t>(n), static_cast<std::uint64_t>(k), selberg);
    if (selberg.empty()) continue;
    const int bits = termBits(k, selberg.size());
    if (bits < -guard) continue;
    const auto sixK = static_cast<double>(6 * k);
    if (bits + guard <= 45) {
      const double zk = mu / static_cast<double>(k);
      double b = 0;
      for (const Cosine& c : selberg) {
        const double value = std::cos(std::numbers::pi * static_cast<double>(c.numerator) / sixK);
        b += c.negative ? -value : value;
      }
      smallSum += 4.0 / denominator * b * (std::cosh(zk) - std::sinh(zk) / zk);
      continue;
    }
    const double zk = mu / static_cast<double>(k);
    const mpfr_prec_t precision =
        static_cast<mpfr_prec_t>(bits) + guard + 12 +
        static_cast<mpfr_prec_t>(std::bit_width(selberg.size())) +
        static_cast<mpfr_prec_t>(std::bit_width(static_cast<std::uint64_t>(zk) + 1));
    for (Real* r : {&z, &e, &inverse, &bessel, &cosines, &angle, &term}) {
      mpfr_set_prec(r->get(), precision);
    }
    mpfr_div_ui(z.get(), exactMu.get(), static_cast<unsigned long>(k), MPFR_RNDN);
    mpfr_exp(e.get(), z.get(), MPFR_RNDN);
    mpfr_ui_div(inverse.get(), 1, e.get(), MPFR_RNDN);
    // cosh z - sinh z / z = ((e + 1/e) z - (e - 1/e)) / (2z)
    mpfr_add(bessel.get(), e.get(), inverse.get(), MPFR_RNDN);
    mpfr_mul(bessel.get(), bessel.get(), z.get(), MPFR_RNDN);
    mpfr_sub(term.get(), e.get(), inverse.get(), MPFR_RNDN);
    mpfr_sub(bessel.get(), bessel.get(), term.get(), MPFR_RNDN);
    mpfr_div(bessel.get(), bessel.get(), z.get(), MPFR_RNDN);
    mpfr_div_2ui(bessel.get(), bessel.get(), 1, MPFR_RNDN);

    mpfr_set_ui(cosines.get(), 0, MPFR_RNDN);
    for (const Cosine& c : selberg) {
      mpfr_mul_d(angle.get(), pi.get(), static_cast<double>(c.numerator), MPFR_RNDN);
      mpfr_div_d(angle.get(), angle.get(), sixK, MPFR_RNDN);
      mpfr_cos(angle.get(), angle.get(), MPFR_RNDN);
      if (c.negative) {
        mpfr_sub(cosines.get(), cosines.get(), angle.get(), MPFR_RNDN);
      } else {
        mpfr_add(cosines.get(), cosines.get(), angle.get(), MPFR_RNDN);
      }
    }
    mpfr_mul(term.get(), cosines.get(), bessel.get(), MPFR_RNDN);
    mpfr_mul_ui(term.get(), term.get(), 4, MPFR_RNDN);
    mpfr_div_d(term.get(), term.get(), denominator, MPFR_RNDN);
    mpfr_add(sum.get(), sum.get(), term.get(), MPFR_RNDN);
  }
  mpfr_add_d(sum.get(), sum.get(), smallSum, MPFR_RNDN);

  Real nearest(sumBits);
  mpfr_rint(nearest.get(), sum.get(), MPFR_RNDN);
  mpfr_sub(sum.get(), sum.get(), nearest.get(), MPFR_RNDN);
  if (mpfr_cmp_d(sum.get(), 0.25) > 0 || mpfr_cmp_d(sum.get(), -0.25) < 0) {
    throw std::logic_error("partition number's sum strayed from an integer");
  }
  mpfr_get_z(out, nearest.get(), MPFR_RNDN);
}

bool PartitionNumberIsFlint() {
#ifdef COMBCALC_EXACT_FLINT
  return true;
#else
  return false;
#endif
}

void PartitionNumber(mpz_ptr out, std::int64_t n) {
  if (n < 0 || n > kLargestPartitionNumberN) {
    throw std::logic_error("partition number beyond its formula");
  }
#ifdef COMBCALC_EXACT_FLINT
  const LibraryCacheScope caches;
  fmpz_t count;
  fmpz_init(count);
  arith_number_of_partitions(count, static_cast<ulong>(n));
  fmpz_get_mpz(out, count);
  fmpz_clear(count);
#else
  PartitionNumberByRademacher(out, n);
#endif
}

}  // namespace combcalc::exact_detail
