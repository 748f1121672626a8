// The road of one click from the box texts to the result text, without the
// toolkit: the window's blocks and the command-line tool both use it.
#pragma once

#include <string>
#include <string_view>

#include "engine/numeric_types.h"
#include "engine/routine_table.h"

namespace combcalc {

// Calls the routine on a clean arithmetic unit and converts its result by
// the routine's result kind. Raises whatever the routine raises.
std::string ResultText(const CountingRoutine& routine, InputInteger n, InputInteger k);

// The whole road: k text converted first (when the routine takes k), then
// the n text, then ResultText. Raises at the first failing step.
std::string ComputeResultText(const CountingRoutine& routine, std::string_view kText,
                              std::string_view nText);

// The error box's text: the message, with "." appended when its last byte
// codes above "." (so "...value" gets one and "..." or "x!" does not).
std::string MessageWithPeriod(std::string_view message);

}  // namespace combcalc
