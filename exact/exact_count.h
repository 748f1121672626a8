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
// ExactCountForClick, which says "not computed" then.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// The exact count of the routine of this name (a name of the routine table,
// "Combinations"); Derangements ignores k. ExactCountOf("Combinations", 5, 2)
// gives {kValue, "10"}; ExactCountOf("Arrangements", 3, 5) gives {kValue, "0"}.
// An unknown name raises std::invalid_argument: that is a caller's fault.
ExactCount ExactCountOf(std::string_view routine, std::int64_t n, std::int64_t k);

// Whether ExactCountOf would answer other than kNotComputed (so true for a
// negative argument); cheap.
bool ExactCountWithinLimit(std::string_view routine, std::int64_t n, std::int64_t k);

// Whether computing the count may take long enough (tens of milliseconds
// or more on one core with GMP) that a window should not wait for it on
// its event loop; false beyond the limit and for a negative argument;
// cheap and deterministic. ExactCountOf may run on any thread.
bool ExactCountIsSlow(std::string_view routine, std::int64_t n, std::int64_t k);

}  // namespace combcalc
