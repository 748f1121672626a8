#include "engine/factorial_runs.h"

#include <cmath>

#include "engine/arithmetic_mode.h"

namespace combcalc {

ExtendedReal MultiplyByRun(ExtendedReal r, InputInteger m) {
  // A zero stays zero, and any other value overflows after a few thousand
  // steps (2 * 3 * ... * 3300 spans more than the whole exponent range), so
  // the loop is short whatever m is.
  for (ExactInteger j = 2; j <= m && r != 0; ++j) {
    r = CheckedProduct(r * static_cast<ExtendedReal>(j));
  }
  return r;
}

ExtendedReal DivideByRun(ExtendedReal r, InputInteger m) {
  // Once the quotient has underflowed to zero no later step can change it;
  // from the largest finite value that happens within about 3300 steps.
  for (ExactInteger j = 2; j <= m && r != 0; ++j) {
    r = r / static_cast<ExtendedReal>(j);
  }
  return r;
}

}  // namespace combcalc
