// Which arguments the fuzz targets and the window abuse test may hand to the
// engine: every routine runs in time linear in its bounds or faults early,
// except the partition counts, whose table costs about n * min(n, k) steps
// below the recursion limit (about 8 * 10^8 for n near 29000).
#pragma once

#include <cstdint>
#include <string_view>

namespace combcalc::fuzzing {

inline constexpr std::int32_t kLargestQuickPartition = 3000;
// From here on the partition counts end at once with "Stack overflow".
inline constexpr std::int32_t kDeepestPartition = 29000;

inline bool IsQuick(std::string_view routine, std::int32_t n, std::int32_t k) {
  if (routine == "PartitionsExactly") {
    if (k == 1 || n == k || k > n) return true;
    // n - k beyond 32 bits ends at once with "Integer overflow".
    const std::int64_t rest = std::int64_t{n} - k;
    if (rest > INT32_MAX) return true;
    n = static_cast<std::int32_t>(rest);
    routine = "PartitionsAtMost";
  }
  if (routine == "PartitionsAtMost") {
    return n == 1 || k <= 1 || n <= kLargestQuickPartition || n >= kDeepestPartition;
  }
  return true;
}

}  // namespace combcalc::fuzzing
