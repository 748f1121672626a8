#include "engine/selections.h"

#include "engine/arithmetic_mode.h"
#include "engine/core_routines.h"

namespace combcalc {

namespace {
// 66! has 33 + 16 + 8 + 4 + 2 + 1 = 64 factors of two, so both n! and 66!
// are 0 modulo 2^64 from here on and the term i = 66 divides 0 by 0. Every
// earlier term is 0 / i! with i! non-zero (65! keeps 63 factors of two), so
// nothing before that step can fault.
constexpr InputInteger kFirstZeroFactorial = 66;
}  // namespace

ExtendedReal CombinationsRep(InputInteger n, InputInteger k) {
  return Combinations(WrappingSub(WrappingAdd(n, k), 1), k);
}

ExtendedReal Derangements(InputInteger n) {
  // Without this the loops below would run up to 2^31 steps on factorials
  // that are already 0 before reaching the same fault.
  if (n >= kFirstZeroFactorial) RaiseInvalidOperation();

  ExactInteger f = 1;
  for (InputInteger j = 2; j <= n; ++j) f = WrappingMul(f, j);
  const auto nFactorial = static_cast<ExtendedReal>(f);

  ExtendedReal s = nFactorial;
  ExactInteger g = 1;
  for (InputInteger i = 1; i <= n; ++i) {
    g = WrappingMul(g, i);
    const ExtendedReal t = CheckedQuotient(nFactorial / static_cast<ExtendedReal>(g));
    s = (i % 2 != 0) ? s - t : s + t;
  }
  return s;
}

ExtendedReal Rencontres(InputInteger n, InputInteger k) {
  // The binomial coefficient comes first: its overflow for n >= 1755 wins
  // over the invalid operation of Derangements.
  const ExtendedReal c = Combinations(n, k);
  const ExtendedReal d = Derangements(WrappingSub(n, k));
  return CheckedProduct(c * d);
}

}  // namespace combcalc
