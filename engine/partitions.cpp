#include "engine/partitions.h"

namespace combcalc {

ExtendedReal PartitionsAtMost(InputInteger, InputInteger) { return 0; }
ExtendedReal PartitionsExactly(InputInteger, InputInteger) { return 0; }

}  // namespace combcalc
