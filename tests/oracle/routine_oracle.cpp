#include "tests/oracle/routine_oracle.h"

#include <gmp.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <variant>

namespace combcalc::oracle {

namespace {

using Int32 = std::int32_t;

// The integer steps on their exact values: a result outside its type (32
// bits for sums of arguments, 64 for products) is the integer overflow.
Int32 Fits32(std::int64_t value) {
  if (value < INT32_MIN || value > INT32_MAX) throw ModelFault{Fault::kIntOverflow};
  return static_cast<Int32>(value);
}
Int32 Plus(Int32 a, Int32 b) {
  return Fits32(std::int64_t{a} + b);
}
Int32 Minus(Int32 a, Int32 b) {
  return Fits32(std::int64_t{a} - b);
}

// GMP's own signed functions take a long, which has 32 bits on some
// targets: 64-bit values go in and out as a magnitude and a sign.
void SetInt64(mpz_ptr target, std::int64_t value) {
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  mpz_import(target, 1, 1, sizeof magnitude, 0, 0, &magnitude);
  if (value < 0) mpz_neg(target, target);
}

// An exact integer in GMP that must stay within the signed 64-bit range.
class Exact {
 public:
  Exact() { mpz_init_set_ui(value_, 1); }
  Exact(const Exact&) = delete;
  Exact& operator=(const Exact&) = delete;
  ~Exact() { mpz_clear(value_); }

  mpz_ptr get() { return value_; }
  std::int64_t Checked() const {
    if (mpz_sizeinbase(value_, 2) > 64) throw ModelFault{Fault::kIntOverflow};
    std::uint64_t magnitude = 0;  // mpz_export writes no word for 0
    mpz_export(&magnitude, nullptr, 1, sizeof magnitude, 0, 0, value_);
    const bool negative = mpz_sgn(value_) < 0;
    if (magnitude > (negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1))
      throw ModelFault{Fault::kIntOverflow};
    return negative ? static_cast<std::int64_t>(0 - magnitude)
                    : static_cast<std::int64_t>(magnitude);
  }
  void TimesChecked(std::int64_t factor) {
    mpz_t f;
    mpz_init(f);
    SetInt64(f, factor);
    mpz_mul(value_, value_, f);
    mpz_clear(f);
    Checked();
  }

 private:
  mpz_t value_;
};

// base^exponent by repeated multiplication. For |base| >= 2 its partial
// products grow in magnitude, so it leaves the range at some step exactly
// when the power does, and |base|^64 is already beyond it; 0, 1 and -1
// repeat with period 2 and never leave it.
std::int64_t Power(Int32 base, Int32 exponent) {
  if (exponent <= 0) return 1;
  std::uint32_t e = static_cast<std::uint32_t>(exponent);
  if (base >= -1 && base <= 1) {
    e = 2 - e % 2;
  } else if (e > 64) {
    throw ModelFault{Fault::kIntOverflow};
  }
  Exact result;
  mpz_t b;
  mpz_init_set_si(b, base);
  mpz_pow_ui(result.get(), b, e);
  mpz_clear(b);
  return result.Checked();
}

Real MultiplyRun(Real r, Int32 m) {
  // A zero product stays zero and a non-zero one overflows within a few
  // thousand factors, so the loop is short even for m near 2^31.
  for (std::int64_t j = 2; j <= m && !r.IsZero(); ++j) r = Mul(r, Real(j));
  return r;
}

Real DivideRun(Real r, Int32 m) {
  // Every quotient is at most half its dividend: it reaches zero within
  // about 16500 halvings' worth of factors, and zero stays zero.
  for (std::int64_t j = 2; j <= m && !r.IsZero(); ++j) r = Div(r, Real(j));
  return r;
}

template <typename Key>
std::uint64_t PairKey(Key n, Key k) {
  return (std::uint64_t{static_cast<std::uint32_t>(n)} << 32) | static_cast<std::uint32_t>(k);
}

using Memo = std::unordered_map<std::uint64_t, std::variant<Real, Fault>>;
Memo& CombinationsMemo() {
  static Memo memo;
  return memo;
}
Memo& Stirling2Memo() {
  static Memo memo;
  return memo;
}
std::unordered_map<std::uint64_t, Real>& AtMostMemo() {
  static std::unordered_map<std::uint64_t, Real> memo;
  return memo;
}

template <typename Compute>
Real Cached(Memo& memo, Int32 n, Int32 k, Compute compute) {
  const std::uint64_t key = PairKey(n, k);
  if (auto found = memo.find(key); found != memo.end()) {
    if (const Fault* fault = std::get_if<Fault>(&found->second)) throw ModelFault{*fault};
    return std::get<Real>(found->second);
  }
  try {
    Real value = compute();
    memo.emplace(key, value);
    return value;
  } catch (const ModelFault& fault) {
    memo.emplace(key, fault.fault);
    throw;
  }
}

Real Arrangements(Int32 n, Int32 k) {
  Real r = MultiplyRun(Real(1), n);
  return DivideRun(r, Minus(n, k));
}

Real Combinations(Int32 n, Int32 k) {
  return Cached(CombinationsMemo(), n, k, [&] {
    Real r = MultiplyRun(Real(1), n);
    r = DivideRun(r, Minus(n, k));
    return DivideRun(r, k);
  });
}

Real Derangements(Int32 n) {
  // 21! leaves the range: the loop is short for every n.
  Exact f;
  for (std::int64_t j = 2; j <= n; ++j) f.TimesChecked(j);
  const Real fReal(f.Checked());
  Real s = fReal;
  Exact g;
  for (std::int64_t i = 1; i <= n; ++i) {
    g.TimesChecked(i);
    const Real t = Div(fReal, Real(g.Checked()));
    s = (i % 2 != 0) ? Sub(s, t) : Add(s, t);
  }
  return s;
}

Real Rencontres(Int32 n, Int32 k) {
  const Real c = Combinations(n, k);
  const Real d = Derangements(Minus(n, k));
  return Mul(c, d);
}

Real Surjections(Int32 n, Int32 k) {
  Real s;
  const Int32 last = Minus(k, 1);
  for (std::int64_t i = 0; i <= last; ++i) {
    const auto index = static_cast<Int32>(i);
    const Real c = Combinations(k, index);
    const Real p(Power(Minus(k, index), n));
    const Real t = Mul(c, p);
    s = (i % 2 == 0) ? Add(s, t) : Sub(s, t);
  }
  return s;
}

Real Stirling2(Int32 n, Int32 k) {
  return Cached(Stirling2Memo(), n, k, [&] { return DivideRun(Surjections(n, k), k); });
}

Real DistinctIntoIdentical(Int32 n, Int32 k) {
  Real s;
  for (std::int64_t i = 1; i <= k; ++i) s = Add(s, Stirling2(n, static_cast<Int32>(i)));
  return s;
}

Real PartitionsExactly(Int32 n, Int32 k);

Real PartitionsAtMost(Int32 n, Int32 k) {
  if (n == 1 || k == 1) return Real(1);
  const std::uint64_t key = PairKey(n, k);
  if (auto found = AtMostMemo().find(key); found != AtMostMemo().end()) return found->second;
  // Terms beyond i = max(n, 1) are PartitionsExactly(n, i) with i > n, each
  // +0, and adding +0 to the non-negative running sum changes nothing.
  const std::int64_t last = std::min<std::int64_t>(k, std::max<std::int64_t>(n, 1));
  Real s;
  for (std::int64_t i = 1; i <= last; ++i) s = Add(s, PartitionsExactly(n, static_cast<Int32>(i)));
  AtMostMemo().emplace(key, s);
  return s;
}

Real PartitionsExactly(Int32 n, Int32 k) {
  if (k == 1) return Real(1);
  if (n == k) return Real(1);
  if (k > n) return Real(0);
  return PartitionsAtMost(Minus(n, k), k);
}

constexpr Int32 kLargestModelledPartition = 800;

}  // namespace

bool PartitionModelCovers(std::string_view routine, std::int32_t n, std::int32_t k) {
  if (routine == "PartitionsExactly") {
    if (k == 1 || n == k || k > n) return true;
    const std::int64_t rest = std::int64_t{n} - k;
    // Beyond 32 bits the model raises at once.
    return rest > INT32_MAX ||
           PartitionModelCovers("PartitionsAtMost", static_cast<Int32>(rest), k);
  }
  if (routine == "PartitionsAtMost") {
    return n == 1 || k <= 1 || n <= kLargestModelledPartition;
  }
  return true;
}

void ClearCaches() {
  CombinationsMemo().clear();
  Stirling2Memo().clear();
  AtMostMemo().clear();
}

namespace {

// The bits through the model's own reader, not the engine's.
Outcome RealOutcome(const Real& value) {
  const ExtendedBits bits = BitsOf(value.ToLongDouble());
  return {Fault::kNone, bits.signAndExponent, bits.significand};
}

}  // namespace

ExtendedBits BitsOf(const Outcome& outcome) {
  return {outcome.significand, outcome.signAndExponent};
}

ExtendedReal ValueOf(const Outcome& outcome) {
  return FromBits(BitsOf(outcome));
}

std::optional<Outcome> Recompute(std::string_view routine, std::int32_t n, std::int32_t k) {
  if (!PartitionModelCovers(routine, n, k)) return std::nullopt;
  Outcome outcome;
  try {
    if (routine == "IntPower") {
      outcome = Outcome::Exact(Power(n, k));
    } else if (routine == "DistinctIntoDistinct") {
      outcome = Outcome::Exact(Power(k, n));
    } else if (routine == "Arrangements") {
      outcome = RealOutcome(Arrangements(n, k));
    } else if (routine == "Combinations") {
      outcome = RealOutcome(Combinations(n, k));
    } else if (routine == "CombinationsRep") {
      outcome = RealOutcome(Combinations(Minus(Plus(n, k), 1), k));
    } else if (routine == "Derangements") {
      outcome = RealOutcome(Derangements(n));
    } else if (routine == "Rencontres") {
      outcome = RealOutcome(Rencontres(n, k));
    } else if (routine == "Surjections") {
      outcome = RealOutcome(Surjections(n, k));
    } else if (routine == "Stirling2") {
      outcome = RealOutcome(Stirling2(n, k));
    } else if (routine == "DistinctIntoIdentical") {
      outcome = RealOutcome(DistinctIntoIdentical(n, k));
    } else if (routine == "IdenticalIntoDistinct") {
      outcome = RealOutcome(Combinations(Minus(Plus(n, k), 1), Minus(k, 1)));
    } else if (routine == "IdenticalOntoDistinct") {
      outcome = RealOutcome(Combinations(Minus(n, 1), Minus(k, 1)));
    } else if (routine == "PartitionsAtMost") {
      outcome = RealOutcome(PartitionsAtMost(n, k));
    } else if (routine == "PartitionsExactly") {
      outcome = RealOutcome(PartitionsExactly(n, k));
    } else {
      return std::nullopt;
    }
  } catch (const ModelFault& fault) {
    outcome = Outcome(fault.fault);
  }
  return outcome;
}

}  // namespace combcalc::oracle
