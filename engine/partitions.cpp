/*
 * Settles the edge cases of both partition counts by ordered tests, so the table gets only 2 <=
 * parts <= m.
 */
#include "engine/partitions.h"

#include <algorithm>

#include "engine/checked_integers.h"
#include "engine/errors.h"
#include "engine/partition_table.h"

namespace combcalc {

ExtendedReal PartitionsAtMost(InputInteger n, InputInteger k) {
  if (n == 1 || k == 1) return 1.0L;
  if (k <= 0) return 0.0L;
  // Tested after k <= 0, so PartitionsAtMost(30000, 0) gives 0 instead of raising.
  if (n >= kPartitionRecursionLimit) throw EStackOverflow();
  // For n <= 0 only the first term, PartitionsExactly(n, 1), is not zero.
  if (n <= 0) return 1.0L;
  return partition_table::AtMost(n, std::min(k, n));
}

ExtendedReal PartitionsExactly(InputInteger n, InputInteger k) {
  if (k == 1 || n == k) return 1.0L;
  if (k > n) return 0.0L;
  // Here k < n, so only a negative k can overflow the difference.
  return PartitionsAtMost(CheckedSub(n, k), k);
}

}  // namespace combcalc
