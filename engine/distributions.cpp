#include "engine/distributions.h"

#include "engine/arithmetic_mode.h"
#include "engine/core_routines.h"
#include "engine/factorial_runs.h"

namespace combcalc {

ExactInteger DistinctIntoDistinct(InputInteger n, InputInteger k) {
  return IntPower(k, n);
}

ExtendedReal Surjections(InputInteger n, InputInteger k) {
  // k <= 0 gives no terms; for k = -2147483648 the bound k - 1 would wrap to
  // 2147483647, which is read as no terms as well.
  ExtendedReal s = 0.0L;
  for (InputInteger i = 0; i < k; ++i) {
    const ExtendedReal c = Combinations(k, i);
    const ExactInteger p = IntPower(k - i, n);
    const ExtendedReal t = CheckedProduct(c * static_cast<ExtendedReal>(p));
    s = (i % 2 == 0) ? s + t : s - t;
  }
  return s;
}

ExtendedReal Stirling2(InputInteger n, InputInteger k) {
  return DivideByRun(Surjections(n, k), k);
}

ExtendedReal DistinctIntoIdentical(InputInteger n, InputInteger k) {
  // Stirling2(n, 1755) overflows in its first binomial coefficient, after
  // all the terms before it have been computed to no effect.
  if (k > kLargestFiniteFactorial) RaiseOverflow();
  ExtendedReal s = 0.0L;
  for (InputInteger i = 1; i <= k; ++i) s = s + Stirling2(n, i);
  return s;
}

ExtendedReal IdenticalIntoDistinct(InputInteger n, InputInteger k) {
  return Combinations(WrappingSub(WrappingAdd(n, k), 1), WrappingSub(k, 1));
}

ExtendedReal IdenticalOntoDistinct(InputInteger n, InputInteger k) {
  return Combinations(WrappingSub(n, 1), WrappingSub(k, 1));
}

}  // namespace combcalc
