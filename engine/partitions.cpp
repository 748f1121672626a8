#include "engine/partitions.h"

#include <algorithm>
#include <vector>

#include "engine/errors.h"

namespace combcalc {

namespace {

// PartitionsAtMost(m, parts) for 2 <= parts <= m. The row holds
// PartitionsAtMost(x, j) for every x while j rises from 1 to parts; raising j
// adds PartitionsExactly(x, j) to each entry, which is exactly the next term
// of the defining running sum, so every entry sees the same additions in the
// same order as the recursion would make. PartitionsExactly(x, j) is
// PartitionsAtMost(x - j, j), already at level j since x rises; entries below
// j stay as they are, the terms they would get being zeros.
ExtendedReal AtMostByTable(InputInteger m, InputInteger parts) {
  std::vector<ExtendedReal> row(static_cast<std::size_t>(m) + 1, 1.0L);
  for (InputInteger j = 2; j <= parts; ++j) {
    row[j] = row[j] + 1.0L;
    for (InputInteger x = j + 1; x <= m; ++x) row[x] = row[x] + row[x - j];
  }
  return row[m];
}

}  // namespace

ExtendedReal PartitionsAtMost(InputInteger n, InputInteger k) {
  if (n == 1 || k == 1) return 1.0L;
  if (k <= 0) return 0.0L;
  if (n >= kPartitionRecursionLimit) throw EStackOverflow();
  // For n <= 0 only the first term, PartitionsExactly(n, 1), is not zero.
  if (n <= 0) return 1.0L;
  return AtMostByTable(n, std::min(k, n));
}

ExtendedReal PartitionsExactly(InputInteger n, InputInteger k) {
  if (k == 1 || n == k) return 1.0L;
  if (k > n) return 0.0L;
  return PartitionsAtMost(WrappingSub(n, k), k);
}

}  // namespace combcalc
