// The counting routines, one row each: the routine's identity (RoutineId),
// its name, signature and result kind. Every other layer keys what it holds
// for a routine by the RoutineId (the exact counts, the window's blocks);
// the name is for text only, such as the command-line tool's input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/numeric_types.h"

namespace combcalc {

// In the order of AllCountingRoutines(); kCount is the number of routines.
enum class RoutineId : std::uint8_t {
  kIntPower,
  kArrangements,
  kCombinations,
  kCombinationsRep,
  kRencontres,
  kDerangements,
  kDistinctIntoDistinct,
  kSurjections,
  kIdenticalIntoDistinct,
  kIdenticalOntoDistinct,
  kDistinctIntoIdentical,
  kStirling2,
  kPartitionsAtMost,
  kPartitionsExactly,
  kCount
};
inline constexpr std::size_t kRoutineCount = static_cast<std::size_t>(RoutineId::kCount);

constexpr std::size_t IndexOf(RoutineId id) {
  return static_cast<std::size_t>(id);
}

enum class ResultKind { kExactInteger, kExtendedReal };

struct CountingRoutine {
  RoutineId id = RoutineId::kCount;
  std::string_view name;
  // Exactly one of the three is set.
  ExactInteger (*exact)(InputInteger n, InputInteger k) = nullptr;
  ExtendedReal (*real)(InputInteger n, InputInteger k) = nullptr;
  ExtendedReal (*realOfN)(InputInteger n) = nullptr;

  bool TakesK() const { return realOfN == nullptr; }
  ResultKind Kind() const {
    return exact != nullptr ? ResultKind::kExactInteger : ResultKind::kExtendedReal;
  }
};

// Indexed by RoutineId: AllCountingRoutines()[IndexOf(id)].id == id.
std::span<const CountingRoutine> AllCountingRoutines();
const CountingRoutine& RoutineOf(RoutineId id);

// nullptr when no routine has that name ("Combinations").
const CountingRoutine* FindCountingRoutine(std::string_view name);

}  // namespace combcalc
