#include "engine/distributions.h"

namespace combcalc {

ExactInteger DistinctIntoDistinct(InputInteger, InputInteger) { return 0; }
ExtendedReal Surjections(InputInteger, InputInteger) { return 0; }
ExtendedReal Stirling2(InputInteger, InputInteger) { return 0; }
ExtendedReal DistinctIntoIdentical(InputInteger, InputInteger) { return 0; }
ExtendedReal IdenticalIntoDistinct(InputInteger, InputInteger) { return 0; }
ExtendedReal IdenticalOntoDistinct(InputInteger, InputInteger) { return 0; }

}  // namespace combcalc
