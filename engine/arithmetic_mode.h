// The arithmetic mode every real computation runs in: x87 control word 0x1332,
// i.e. 64-bit significand, round to nearest (ties to even), with faults on
// overflow, division by zero and invalid operations.
//
// On the x87 unit, the unit itself is loaded with those three faults masked; the engine checks
// the result of every real step that can fault (an infinity from finite
// operands, or a NaN) and raises the matching error at that step. This gives
// the same stopping point and message as an unmasked unit, without turning
// processor traps into C++ exceptions. With the software extended type
// (every target without the unit) each step raises by itself and the
// functions that load or reset the unit do nothing.
#pragma once

#include <cstdint>

#include "engine/numeric_types.h"

namespace combcalc {

inline constexpr std::uint16_t kDefaultControlWord = 0x1332;
// kDefaultControlWord with the invalid (bit 0), zero-divide (bit 2) and
// overflow (bit 3) masks set: what is actually loaded into the unit.
inline constexpr std::uint16_t kLoadedControlWord = kDefaultControlWord | 0x000D;

// Resets the unit (flags cleared, register stack emptied) and loads the mode.
// Called once at start-up and again before every fault is raised.
void ResetFloatingPointUnit();

// Loads the mode and clears pending flags of both the x87 and the SSE unit,
// so that a computation starts on a clean unit whatever ran before it.
void EnterArithmeticMode();

// Fault checks for one real step. Each returns its argument when it is
// finite and otherwise resets the unit and raises the fault.
ExtendedReal CheckedProduct(ExtendedReal product);    // inf -> EOverflow
ExtendedReal CheckedQuotient(ExtendedReal quotient);  // NaN -> EInvalidOp, inf -> EZeroDivide

[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseInvalidOperation();
[[noreturn]] void RaiseZeroDivide();

}  // namespace combcalc
