#include "engine/selections.h"

namespace combcalc {

ExtendedReal CombinationsRep(InputInteger, InputInteger) { return 0; }
ExtendedReal Derangements(InputInteger) { return 0; }
ExtendedReal Rencontres(InputInteger, InputInteger) { return 0; }

}  // namespace combcalc
