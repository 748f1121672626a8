// Test-facing forms of the partition table (partition_table.h): its values
// to and from the extended real, and the same row filled on chosen lanes, for
// the bit-for-bit tests and the benchmarks.
// The product fills its rows on the portable loop only (AtMost); the scalar
// loop is the reference the other two are held to, and the AVX2 loop is a
// deliberate alternative kept for those tests and benchmarks: it takes about
// twice the portable loop's time, so no product path runs it.
#pragma once

#include <vector>

#include "engine/numeric_types.h"
#include "engine/partition_table.h"

namespace combcalc::partition_table {

// For integers from 0 to the largest finite extended value.
WideInteger ToWide(ExtendedReal integer);
ExtendedReal ToExtended(WideInteger value);

// kScalar: one branch-free addition after the other, the reference form.
// kPortable: the same bits by a faster loop in plain C++, for every target.
// kAvx2: four additions at a time; where Avx2Available() is false it runs
// the kPortable loop.
enum class Lanes { kScalar, kAvx2, kPortable };
// Whether this processor and build can run the kAvx2 loop.
bool Avx2Available();

// a[i] + b[i] for every i (b at least as long as a), each rounded to 64
// significant bits, to nearest with ties to even, as an x87 addition of the
// two rounds it, on the given lanes.
std::vector<WideInteger> AddEach(std::vector<WideInteger> a, const std::vector<WideInteger>& b,
                                 Lanes lanes);

// PartitionsAtMost(x, min(x, parts)) for x = 0, 1, ..., m (entry 0 unused),
// for 1 <= m < kPartitionRecursionLimit and parts >= 1.
std::vector<ExtendedReal> AtMostRow(InputInteger m, InputInteger parts, Lanes lanes);

}  // namespace combcalc::partition_table
