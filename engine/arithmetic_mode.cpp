#include "engine/arithmetic_mode.h"

#include <cfenv>

#include "engine/errors.h"
#include "engine/testing/control_word.h"

namespace combcalc {

#if COMBCALC_X87_EXTENDED
namespace {
void LoadControlWord(std::uint16_t word) {
  asm volatile("fldcw %0" : : "m"(word));
}
}  // namespace

void ResetFloatingPointUnit() {
  asm volatile("fninit");
  LoadControlWord(kLoadedControlWord);
  std::feclearexcept(FE_ALL_EXCEPT);
}

void EnterArithmeticMode() {
  LoadControlWord(kLoadedControlWord);
  std::feclearexcept(FE_ALL_EXCEPT);
}

std::uint16_t CurrentControlWord() {
  std::uint16_t word = 0;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}
#else
// The software type keeps no state: its rounding is fixed and every step
// that faults raises at once, so there is nothing to load or clear.
void ResetFloatingPointUnit() {}
void EnterArithmeticMode() {}
#endif

void RaiseOverflow() {
  ResetFloatingPointUnit();
  throw EOverflow();
}

void RaiseInvalidOperation() {
  ResetFloatingPointUnit();
  throw EInvalidOp();
}

void RaiseZeroDivide() {
  ResetFloatingPointUnit();
  throw EZeroDivide();
}

ExtendedReal CheckedProduct(ExtendedReal product) {
  if (IsInfinite(product)) RaiseOverflow();
  if (IsNaN(product)) RaiseInvalidOperation();
  return product;
}

ExtendedReal CheckedQuotient(ExtendedReal quotient) {
  if (IsNaN(quotient)) RaiseInvalidOperation();
  if (IsInfinite(quotient)) RaiseZeroDivide();
  return quotient;
}

}  // namespace combcalc
