#include "engine/arithmetic_mode.h"

#include <cfenv>
#include <cmath>

#include "engine/errors.h"

namespace combcalc {

namespace {
void LoadControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }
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
  if (std::isinf(product)) RaiseOverflow();
  if (std::isnan(product)) RaiseInvalidOperation();
  return product;
}

ExtendedReal CheckedQuotient(ExtendedReal quotient) {
  if (std::isnan(quotient)) RaiseInvalidOperation();
  if (std::isinf(quotient)) RaiseZeroDivide();
  return quotient;
}

}  // namespace combcalc
