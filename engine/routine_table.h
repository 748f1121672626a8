// The counting routines by name, with their signature and result kind, for
// callers that choose a routine at run time (the window's blocks, the
// command-line tool).
#pragma once

#include <span>
#include <string_view>

#include "engine/numeric_types.h"

namespace combcalc {

enum class ResultKind { kExactInteger, kExtendedReal };

struct CountingRoutine {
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

std::span<const CountingRoutine> AllCountingRoutines();

// nullptr when no routine has that name.
const CountingRoutine* FindCountingRoutine(std::string_view name);

}  // namespace combcalc
