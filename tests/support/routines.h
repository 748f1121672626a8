// The routines as the test tables name them, and the smallest input a box
// holds.
#pragma once

#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/numeric_types.h"
#include "engine/routine_table.h"

namespace combcalc {

inline constexpr InputInteger kMinInput = std::numeric_limits<InputInteger>::min();

// A misspelt name in a table is the table's fault, and fails its test.
inline const CountingRoutine& Routine(std::string_view name) {
  const CountingRoutine* routine = FindCountingRoutine(name);
  if (routine == nullptr) throw std::invalid_argument("no routine " + std::string(name));
  return *routine;
}

}  // namespace combcalc
