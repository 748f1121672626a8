/*
 * Keeps one constant table that pairs each routine's name with its function, and hands it out
 * whole or one entry by name. The helpers fill one function pointer and null the other two, which
 * TakesK and Kind rely on.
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
constexpr CountingRoutine Exact(std::string_view name,
                                ExactInteger (*f)(InputInteger, InputInteger)) {
  return {name, f, nullptr, nullptr};
}
constexpr CountingRoutine Real(std::string_view name,
                               ExtendedReal (*f)(InputInteger, InputInteger)) {
  return {name, nullptr, f, nullptr};
}
constexpr CountingRoutine RealOfN(std::string_view name, ExtendedReal (*f)(InputInteger)) {
  return {name, nullptr, nullptr, f};
}

// The array's size follows from the list, and callers of AllCountingRoutines see the entries in
// this order.
const auto kRoutines = std::to_array<CountingRoutine>({
    Exact("IntPower", IntPower),
    Real("Arrangements", Arrangements),
    Real("Combinations", Combinations),
    Real("CombinationsRep", CombinationsRep),
    Real("Rencontres", Rencontres),
    RealOfN("Derangements", Derangements),
    Exact("DistinctIntoDistinct", DistinctIntoDistinct),
    Real("Surjections", Surjections),
    Real("IdenticalIntoDistinct", IdenticalIntoDistinct),
    Real("IdenticalOntoDistinct", IdenticalOntoDistinct),
    Real("DistinctIntoIdentical", DistinctIntoIdentical),
    Real("Stirling2", Stirling2),
    Real("PartitionsAtMost", PartitionsAtMost),
    Real("PartitionsExactly", PartitionsExactly),
});
}  // namespace

std::span<const CountingRoutine> AllCountingRoutines() {
  return kRoutines;
}

const CountingRoutine* FindCountingRoutine(std::string_view name) {
  // The match is exact and case-sensitive, so "stirling2" finds nothing; of two entries sharing a
  // name, only the first could be found.
  const auto* found = std::find_if(kRoutines.begin(), kRoutines.end(),
                                   [name](const CountingRoutine& r) { return r.name == name; });
  // Points into the static table, so callers must not free it.
  return found == kRoutines.end() ? nullptr : &*found;
}

}  // namespace combcalc
