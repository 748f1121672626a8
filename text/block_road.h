// The road of one click from the box texts to the result text, without the
// toolkit: the window's blocks and the command-line tool both use it.
#pragma once

#include <string>
#include <string_view>

#include "engine/numeric_types.h"
#include "engine/routine_table.h"

namespace combcalc {

// n and k as the routine takes them (k is 0 for a routine of n alone).
struct ClickArguments {
  InputInteger n = 0;
  InputInteger k = 0;
};

// The k text converted first (when the routine takes k), then the n text.
// Raises EConvertError at the first text that is not an integer.
ClickArguments ConvertArguments(const CountingRoutine& routine, std::string_view kText,
                                std::string_view nText);

// A routine's result before it becomes text: integer for a routine of the
// exact kind, real otherwise.
struct RoutineResult {
  ResultKind kind = ResultKind::kExactInteger;
  ExactInteger integer = 0;
  ExtendedReal real = 0;
};

// Calls the routine on a clean arithmetic unit. Raises whatever the routine
// raises.
RoutineResult CallRoutine(const CountingRoutine& routine, InputInteger n, InputInteger k);

// The result box's text for a result.
std::string ResultTextOf(const RoutineResult& result);

// ResultTextOf(CallRoutine(...)).
std::string ResultText(const CountingRoutine& routine, InputInteger n, InputInteger k);

// The whole road: ConvertArguments, then ResultText. Raises at the first
// failing step.
std::string ComputeResultText(const CountingRoutine& routine, std::string_view kText,
                              std::string_view nText);

// The error box's text: the message, with "." appended when its last byte
// codes above "." (so "...value" gets one and "..." or "x!" does not).
std::string MessageWithPeriod(std::string_view message);

}  // namespace combcalc
