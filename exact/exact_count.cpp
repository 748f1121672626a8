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
#include "exact/log_bounds.h"
#include "exact/partition_counts.h"
#include "exact/product_counts.h"
#include "exact/set_partition_counts.h"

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

// --- the counts, for n, k >= 0 within the limit ---

void IntPowerCount(mpz_ptr out, Count n, Count k) {
  mpz_ui_pow_ui(out, static_cast<unsigned long>(n), static_cast<unsigned long>(k));
}
void DistinctIntoDistinctCount(mpz_ptr out, Count n, Count k) {
  IntPowerCount(out, k, n);
}

void ArrangementsCount(mpz_ptr out, Count n, Count k) {
  exact_detail::FallingFactorial(out, n, k);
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
  exact_detail::BinomialCoefficient(out, n, k);
  mpz_mul(out, out, derangements.get());
}

void SurjectionsCount(mpz_ptr out, Count n, Count k) {
  if (n == 0 || k == 0 || k > n) {
    mpz_set_ui(out, n == k ? 1 : 0);
    return;
  }
  exact_detail::SurjectionCount(out, n, k);
}

void Stirling2Count(mpz_ptr out, Count n, Count k) {
  if (n == 0 || k == 0 || k > n) {
    mpz_set_ui(out, n == k ? 1 : 0);
    return;
  }
  exact_detail::StirlingSecondCount(out, n, k);
}

void DistinctIntoIdenticalCount(mpz_ptr out, Count n, Count k) {
  if (n == 0 || k == 0) {
    mpz_set_ui(out, n == 0 ? 1 : 0);
    return;
  }
  exact_detail::BellPartialSum(out, n, k);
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
// Bits of m! from above: m lg m - m lg e + lg(2 pi m)/2 + lg(e)/(12 m).
std::uint64_t FactorialBits(Count m) {
  if (m <= 1) return 0;
  constexpr std::uint64_t kLgEDown = 94548;     // log2(e), rounded down
  constexpr std::uint64_t kLgTwoPiUp = 173769;  // log2(2 pi), rounded up
  const std::uint64_t lgM = LgUp(m);
  return FixedToBits(m * lgM - m * kLgEDown + (lgM + kLgTwoPiUp) / 2 + (1 << kLgFraction));
}
// The falling factorial as C(n, k) k!, where that bound is below k lg(n).
std::uint64_t ArrangementsWork(Count n, Count k) {
  if (k > n || k == 0 || n <= 1) return 0;
  return std::min(FixedToBits(k * LgUp(n)), BinomialBits(n, k) + FactorialBits(k));
}
std::uint64_t DerangementsWork(Count n, Count /*k*/) {
  return n;
}
// n - k <= 1 leaves C(n, n) !0 = 1 and C(n, n-1) !1 = 0. Beyond the
// derangements' n, a count of C(n, k) !(n-k) within the count bits is
// computed too: its work is then that of !(n-k).
std::uint64_t RencontresWork(Count n, Count k) {
  if (k + 1 >= n) return 0;
  if (n <= kMaxDerangementN) return n;
  return BinomialBits(n, k) + FactorialBits(n - k) <= kMaxCountBits ? n - k : kBeyond;
}
// A closed form costs about its count's bits; it weighs as many of the
// sums' units as a sum of its count's size that is as slow.
std::uint64_t ClosedFormWork(std::uint64_t bits) {
  return bits <= kMaxCountBits ? bits * kClosedFormWeight : kBeyond;
}
// k' * n * lg(k') with k' = min(n, k), or beyond when n lg(k') alone,
// about the size of the largest term, is beyond kMaxStirlingTermBits.
std::uint64_t StirlingWork(Count n, Count k) {
  k = std::min(n, k);
  if (k <= 1) return 0;
  const std::uint64_t termBits = PowerBits(k, n);
  return termBits > kMaxStirlingTermBits ? kBeyond : k * termBits;
}
std::uint64_t SurjectionsWork(Count n, Count k) {
  if (k > n || k <= 1) return 0;
  if (k == 2) return ClosedFormWork(n);
  if (k + 1 >= n) return ClosedFormWork(FactorialBits(n));
  return StirlingWork(n, k);
}
std::uint64_t Stirling2Work(Count n, Count k) {
  if (k + 1 >= n || k <= 1) return 0;
  if (k == 2) return ClosedFormWork(n);
  return StirlingWork(n, k);
}
std::uint64_t DistinctIntoIdenticalWork(Count n, Count k) {
  if (k <= 1 || n <= 1) return 0;
  if (k == 2) return ClosedFormWork(n);
  return StirlingWork(n, k);
}
std::uint64_t PartitionsAtMostWork(Count n, Count k) {
  return k <= 2 ? 0 : n;
}
std::uint64_t PartitionsExactlyWork(Count n, Count k) {
  return k > n ? 0 : PartitionsAtMostWork(n - k, k);
}

// --- the digits of a count beyond its limit, where cheap ---

using exact_detail::DigitsOf;
using exact_detail::LgFactorial;
using exact_detail::LgOf;
using exact_detail::LgRange;
using exact_detail::LgSubfactorial;

std::uint64_t Power10(std::uint64_t zeros) {
  std::uint64_t power = 1;
  for (std::uint64_t i = 0; i < zeros; ++i) power *= 10;
  return power;
}

// A power of ten's log is whole, where no range decides.
std::optional<std::uint64_t> PowerDigits(Count base, Count exponent) {
  if (base == 0) return 1;
  std::uint64_t zeros = 0;
  for (Count rest = base; rest % 10 == 0; rest /= 10) ++zeros;
  if (base == Power10(zeros)) return zeros * exponent + 1;
  return DigitsOf(LgOf(base) * exponent);
}
std::optional<std::uint64_t> IntPowerDigits(Count n, Count k) {
  return PowerDigits(n, k);
}
std::optional<std::uint64_t> DistinctIntoDistinctDigits(Count n, Count k) {
  return PowerDigits(k, n);
}
std::optional<std::uint64_t> ArrangementsDigits(Count n, Count k) {
  return DigitsOf(LgFactorial(n) - LgFactorial(n - std::min(n, k)));
}
LgRange LgBinomial(Count n, Count k) {
  return LgFactorial(n) - LgFactorial(k) - LgFactorial(n - k);
}
std::optional<std::uint64_t> RencontresDigits(Count n, Count k) {
  if (k > n || n - k == 1) return 1;
  if (n == k) return 1;
  return DigitsOf(LgBinomial(n, k) + LgSubfactorial(n - k));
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

// --- the binomial forms through the same three steps ---

template <Binomial (*form)(Count, Count)>
void BinomialCount(mpz_ptr out, Count n, Count k) {
  const Binomial b = form(n, k);
  if (b.constant >= 0) {
    mpz_set_ui(out, static_cast<unsigned long>(b.constant));
  } else {
    exact_detail::BinomialCoefficient(out, b.top, b.bottom);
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
  return DigitsOf(LgBinomial(b.top, b.bottom));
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
    {"DistinctIntoIdentical", true, DistinctIntoIdenticalCount, DistinctIntoIdenticalWork,
     kMaxStirlingWork, kSlowStirlingWork, DistinctIntoIdenticalDigits},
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
