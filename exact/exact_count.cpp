/*
 * Turns a routine and its n and k first into a plan, decided by cheap integer work figures, and
 * then into the decimal text of the count. Both steps read one constant table, which gives each
 * routine its counting function, work figure, limits and digit estimate. Planning does the checks
 * of sign and size; carrying out a plan trusts its kind and does not repeat them. GMP memory is
 * touched by this code only when a plan computes, inside a scope that must be opened before the
 * integer.
 */
#include "exact/exact_count.h"

#include <array>
#include <cstddef>

#include "exact/big_integer.h"
#include "exact/count_sizes.h"
#include "exact/derangement_counts.h"
#include "exact/exact_limits.h"
#include "exact/gmp_memory.h"
#include "exact/partition_counts.h"
#include "exact/power_counts.h"
#include "exact/stirling_counts.h"

namespace combcalc::exact_detail {

// A routine's exact count: how it is computed, its work figure in the
// units of its limit, the limit, the figure above which it is slow, and
// the digits of a count beyond the limit where they are cheap (or null).
struct ExactRoutine {
  RoutineId routine = RoutineId::kCount;
  void (*count)(mpz_ptr out, Count n, Count k) = nullptr;
  // Planning calls this only with n and k in 0..2147483647, so a work formula need not guard
  // against larger products.
  std::uint64_t (*work)(Count n, Count k) = nullptr;
  // Inclusive: a work figure equal to it is still computed.
  std::uint64_t maxWork = 0;
  std::uint64_t slowWork = 0;
  // Called only once the work figure has passed maxWork.
  std::optional<std::uint64_t> (*digits)(Count n, Count k) = nullptr;
};

namespace {

// The form is a template argument, not a stored value, so each instance is a plain function that
// fits the row's pointers. The four binomial routines differ only in how the form maps n and k to
// a binomial.
template <Binomial (*form)(Count, Count)>
constexpr ExactRoutine BinomialRow(RoutineId routine) {
  return {.routine = routine,
          .count = BinomialFormCount<form>,
          .work = BinomialFormWork<form>,
          .maxWork = kMaxCountBits,
          .slowWork = kSlowCountBits,
          .digits = BinomialFormDigits<form>};
}

// One row a routine, in RoutineId order.
constexpr auto kExactRoutines = std::to_array<ExactRoutine>({
    {.routine = RoutineId::kIntPower,
     .count = IntPowerCount,
     .work = IntPowerWork,
     .maxWork = kMaxCountBits,
     .slowWork = kSlowCountBits,
     .digits = IntPowerDigits},
    {.routine = RoutineId::kArrangements,
     .count = ArrangementsCount,
     .work = ArrangementsWork,
     .maxWork = kMaxCountBits,
     .slowWork = kSlowCountBits,
     .digits = ArrangementsDigits},
    BinomialRow<CombinationsForm>(RoutineId::kCombinations),
    BinomialRow<CombinationsRepForm>(RoutineId::kCombinationsRep),
    {.routine = RoutineId::kRencontres,
     .count = RencontresCount,
     .work = RencontresWork,
     .maxWork = kMaxDerangementN,
     .slowWork = kSlowDerangementN,
     .digits = RencontresDigits},
    {.routine = RoutineId::kDerangements,
     .count = DerangementsCount,
     .work = DerangementsWork,
     .maxWork = kMaxDerangementN,
     .slowWork = kSlowDerangementN,
     .digits = DerangementsDigits},
    {.routine = RoutineId::kDistinctIntoDistinct,
     .count = DistinctIntoDistinctCount,
     .work = DistinctIntoDistinctWork,
     .maxWork = kMaxCountBits,
     .slowWork = kSlowCountBits,
     .digits = DistinctIntoDistinctDigits},
    {.routine = RoutineId::kSurjections,
     .count = SurjectionsCount,
     .work = SurjectionsWork,
     .maxWork = kMaxStirlingWork,
     .slowWork = kSlowStirlingWork,
     .digits = SurjectionsDigits},
    BinomialRow<IdenticalIntoDistinctForm>(RoutineId::kIdenticalIntoDistinct),
    BinomialRow<IdenticalOntoDistinctForm>(RoutineId::kIdenticalOntoDistinct),
    {.routine = RoutineId::kDistinctIntoIdentical,
     .count = DistinctIntoIdenticalCount,
     .work = DistinctIntoIdenticalWork,
     .maxWork = kMaxStirlingWork,
     .slowWork = kSlowStirlingWork,
     .digits = DistinctIntoIdenticalDigits},
    {.routine = RoutineId::kStirling2,
     .count = Stirling2Count,
     .work = Stirling2Work,
     .maxWork = kMaxStirlingWork,
     .slowWork = kSlowStirlingWork,
     .digits = Stirling2Digits},
    {.routine = RoutineId::kPartitionsAtMost,
     .count = PartitionsAtMostCount,
     .work = PartitionsAtMostWork,
     .maxWork = kMaxPartitionN,
     .slowWork = kSlowPartitionN,
     .digits = PartitionsAtMostDigits},
    {.routine = RoutineId::kPartitionsExactly,
     .count = PartitionsExactlyCount,
     .work = PartitionsExactlyWork,
     .maxWork = kMaxPartitionN,
     .slowWork = kSlowPartitionN,
     .digits = PartitionsExactlyDigits},
});

// Runs at compile time. The array takes its size from the rows written, so a forgotten row shows
// in the size, and a misplaced one in its index.
constexpr bool EveryRoutineHasItsRow() {
  if (kExactRoutines.size() != kRoutineCount) return false;
  for (std::size_t i = 0; i < kExactRoutines.size(); ++i) {
    const ExactRoutine& row = kExactRoutines[i];
    // Two swapped rows would otherwise compile and silently answer one routine with the other's
    // count and limits.
    if (IndexOf(row.routine) != i) return false;
  }
  return true;
}
static_assert(EveryRoutineHasItsRow(), "one exact row per RoutineId, in its order");

}  // namespace

// An index past the last row raises std::out_of_range.
const ExactRoutine& RowOf(RoutineId routine) {
  return kExactRoutines.at(IndexOf(routine));
}

}  // namespace combcalc::exact_detail

namespace combcalc {

using exact_detail::Big;
using exact_detail::Count;
using exact_detail::RowOf;

ExactCountPlan PlanExactCount(RoutineId routine, std::int64_t n, std::int64_t k) {
  using Kind = ExactCountPlan::Kind;
  const auto& row = RowOf(routine);
  const bool takesK = RoutineOf(routine).TakesK();
  // Before the sign test, so that a routine without k still has its count when the caller passes a
  // negative k.
  if (!takesK) k = 0;
  ExactCountPlan plan{
      .kind = Kind::kQuick, .routine = routine, .n = n, .k = k, .approximateDigits = std::nullopt};
  if (n < 0 || k < 0) {
    plan.kind = Kind::kNegativeArgument;
    return plan;
  }
  // Beyond what a block holds the work figures could overflow, so no limit
  // judges such arguments: they are never computed.
  if (n > kLargestExactArgument || k > kLargestExactArgument) {
    plan.kind = Kind::kBeyondLimit;
    return plan;
  }
  const auto un = static_cast<Count>(n);
  const auto uk = static_cast<Count>(k);
  // A work function may return kBeyond, the largest 64-bit value, which exceeds every maxWork and
  // so needs no case of its own.
  const std::uint64_t work = row.work(un, uk);
  // Both comparisons are strict. For Derangements the work is n: 20000 stays kQuick, 20001 is
  // kSlow, 200000 still kSlow, and 200001 is kBeyondLimit.
  if (work > row.maxWork) {
    plan.kind = Kind::kBeyondLimit;
    // The estimate may itself be empty.
    if (row.digits != nullptr) plan.approximateDigits = row.digits(un, uk);
  } else if (work > row.slowWork) {
    plan.kind = Kind::kSlow;
  }
  return plan;
}

ExactCount ExactCountOf(const ExactCountPlan& plan) {
  switch (plan.kind) {
    case ExactCountPlan::Kind::kNegativeArgument:
      return {ExactCount::Kind::kNegativeArgument, {}, std::nullopt};
    case ExactCountPlan::Kind::kBeyondLimit:
      return {ExactCount::Kind::kNotComputed, {}, plan.approximateDigits};
    // The two kinds are computed alike; the difference only tells a caller whether to wait.
    case ExactCountPlan::Kind::kQuick:
    case ExactCountPlan::Kind::kSlow:
      break;
  }
  // Before the integer, so that it ends after it: a failed count's blocks
  // are freed by the scope, not by the integer.
  const exact_detail::GmpMemoryScope memory;
  Big count;
  // The casts keep the values because a plan of these kinds from PlanExactCount has n and k in
  // 0..2147483647; a plan filled in by hand gets no check here.
  RowOf(plan.routine).count(count.get(), static_cast<Count>(plan.n), static_cast<Count>(plan.k));
  // The text is a std::string with its own storage, so it outlives the integer and the memory
  // scope, which end on return.
  return {ExactCount::Kind::kValue, exact_detail::DecimalDigits(count.get()), std::nullopt};
}

ExactCount ExactCountOf(RoutineId routine, std::int64_t n, std::int64_t k) {
  return ExactCountOf(PlanExactCount(routine, n, k));
}

}  // namespace combcalc
