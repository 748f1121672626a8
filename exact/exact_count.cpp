#include "exact/exact_count.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "exact/big_integer.h"
#include "exact/exact_limits.h"
#include "exact/gmp_memory.h"
#include "exact/partition_counts.h"

namespace combcalc {

namespace {

using exact_detail::Big;
using exact_detail::SetU64;
using Count = std::uint64_t;  // n and k once they are known to be >= 0

// Work units; beyond any limit.
constexpr std::uint64_t kBeyond = std::numeric_limits<std::uint64_t>::max();
constexpr int kLgFraction = 16;

// log2(x) for x >= 1 in 16-bit fixed point, from below: the mantissa is
// squared bit by bit, each square truncated, so the result never exceeds
// the true value and falls short of it by less than 4 units.
std::uint64_t LgDown(std::uint64_t x) {
  const int exponent = static_cast<int>(std::bit_width(x)) - 1;
  std::uint64_t mantissa = exponent >= 31 ? x >> (exponent - 31) : x << (31 - exponent);
  std::uint64_t lg = static_cast<std::uint64_t>(exponent) << kLgFraction;
  for (int bit = kLgFraction - 1; bit >= 0; --bit) {
    mantissa = (mantissa * mantissa) >> 31;
    if (mantissa >= (std::uint64_t{1} << 32)) {
      mantissa >>= 1;
      lg |= std::uint64_t{1} << bit;
    }
  }
  return lg;
}
std::uint64_t LgUp(std::uint64_t x) {
  return LgDown(x) + 4;
}
std::uint64_t FixedToBits(std::uint64_t fixed) {
  return (fixed >> kLgFraction) + 1;
}

std::uint64_t PowerBits(Count base, Count exponent) {
  if (base <= 1 || exponent == 0) return 0;
  return FixedToBits(exponent * LgUp(base));
}

// Bits of C(n, k) from above by the entropy bound n H(k/n), whose second
// term (n-k) lg(n/(n-k)) is also at most k lg(e): the smaller one keeps the
// rounding of lg from growing with n.
std::uint64_t BinomialBits(Count n, Count k) {
  if (k > n) return 0;
  const Count low = std::min(k, n - k);
  if (low == 0) return 0;
  constexpr std::uint64_t kLgE = 94548;  // log2(e) in 16-bit fixed point, rounded up
  const std::uint64_t lgN = LgUp(n);
  return FixedToBits(low * (lgN - LgDown(low)) +
                     std::min((n - low) * (lgN - LgDown(n - low)), low * kLgE));
}

double Log10Factorial(Count n) {
  return std::lgamma(static_cast<double>(n) + 1.0) / std::numbers::ln10;
}
std::optional<std::uint64_t> DigitsOfLog10(double log10) {
  if (!(log10 >= 0) || !std::isfinite(log10)) return std::nullopt;
  return static_cast<std::uint64_t>(std::floor(log10)) + 1;
}

// The binomial forms: C(top, bottom), or a constant on their borders.
struct Binomial {
  Count top = 0;
  Count bottom = 0;
  int constant = -1;  // >= 0: the count is this, top and bottom unused
};
Binomial Constant(int value) {
  return {0, 0, value};
}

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
void Subfactorial(mpz_ptr out, Count n) {
  Big q;
  DerangementSteps(0, n, out, q.get());
  mpz_add(out, out, q.get());
}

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

// --- the counts, for n, k >= 0 within the limit ---

void IntPowerCount(mpz_ptr out, Count n, Count k) {
  mpz_ui_pow_ui(out, static_cast<unsigned long>(n), static_cast<unsigned long>(k));
}
void DistinctIntoDistinctCount(mpz_ptr out, Count n, Count k) {
  IntPowerCount(out, k, n);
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

void DerangementsCount(mpz_ptr out, Count n, Count /*k*/) {
  Subfactorial(out, n);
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

void SurjectionsCount(mpz_ptr out, Count n, Count k) {
  if (n == 0 || k == 0 || k > n) {
    mpz_set_ui(out, n == k ? 1 : 0);
    return;
  }
  SurjectionSum(out, n, k);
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

void PartitionsAtMostCount(mpz_ptr out, Count n, Count k) {
  if (n == 0 || k <= 1) {
    mpz_set_ui(out, n == 0 || k == 1 ? 1 : 0);
  } else if (k == 2) {
    SetU64(out, n / 2 + 1);
  } else {
    exact_detail::PartitionsAtMostCount(out, static_cast<std::int64_t>(n),
                                        static_cast<std::int64_t>(k));
  }
}
void PartitionsExactlyCount(mpz_ptr out, Count n, Count k) {
  if (k > n) {
    mpz_set_ui(out, 0);
  } else if (k == 0) {
    mpz_set_ui(out, n == 0 ? 1 : 0);
  } else {
    PartitionsAtMostCount(out, n - k, k);
  }
}

// --- the work each count takes, in the units of its limit ---

std::uint64_t IntPowerWork(Count n, Count k) {
  return PowerBits(n, k);
}
std::uint64_t DistinctIntoDistinctWork(Count n, Count k) {
  return PowerBits(k, n);
}
std::uint64_t ArrangementsWork(Count n, Count k) {
  return k > n || k == 0 || n <= 1 ? 0 : FixedToBits(k * LgUp(n));
}
std::uint64_t DerangementsWork(Count n, Count /*k*/) {
  return n;
}
// n - k <= 1 leaves C(n, n) !0 = 1 and C(n, n-1) !1 = 0.
std::uint64_t RencontresWork(Count n, Count k) {
  return k + 1 >= n ? 0 : n;
}
// k' * n * lg(k') with k' = min(n, k), or beyond when n lg(k') alone,
// about the size of the largest term, is beyond the count limit.
std::uint64_t StirlingWork(Count n, Count k) {
  k = std::min(n, k);
  if (k <= 1) return 0;
  const std::uint64_t termBits = PowerBits(k, n);
  return termBits > kMaxCountBits ? kBeyond : k * termBits;
}
std::uint64_t SurjectionsWork(Count n, Count k) {
  return k > n ? 0 : StirlingWork(n, k);
}
std::uint64_t Stirling2Work(Count n, Count k) {
  return k >= n ? 0 : StirlingWork(n, k);
}
std::uint64_t PartitionsAtMostWork(Count n, Count k) {
  return k <= 2 ? 0 : n;
}
std::uint64_t PartitionsExactlyWork(Count n, Count k) {
  return k > n ? 0 : PartitionsAtMostWork(n - k, k);
}

// --- the digits of a count beyond its limit, where cheap ---

std::optional<std::uint64_t> PowerDigits(Count base, Count exponent) {
  if (base == 0) return 1;
  return DigitsOfLog10(static_cast<double>(exponent) * std::log10(static_cast<double>(base)));
}
std::optional<std::uint64_t> IntPowerDigits(Count n, Count k) {
  return PowerDigits(n, k);
}
std::optional<std::uint64_t> DistinctIntoDistinctDigits(Count n, Count k) {
  return PowerDigits(k, n);
}
std::optional<std::uint64_t> ArrangementsDigits(Count n, Count k) {
  return DigitsOfLog10(Log10Factorial(n) - Log10Factorial(n - std::min(n, k)));
}
// !m is n!/e rounded, so !(n-k) C(n, k) is about n!/(k! e).
std::optional<std::uint64_t> RencontresDigits(Count n, Count k) {
  if (n - k == 1) return 1;
  return DigitsOfLog10(Log10Factorial(n) - Log10Factorial(k) - std::numbers::log10e);
}
std::optional<std::uint64_t> DerangementsDigits(Count n, Count /*k*/) {
  return RencontresDigits(n, 0);
}
// Hardy and Ramanujan: p(m) ~ exp(pi sqrt(2m/3)) / (4 m sqrt 3).
std::optional<std::uint64_t> PartitionDigits(Count m) {
  const double x = static_cast<double>(m);
  return DigitsOfLog10(std::numbers::pi * std::sqrt(2.0 * x / 3.0) / std::numbers::ln10 -
                       std::log10(4.0 * x * std::numbers::sqrt3));
}
// With few parts, (n + k(k+1)/4)^(k-1) / (k! (k-1)!) is within a digit of
// the count from n >= k^2 on.
std::optional<std::uint64_t> PartitionsAtMostDigits(Count n, Count k) {
  if (k >= n) return PartitionDigits(n);
  if (k > 65535 || k * k > n) return std::nullopt;
  const double kd = static_cast<double>(k);
  return DigitsOfLog10((kd - 1.0) * std::log10(static_cast<double>(n) + kd * (kd + 1.0) / 4.0) -
                       Log10Factorial(k) - Log10Factorial(k - 1));
}
std::optional<std::uint64_t> PartitionsExactlyDigits(Count n, Count k) {
  if (2 * k >= n) return PartitionDigits(n - k);
  return PartitionsAtMostDigits(n - k, k);
}
// For n well above k, k! S(n, k) is k^n less at most k (k-1)^n, which stays
// below half of it, and the sum over j <= k is S(n, k) within a factor 2.
std::optional<std::uint64_t> StirlingDigitsFor(Count n, Count k, bool surjective) {
  const double kd = static_cast<double>(k);
  const double nd = static_cast<double>(n);
  if (k < 2 || k > n || nd * std::log(kd / (kd - 1.0)) < std::log(4.0 * kd)) return std::nullopt;
  return DigitsOfLog10(nd * std::log10(kd) - (surjective ? 0.0 : Log10Factorial(k)));
}
std::optional<std::uint64_t> SurjectionsDigits(Count n, Count k) {
  return StirlingDigitsFor(n, k, true);
}
std::optional<std::uint64_t> Stirling2Digits(Count n, Count k) {
  return StirlingDigitsFor(n, k, false);
}

// --- the binomial forms through the same three steps ---

template <Binomial (*form)(Count, Count)>
void BinomialCount(mpz_ptr out, Count n, Count k) {
  const Binomial b = form(n, k);
  if (b.constant >= 0) {
    mpz_set_ui(out, static_cast<unsigned long>(b.constant));
  } else {
    mpz_bin_uiui(out, static_cast<unsigned long>(b.top), static_cast<unsigned long>(b.bottom));
  }
}
template <Binomial (*form)(Count, Count)>
std::uint64_t BinomialWork(Count n, Count k) {
  const Binomial b = form(n, k);
  return b.constant >= 0 ? 0 : BinomialBits(b.top, b.bottom);
}
template <Binomial (*form)(Count, Count)>
std::optional<std::uint64_t> BinomialDigits(Count n, Count k) {
  const Binomial b = form(n, k);
  if (b.constant >= 0) return 1;
  return DigitsOfLog10(Log10Factorial(b.top) - Log10Factorial(b.bottom) -
                       Log10Factorial(b.top - b.bottom));
}

struct Routine {
  std::string_view name;
  bool takesK;
  void (*count)(mpz_ptr out, Count n, Count k);
  std::uint64_t (*work)(Count n, Count k);
  std::uint64_t maxWork;   // within the limit up to this
  std::uint64_t slowWork;  // may take tens of milliseconds above this
  std::optional<std::uint64_t> (*digits)(Count n, Count k);  // null: not cheap
};

template <Binomial (*form)(Count, Count)>
constexpr Routine BinomialRoutine(std::string_view name) {
  return {name,          true,           BinomialCount<form>, BinomialWork<form>,
          kMaxCountBits, kSlowCountBits, BinomialDigits<form>};
}

std::optional<std::uint64_t> DistinctIntoIdenticalDigits(Count n, Count k) {
  return k < n ? StirlingDigitsFor(n, k, false) : std::nullopt;
}

// The fourteen routines: name, count, work, limit, slow above, digits.
const auto kRoutines = std::to_array<Routine>({
    {"IntPower", true, IntPowerCount, IntPowerWork, kMaxCountBits, kSlowCountBits, IntPowerDigits},
    {"DistinctIntoDistinct", true, DistinctIntoDistinctCount, DistinctIntoDistinctWork,
     kMaxCountBits, kSlowCountBits, DistinctIntoDistinctDigits},
    {"Arrangements", true, ArrangementsCount, ArrangementsWork, kMaxCountBits, kSlowCountBits,
     ArrangementsDigits},
    BinomialRoutine<CombinationsForm>("Combinations"),
    BinomialRoutine<CombinationsRepForm>("CombinationsRep"),
    {"Derangements", false, DerangementsCount, DerangementsWork, kMaxDerangementN,
     kSlowDerangementN, DerangementsDigits},
    {"Rencontres", true, RencontresCount, RencontresWork, kMaxDerangementN, kSlowDerangementN,
     RencontresDigits},
    {"Surjections", true, SurjectionsCount, SurjectionsWork, kMaxStirlingWork, kSlowStirlingWork,
     SurjectionsDigits},
    {"Stirling2", true, Stirling2Count, Stirling2Work, kMaxStirlingWork, kSlowStirlingWork,
     Stirling2Digits},
    {"DistinctIntoIdentical", true, DistinctIntoIdenticalCount, StirlingWork, kMaxStirlingWork,
     kSlowStirlingWork, DistinctIntoIdenticalDigits},
    BinomialRoutine<IdenticalIntoDistinctForm>("IdenticalIntoDistinct"),
    BinomialRoutine<IdenticalOntoDistinctForm>("IdenticalOntoDistinct"),
    {"PartitionsAtMost", true, PartitionsAtMostCount, PartitionsAtMostWork, kMaxPartitionN,
     kSlowPartitionN, PartitionsAtMostDigits},
    {"PartitionsExactly", true, PartitionsExactlyCount, PartitionsExactlyWork, kMaxPartitionN,
     kSlowPartitionN, PartitionsExactlyDigits},
});

const Routine& FindRoutine(std::string_view name) {
  const auto* found = std::find_if(kRoutines.begin(), kRoutines.end(),
                                   [name](const Routine& r) { return r.name == name; });
  if (found == kRoutines.end()) {
    throw std::invalid_argument("no exact count for the routine " + std::string(name));
  }
  return *found;
}

bool Negative(const Routine& routine, std::int64_t n, std::int64_t k) {
  return n < 0 || (routine.takesK && k < 0);
}

// Beyond what a block holds the work figures could overflow, so no limit
// judges such arguments: they are never computed.
bool BeyondEveryBlock(const Routine& routine, std::int64_t n, std::int64_t k) {
  return n > kLargestExactArgument || (routine.takesK && k > kLargestExactArgument);
}

std::uint64_t WorkOf(const Routine& routine, std::int64_t n, std::int64_t k) {
  return routine.work(static_cast<Count>(n), routine.takesK ? static_cast<Count>(k) : 0);
}

}  // namespace

ExactCount ExactCountOf(std::string_view routine, std::int64_t n, std::int64_t k) {
  const Routine& entry = FindRoutine(routine);
  if (Negative(entry, n, k)) return {ExactCount::Kind::kNegativeArgument, {}, std::nullopt};
  if (BeyondEveryBlock(entry, n, k)) return {ExactCount::Kind::kNotComputed, {}, std::nullopt};
  if (!entry.takesK) k = 0;
  const auto un = static_cast<Count>(n);
  const auto uk = static_cast<Count>(k);
  if (entry.work(un, uk) > entry.maxWork) {
    return {ExactCount::Kind::kNotComputed, {}, entry.digits(un, uk)};
  }
  // Before the integer, so that it ends after it: a failed count's blocks
  // are freed by the scope, not by the integer.
  const exact_detail::GmpMemoryScope memory;
  Big count;
  entry.count(count.get(), un, uk);
  return {ExactCount::Kind::kValue, exact_detail::DecimalDigits(count.get()), std::nullopt};
}

bool ExactCountWithinLimit(std::string_view routine, std::int64_t n, std::int64_t k) {
  const Routine& entry = FindRoutine(routine);
  if (Negative(entry, n, k)) return true;
  return !BeyondEveryBlock(entry, n, k) && WorkOf(entry, n, k) <= entry.maxWork;
}

bool ExactCountIsSlow(std::string_view routine, std::int64_t n, std::int64_t k) {
  const Routine& entry = FindRoutine(routine);
  if (Negative(entry, n, k) || BeyondEveryBlock(entry, n, k)) return false;
  const std::uint64_t work = WorkOf(entry, n, k);
  return work > entry.slowWork && work <= entry.maxWork;
}

}  // namespace combcalc
