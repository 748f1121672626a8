#include "engine/checked_integers.h"

#include "engine/errors.h"

namespace combcalc {

// Out of line, so that the checked steps stay a compare and a branch.
void RaiseIntegerOverflow() {
  throw EIntOverflow();
}

}  // namespace combcalc
