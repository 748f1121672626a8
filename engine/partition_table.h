// The table behind the partition counts, held in integers.
//
// Every partition count is a sum of earlier counts, each addition rounded to
// the 64-bit significand of the extended format. Moving 80-bit values through
// memory costs far more than adding them, so the table holds each value as a
// 64-bit significand and an exponent and performs the extended format's
// round-to-nearest-even addition in integer arithmetic, with the same bits.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/numeric_types.h"

namespace combcalc::partition_table {

// The non-negative integer significand * 2^exponent, as the extended format
// holds it: an exponent above 0 comes only with the leading significand bit
// set, so 5 is {5, 0} and 2^64 + 2^1 is {2^63 + 1, 1}.
struct WideInteger {
  std::uint64_t significand;
  std::uint64_t exponent;
};

// For integers from 0 to the largest finite extended value.
WideInteger ToWide(ExtendedReal integer);
ExtendedReal ToExtended(WideInteger value);

// a + b rounded to 64 significant bits, to nearest with ties to even: the
// value an x87 addition of the two gives.
WideInteger Add(WideInteger a, WideInteger b);

// kScalar: one branch-free addition after the other, the reference form.
// kPortable: the same bits by a faster loop in plain C++, for every target.
// kAvx2: four additions at a time; where Avx2Available() is false it runs
// the kPortable loop.
enum class Lanes { kScalar, kAvx2, kPortable };
// Whether this processor and build can run the kAvx2 loop.
bool Avx2Available();

// a[i] + b[i] for every i (b at least as long as a), by Add on the given lanes.
std::vector<WideInteger> AddEach(std::vector<WideInteger> a, const std::vector<WideInteger>& b,
                                 Lanes lanes);

// PartitionsAtMost(x, min(x, parts)) for x = 0, 1, ..., m (entry 0 unused),
// for 1 <= m < kPartitionRecursionLimit and parts >= 1.
std::vector<ExtendedReal> AtMostRow(InputInteger m, InputInteger parts, Lanes lanes);

// PartitionsAtMost(m, parts) for 2 <= parts <= m, on the fastest lanes.
ExtendedReal AtMost(InputInteger m, InputInteger parts);

}  // namespace combcalc::partition_table
