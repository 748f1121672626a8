// The exact counts behind the fourteen routines: the number that each
// routine's name counts, as an arbitrary-precision integer (GNU GMP), with
// the usual counting conventions (the empty map, set partition, partition
// and composition each count once; an impossible count is 0). No toolkit,
// no exceptions for bad arguments: a negative argument has no count.
//
// Each routine has a limit, a formula of n and k given in exact_limits.h;
// within it the count is always computed, beyond it it is not, and the
// answer tells roughly how many digits the count has where that is cheap.
// The limits depend on n and k alone, so every machine gives the same answer.
// n or k above 2147483647, more than any block holds, is never computed.
// Where memory runs out, a count raises std::bad_alloc and leaves the
// process as it was (exact/gmp_memory.h); a front end answers through
// ExactCountForClick (text/exact_text.h), which says "not computed" then.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/routine_table.h"

namespace combcalc {

struct ExactCount {
  enum class Kind {
    kValue,             // digits holds the count
    kNegativeArgument,  // n or k is negative: nothing is counted
    kNotComputed,       // beyond the routine's limit
  };
  Kind kind = Kind::kValue;
  // kValue: the count in decimal, no sign, no leading zeros ("0" for zero).
  std::string digits;
  // kNotComputed: the count's number of decimal digits, about (within a
  // few), where that is cheap to know.
  std::optional<std::uint64_t> approximateDigits;
};

// What ExactCountOf will do for these arguments, decided at once and
// cheaply, the same on every machine: nothing to count (a negative
// argument), nothing computed (beyond the limit, with the count's digits
// about where that is cheap), or a computation, quick or slow. A slow one
// may take tens of milliseconds or more on one core with GMP, so that a
// window should not wait for it on its event loop.
struct ExactCountPlan {
  enum class Kind { kNegativeArgument, kBeyondLimit, kQuick, kSlow };
  Kind kind = Kind::kQuick;
  RoutineId routine = RoutineId::kCount;
  std::int64_t n = 0;
  std::int64_t k = 0;  // 0 for a routine without k
  // kBeyondLimit: as ExactCount::approximateDigits.
  std::optional<std::uint64_t> approximateDigits;

  bool Computes() const { return kind == Kind::kQuick || kind == Kind::kSlow; }
};

// PlanExactCount(kPartitionsAtMost, 29000, 29000) is kSlow,
// PlanExactCount(kCombinations, 5, 2) kQuick; Derangements ignores k.
ExactCountPlan PlanExactCount(RoutineId routine, std::int64_t n, std::int64_t k);

// The count the plan leads to: ExactCountOf(PlanExactCount(kCombinations,
// 5, 2)) gives {kValue, "10"}, and for Arrangements(3, 5) {kValue, "0"}.
// Runs on any thread.
ExactCount ExactCountOf(const ExactCountPlan& plan);
ExactCount ExactCountOf(RoutineId routine, std::int64_t n, std::int64_t k);

}  // namespace combcalc
