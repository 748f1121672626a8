/*
 * Builds a constant table of the counting routines at compile time and answers lookups in it by id
 * or by name. Three small builders each fill one function pointer of a row, and a compile-time
 * check ties row positions to RoutineId values. That check is what lets the id lookup index the
 * table directly, while the name lookup scans it.
 */
#include "engine/routine_table.h"

#include <algorithm>
#include <array>

#include "engine/core_routines.h"
#include "engine/distributions.h"
#include "engine/partitions.h"
#include "engine/selections.h"

namespace combcalc {

namespace {
constexpr CountingRoutine Exact(RoutineId id, std::string_view name,
                                ExactInteger (*f)(InputInteger, InputInteger)) {
  return {id, name, f, nullptr, nullptr};
}
constexpr CountingRoutine Real(RoutineId id, std::string_view name,
                               ExtendedReal (*f)(InputInteger, InputInteger)) {
  return {id, name, nullptr, f, nullptr};
}
// Setting realOfN is what makes TakesK() return false for the row.
constexpr CountingRoutine RealOfN(RoutineId id, std::string_view name,
                                  ExtendedReal (*f)(InputInteger)) {
  return {id, name, nullptr, nullptr, f};
}

// Each routine's name written once: its identity, its text and its steps.
#define COMBCALC_ROUTINE_ROW(form, routine) form(RoutineId::k##routine, #routine, routine)
constexpr auto kRoutines = std::to_array<CountingRoutine>({
    COMBCALC_ROUTINE_ROW(Exact, IntPower),
    COMBCALC_ROUTINE_ROW(Real, Arrangements),
    COMBCALC_ROUTINE_ROW(Real, Combinations),
    COMBCALC_ROUTINE_ROW(Real, CombinationsRep),
    COMBCALC_ROUTINE_ROW(Real, Rencontres),
    COMBCALC_ROUTINE_ROW(RealOfN, Derangements),
    COMBCALC_ROUTINE_ROW(Exact, DistinctIntoDistinct),
    COMBCALC_ROUTINE_ROW(Real, Surjections),
    COMBCALC_ROUTINE_ROW(Real, IdenticalIntoDistinct),
    COMBCALC_ROUTINE_ROW(Real, IdenticalOntoDistinct),
    COMBCALC_ROUTINE_ROW(Real, DistinctIntoIdentical),
    COMBCALC_ROUTINE_ROW(Real, Stirling2),
    COMBCALC_ROUTINE_ROW(Real, PartitionsAtMost),
    COMBCALC_ROUTINE_ROW(Real, PartitionsExactly),
});
#undef COMBCALC_ROUTINE_ROW

constexpr bool InIdOrder() {
  for (std::size_t i = 0; i < kRoutines.size(); ++i) {
    if (IndexOf(kRoutines[i].id) != i) return false;
  }
  // The array takes its size from the rows, so a missing last row passes the loop: 13 rows against
  // a count of 14 fails only here.
  return kRoutines.size() == kRoutineCount;
}
static_assert(InIdOrder(), "one row per RoutineId, in its order");

}  // namespace

std::span<const CountingRoutine> AllCountingRoutines() {
  return kRoutines;
}

const CountingRoutine& RoutineOf(RoutineId id) {
  // kCount passed as an id gives index 14, one past the last row, and at() throws
  // std::out_of_range.
  return kRoutines.at(IndexOf(id));
}

const CountingRoutine* FindCountingRoutine(std::string_view name) {
  const auto* found = std::find_if(kRoutines.begin(), kRoutines.end(),
                                   [name](const CountingRoutine& r) { return r.name == name; });
  // The pointer refers into the static table, so callers must not free it.
  return found == kRoutines.end() ? nullptr : &*found;
}

}  // namespace combcalc
