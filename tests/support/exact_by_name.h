// The exact counts of a routine named in a test table.
#pragma once

#include <cstdint>
#include <string_view>

#include "exact/exact_count.h"
#include "tests/support/routines.h"

namespace combcalc {

inline ExactCountPlan PlanOf(std::string_view routine, std::int64_t n, std::int64_t k) {
  return PlanExactCount(Routine(routine).id, n, k);
}
inline ExactCount CountOf(std::string_view routine, std::int64_t n, std::int64_t k) {
  return ExactCountOf(Routine(routine).id, n, k);
}
// Asks only for the plan and does not call ExactCountOf. A slow count is still within the limit.
inline bool WithinLimit(std::string_view routine, std::int64_t n, std::int64_t k) {
  return PlanOf(routine, n, k).kind != ExactCountPlan::Kind::kBeyondLimit;
}
// Also false for a count beyond the limit, so false alone does not mean that the count is quick.
inline bool IsSlow(std::string_view routine, std::int64_t n, std::int64_t k) {
  return PlanOf(routine, n, k).kind == ExactCountPlan::Kind::kSlow;
}

}  // namespace combcalc
