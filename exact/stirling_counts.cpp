#include "exact/stirling_counts.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

#include "exact/big_integer.h"
#include "exact/exact_limits.h"
#include "exact/gmp_memory.h"
#include "exact/log_bounds.h"

#ifdef COMBCALC_EXACT_FLINT
#include <flint/arith.h>
#include <flint/fmpz.h>
#include <flint/longlong.h>
#include <flint/ulong_extras.h>
#endif

namespace combcalc::exact_detail {

namespace {

using Word = unsigned long;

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
      mpz_ui_pow_ui(powers[i].get(), static_cast<Word>(i), static_cast<Word>(n));
    } else {
      mpz_mul(powers[i].get(), powers[smallestFactor[i]].get(),
              powers[i / smallestFactor[i]].get());
    }
  }
  return powers;
}

// The closed forms; false where (n, k) is none of them.
bool SurjectionBorder(mpz_ptr out, Count n, Count k) {
  if (k == 1 || k == n) {
    mpz_fac_ui(out, static_cast<Word>(k));
  } else if (k == 2) {
    mpz_ui_pow_ui(out, 2, static_cast<Word>(n));
    mpz_sub_ui(out, out, 2);
  } else if (k + 1 == n) {
    // One box holds two of the n: C(n, 2) (n-1)!.
    mpz_fac_ui(out, static_cast<Word>(k));
    Big pairs;
    SetU64(pairs.get(), n);
    mpz_mul_ui(pairs.get(), pairs.get(), static_cast<Word>(k));
    mpz_tdiv_q_2exp(pairs.get(), pairs.get(), 1);
    mpz_mul(out, out, pairs.get());
  } else {
    return false;
  }
  return true;
}
bool StirlingBorder(mpz_ptr out, Count n, Count k) {
  if (k == 1 || k == n) {
    mpz_set_ui(out, 1);
  } else if (k == 2) {
    mpz_ui_pow_ui(out, 2, static_cast<Word>(n - 1));
    mpz_sub_ui(out, out, 1);
  } else if (k + 1 == n) {
    SetU64(out, n);
    mpz_mul_ui(out, out, static_cast<Word>(k));
    mpz_tdiv_q_2exp(out, out, 1);
  } else {
    return false;
  }
  return true;
}
bool BellSumBorder(mpz_ptr out, Count n, Count k) {
  if (k == 1) {
    mpz_set_ui(out, 1);
  } else if (k == 2) {
    mpz_ui_pow_ui(out, 2, static_cast<Word>(n - 1));
  } else {
    return false;
  }
  return true;
}

#ifdef COMBCALC_EXACT_FLINT
// A FLINT integer that frees itself.
class Flint {
 public:
  Flint() { fmpz_init(v_); }
  Flint(const Flint&) = delete;
  Flint& operator=(const Flint&) = delete;
  // After a failed allocation FLINT's blocks are the scope's to free.
  ~Flint() {
    if (!GmpMemoryScopeFailed()) fmpz_clear(v_);
  }
  fmpz* get() { return v_; }

 private:
  fmpz_t v_;
};

// a b mod p for a normalized prime p (top bit set), inline: FLINT's own
// n_mulmod2_preinv calls out for the general modulus on every product.
inline mp_limb_t MultiplyMod(mp_limb_t a, mp_limb_t b, mp_limb_t p, mp_limb_t inverse) {
  mp_limb_t high = 0;
  mp_limb_t low = 0;
  mp_limb_t quotient = 0;
  mp_limb_t remainder = 0;
  umul_ppmm(high, low, a, b);
  udiv_qrnnd_preinv(quotient, remainder, high, low, p, inverse);
  (void)quotient;
  return remainder;
}
mp_limb_t PowerMod(mp_limb_t base, Count exponent, mp_limb_t p, mp_limb_t inverse) {
  mp_limb_t power = 1;
  for (int bit = static_cast<int>(std::bit_width(exponent)) - 1; bit >= 0; --bit) {
    power = MultiplyMod(power, power, p, inverse);
    if ((exponent >> bit) & 1) power = MultiplyMod(power, base, p, inverse);
  }
  return power;
}

// Sum_{i<=k} i^n / i! D(k-i), D(m) = sum_{t<=m} (-1)^t / t!, which is
// S(n, 1) + ... + S(n, k), modulo word primes joined by the Chinese
// remainders: each prime costs a few multiplications per i, where the
// exact sum multiplies numbers of n lg(k) bits k times. With f(i) = k!/i!
// the sum is (k!)^-2 sum_i i^n f(i) E(k-i), E(m) = sum_{t<=m} (-1)^t f(t),
// so the loop only multiplies, and its products add up unreduced.
void BellPartialSumByPrimes(mpz_ptr out, Count n, Count k) {
  // The count is at most k^n (each partition gives a map) and below
  // Bell(n) < (0.792 n / ln(n + 1))^n (Berend and Tassa), whose lg is
  // n (lg n - lg lg(n + 1) + lg(0.792) - lg(ln 2)), the constants together
  // below 0.1924 = 12610 / 2^16; the primes' product exceeds it.
  constexpr std::uint64_t kLgConstants = 12610;
  const std::uint64_t lgLgDown = LgDown(LgDown(n + 1)) - (std::uint64_t{16} << 16);
  const std::uint64_t bellBits = FixedToBits(n * (LgUp(n) - lgLgDown + kLgConstants));
  const std::uint64_t bits = std::min(PowerBits(k, n), bellBits);
  constexpr int kPrimeBits = FLINT_BITS;
  const auto primeCount = static_cast<std::size_t>(bits / (kPrimeBits - 1) + 2);

  std::vector<mp_limb_t> primes(primeCount);
  std::vector<mp_limb_t> residues(primeCount);
  mp_limb_t prime = UWORD(1) << (kPrimeBits - 1);
  for (mp_limb_t& p : primes) p = prime = n_nextprime(prime, 0);

  std::vector<Count> smallestFactor(k + 1, 0);
  for (Count i = 2; i <= k; ++i) {
    if (smallestFactor[i] != 0) continue;
    for (Count m = i; m <= k; m += i) {
      if (smallestFactor[m] == 0) smallestFactor[m] = i;
    }
  }
  std::vector<mp_limb_t> power(k + 1);
  std::vector<mp_limb_t> falling(k + 1);
  std::vector<mp_limb_t> alternating(k + 1);
  for (std::size_t at = 0; at < primeCount; ++at) {
    const mp_limb_t p = primes[at];
    const mp_limb_t inverse = n_preinvert_limb(p);
    falling[k] = 1;
    for (Count i = k; i >= 1; --i) {
      falling[i - 1] = MultiplyMod(falling[i], i, p, inverse);
    }
    alternating[0] = falling[0];
    for (Count t = 1; t <= k; ++t) {
      alternating[t] = t % 2 == 0 ? n_addmod(alternating[t - 1], falling[t], p)
                                  : n_submod(alternating[t - 1], falling[t], p);
    }
    power[1] = 1;
    mp_limb_t high = 0;
    mp_limb_t middle = 0;
    mp_limb_t low = 0;
    for (Count i = 1; i <= k; ++i) {
      const Count f = smallestFactor[i];
      if (i >= 2) {
        power[i] =
            f == i ? PowerMod(i, n, p, inverse) : MultiplyMod(power[f], power[i / f], p, inverse);
      }
      mp_limb_t productHigh = 0;
      mp_limb_t productLow = 0;
      umul_ppmm(productHigh, productLow, MultiplyMod(power[i], falling[i], p, inverse),
                alternating[k - i]);
      add_sssaaaaaa(high, middle, low, high, middle, low, UWORD(0), productHigh, productLow);
    }
    // k! = falling[0]; k <= 2^16 terms below p^2 each keep high below p.
    const mp_limb_t sum = n_lll_mod_preinv(high, middle, low, p, inverse);
    const mp_limb_t scale = n_invmod(MultiplyMod(falling[0], falling[0], p, inverse), p);
    residues[at] = MultiplyMod(sum, scale, p, inverse);
  }
  fmpz_comb_t comb;
  fmpz_comb_temp_t temp;
  fmpz_comb_init(comb, primes.data(), static_cast<slong>(primeCount));
  fmpz_comb_temp_init(temp, comb);
  Flint count;
  fmpz_multi_CRT_ui(count.get(), residues.data(), comb, temp, 0);
  fmpz_comb_temp_clear(temp);
  fmpz_comb_clear(comb);
  fmpz_get_mpz(out, count.get());
}
#endif

}  // namespace

void SurjectionsBySums(mpz_ptr out, Count n, Count k) {
  if (SurjectionBorder(out, n, k)) return;
  // k! S(n, k) = sum_i (-1)^(k-i) C(k, i) i^n.
  const std::vector<Big> powers = PowersUpTo(k, n);
  Big binomial(1);
  mpz_set_ui(out, 0);
  for (Count i = 0; i <= k; ++i) {
    if ((k - i) % 2 == 0) {
      mpz_addmul(out, binomial.get(), powers[i].get());
    } else {
      mpz_submul(out, binomial.get(), powers[i].get());
    }
    mpz_mul_ui(binomial.get(), binomial.get(), static_cast<Word>(k - i));
    mpz_divexact_ui(binomial.get(), binomial.get(), static_cast<Word>(i + 1));
  }
}

void Stirling2BySums(mpz_ptr out, Count n, Count k) {
  if (StirlingBorder(out, n, k)) return;
  Big factorial;
  SurjectionsBySums(out, n, k);
  mpz_fac_ui(factorial.get(), static_cast<Word>(k));
  mpz_divexact(out, out, factorial.get());
}

void BellSumBySums(mpz_ptr out, Count n, Count k) {
  k = std::min(k, n);
  if (BellSumBorder(out, n, k)) return;
  // k! sum_{j<=k} S(n, j) = sum_i C(k, i) i^n !(k-i).
  const std::vector<Big> powers = PowersUpTo(k, n);
  std::vector<Big> derangements(k + 1);
  mpz_set_ui(derangements[0].get(), 1);
  for (Count m = 1; m <= k; ++m) {
    mpz_mul_ui(derangements[m].get(), derangements[m - 1].get(), static_cast<Word>(m));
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
    mpz_mul_ui(binomial.get(), binomial.get(), static_cast<Word>(k - i));
    mpz_divexact_ui(binomial.get(), binomial.get(), static_cast<Word>(i + 1));
  }
  Big factorial;
  mpz_fac_ui(factorial.get(), static_cast<Word>(k));
  mpz_divexact(out, out, factorial.get());
}

namespace {

// Each count by the faster way that is linked.
#ifdef COMBCALC_EXACT_FLINT

void Stirling2Fast(mpz_ptr out, Count n, Count k) {
  if (StirlingBorder(out, n, k)) return;
  const LibraryCacheScope cache;
  Flint count;
  arith_stirling_number_2(count.get(), static_cast<ulong>(n), static_cast<ulong>(k));
  fmpz_get_mpz(out, count.get());
}

void SurjectionsFast(mpz_ptr out, Count n, Count k) {
  if (SurjectionBorder(out, n, k)) return;
  Big factorial;
  Stirling2Fast(out, n, k);
  mpz_fac_ui(factorial.get(), static_cast<Word>(k));
  mpz_mul(out, out, factorial.get());
}

void BellSumFast(mpz_ptr out, Count n, Count k) {
  k = std::min(k, n);
  if (BellSumBorder(out, n, k)) return;
  const LibraryCacheScope cache;
  if (k == n) {
    Flint count;
    arith_bell_number(count.get(), static_cast<ulong>(n));
    fmpz_get_mpz(out, count.get());
  } else {
    BellPartialSumByPrimes(out, n, k);
  }
}

#else

void Stirling2Fast(mpz_ptr out, Count n, Count k) {
  Stirling2BySums(out, n, k);
}
void SurjectionsFast(mpz_ptr out, Count n, Count k) {
  SurjectionsBySums(out, n, k);
}
void BellSumFast(mpz_ptr out, Count n, Count k) {
  BellSumBySums(out, n, k);
}

#endif

}  // namespace

void SurjectionsCount(mpz_ptr out, Count n, Count k) {
  if (n == 0 || k == 0 || k > n) {
    mpz_set_ui(out, n == k ? 1 : 0);
    return;
  }
  SurjectionsFast(out, n, k);
}
void Stirling2Count(mpz_ptr out, Count n, Count k) {
  if (n == 0 || k == 0 || k > n) {
    mpz_set_ui(out, n == k ? 1 : 0);
    return;
  }
  Stirling2Fast(out, n, k);
}
void DistinctIntoIdenticalCount(mpz_ptr out, Count n, Count k) {
  if (n == 0 || k == 0) {
    mpz_set_ui(out, n == 0 ? 1 : 0);
    return;
  }
  BellSumFast(out, n, k);
}

namespace {

// A closed form costs about its count's bits; it weighs as many of the
// sums' units as a sum of its count's size that is as slow.
std::uint64_t ClosedFormWork(std::uint64_t bits) {
  return bits <= kMaxCountBits ? bits * kClosedFormWeight : kBeyond;
}
// k' * n * lg(k') with k' = min(n, k), or beyond when n lg(k') alone,
// about the size of the largest term, is beyond kMaxStirlingTermBits.
std::uint64_t StirlingSumWork(Count n, Count k) {
  k = std::min(n, k);
  if (k <= 1) return 0;
  const std::uint64_t termBits = PowerBits(k, n);
  return termBits > kMaxStirlingTermBits ? kBeyond : k * termBits;
}
}  // namespace

std::uint64_t SurjectionsWork(Count n, Count k) {
  if (k > n || k <= 1) return 0;
  if (k == 2) return ClosedFormWork(n);
  // n! and C(n, 2) (n-1)!, below n! n.
  if (k + 1 >= n) return ClosedFormWork(FactorialBits(n) + (k < n ? PowerBits(n, 1) : 0));
  return StirlingSumWork(n, k);
}
std::uint64_t Stirling2Work(Count n, Count k) {
  if (k + 1 >= n || k <= 1) return 0;
  if (k == 2) return ClosedFormWork(n);
  return StirlingSumWork(n, k);
}
std::uint64_t DistinctIntoIdenticalWork(Count n, Count k) {
  if (k <= 1 || n <= 1) return 0;
  if (k == 2) return ClosedFormWork(n);
  return StirlingSumWork(n, k);
}

namespace {

// For n well above k, k! S(n, k) is k^n less at most k (k-1)^n, which
// stays below a quarter of it: lg k! S(n, k) within lg(4/3) below n lg k.
std::optional<LgRange> LgSurjectionsFar(Count n, Count k) {
  if (k < 2 || k > n) return std::nullopt;
  const LgRange lgK = LgOf(k);
  const LgRange lgBelow = LgOf(k - 1);
  // n (lg k - lg(k-1)) >= lg k + 2: k ((k-1)/k)^n <= 1/4.
  const LgRange gap = LgRange{lgK.low, lgK.low} - LgRange{lgBelow.high, lgBelow.high};
  if (!exact_detail::LgAtMost((lgK + LgOf(4)).high, (gap * n).low)) return std::nullopt;
  constexpr std::uint64_t kLgFourThirdsUp = 0x6a3fe5c604297861;  // 2^-64 units
  return exact_detail::ShiftDown(lgK * n, kLgFourThirdsUp, 0);
}
}  // namespace

// The closed borders beyond the limit are n! and C(n, 2) (n-1)!.
std::optional<std::uint64_t> SurjectionsDigits(Count n, Count k) {
  if (k >= 2 && k + 1 >= n && k <= n) {
    return DigitsOf(k == n ? LgFactorial(n) : LgOf(n) + LgOf(n - 1) + LgFactorial(n - 1) - LgOf(2));
  }
  const std::optional<LgRange> surjections = LgSurjectionsFar(n, k);
  if (!surjections) return std::nullopt;
  return DigitsOf(*surjections);
}
std::optional<std::uint64_t> Stirling2Digits(Count n, Count k) {
  const std::optional<LgRange> surjections = LgSurjectionsFar(n, k);
  if (!surjections) return std::nullopt;
  return DigitsOf(*surjections - LgFactorial(k));
}
// There the sum over j <= k is S(n, k) within a factor 2.
std::optional<std::uint64_t> DistinctIntoIdenticalDigits(Count n, Count k) {
  const std::optional<LgRange> surjections = k < n ? LgSurjectionsFar(n, k) : std::nullopt;
  if (!surjections) return std::nullopt;
  const LgRange stirling = *surjections - LgFactorial(k);
  return DigitsOf({stirling.low, (stirling + LgOf(2)).high});
}

}  // namespace combcalc::exact_detail
