#include "engine/selections.h"

#include "engine/arithmetic_mode.h"
#include "engine/checked_integers.h"
#include "engine/core_routines.h"

namespace combcalc {

ExtendedReal CombinationsRep(InputInteger n, InputInteger k) {
  return Combinations(CheckedSub(CheckedAdd(n, k), 1), k);
}

ExtendedReal Derangements(InputInteger n) {
  // 21! is the first factorial beyond 64 bits, so the first loop raises at
  // j = 21 for every larger n, before any real step; the loops stay short.
  ExactInteger f = 1;
  for (InputInteger j = 2; j <= n; ++j) f = CheckedMul(f, j);
  const auto nFactorial = static_cast<ExtendedReal>(f);

  ExtendedReal s = nFactorial;
  ExactInteger g = 1;
  for (InputInteger i = 1; i <= n; ++i) {
    g = CheckedMul(g, i);
    const ExtendedReal t = CheckedQuotient(nFactorial / static_cast<ExtendedReal>(g));
    s = (i % 2 != 0) ? s - t : s + t;
  }
  return s;
}

ExtendedReal Rencontres(InputInteger n, InputInteger k) {
  // The binomial coefficient comes first: its overflow for n >= 1755 wins
  // over the integer overflow of Derangements.
  const ExtendedReal c = Combinations(n, k);
  const ExtendedReal d = Derangements(CheckedSub(n, k));
  return CheckedProduct(c * d);
}

}  // namespace combcalc
