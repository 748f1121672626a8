// How many threads a count may spread its work over.
#pragma once

namespace combcalc::exact_detail {

// The CPUs this process may run on (its affinity, as `taskset` sets it,
// where the kernel tells it; else the machine's), at least 1.
unsigned UsableCpus();

}  // namespace combcalc::exact_detail
