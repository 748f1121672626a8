/*
 * Checks the state the arithmetic runs in and the way its faults reach the caller. The control
 * word tests are compiled only where the x87 unit does the work; the fault and error class tests
 * hold for either number type. A fault must leave nothing behind, so correct computations follow
 * the provoked ones.
 */
#include "engine/arithmetic_mode.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <type_traits>

#include "engine/core_routines.h"
#include "engine/errors.h"
#include "engine/testing/control_word.h"

namespace combcalc {
namespace {

// The unit's own state; the software type has none.
#if COMBCALC_X87_EXTENDED
TEST(ArithmeticModeTest, LoadsFullPrecisionRoundToNearest) {
  ResetFloatingPointUnit();
  // Precision control 11, rounding control 00; bit 6 reads back as 1.
  EXPECT_EQ(CurrentControlWord() & 0x0F00, 0x0300);
  // The low six bits are the exception masks; bit 6 is left out of the comparison because it reads
  // back as 1 regardless.
  EXPECT_EQ(CurrentControlWord() & 0x003F, kLoadedControlWord & 0x003F);
  EXPECT_EQ(kDefaultControlWord, 0x1332);
}

TEST(ArithmeticModeTest, FaultLeavesACleanUnitForTheNextComputation) {
  EnterArithmeticMode();
  EXPECT_THROW(Combinations(1755, 1), EOverflow);
  // Ordinary rounding sets the inexact flag, so it alone may remain; another leftover flag could
  // be taken for a fault of the next computation.
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0);
  EXPECT_EQ(CurrentControlWord() & 0x0F3F, kLoadedControlWord & 0x0F3F);
  EXPECT_EQ(Combinations(5, 2), 10.0L);
}

#endif

// On the unit the checks map the masked results to their faults; the
// software type raises in the step itself.
TEST(ArithmeticModeTest, FaultsAreRaisedAtTheirStep) {
  const ExtendedReal zero = 0.0L;
  const ExtendedReal huge = 1e4000L;
  // Finite in the 80-bit format, whose largest value is near 1.19e4932, while its square, 1e8000,
  // is not.
  EXPECT_THROW(CheckedProduct(huge * huge), EOverflow);
  EXPECT_THROW(CheckedQuotient(zero / zero), EInvalidOp);
  EXPECT_THROW(CheckedQuotient(huge / zero), EZeroDivide);
  EXPECT_EQ(CheckedQuotient(huge / 2), 5e3999L);
  EXPECT_EQ(Combinations(5, 2), 10.0L);
}

TEST(ErrorClassTest, MessagesAndHierarchy) {
  EXPECT_EQ(EOverflow().Message(), "Floating point overflow");
  EXPECT_EQ(EZeroDivide().Message(), "Floating point division by zero");
  EXPECT_EQ(EInvalidOp().Message(), "Invalid floating point operation");
  EXPECT_EQ(EStackOverflow().Message(), "Stack overflow");
  static_assert(std::is_base_of_v<EExternal, EStackOverflow>);
  // A handler for EMathError must not catch a stack overflow. These relations are checked at
  // compile time, so breaking one stops the build.
  static_assert(!std::is_base_of_v<EMathError, EStackOverflow>);
  static_assert(std::is_base_of_v<EMathError, EOverflow> &&
                std::is_base_of_v<EMathError, EZeroDivide> &&
                std::is_base_of_v<EMathError, EInvalidOp>);
  static_assert(std::is_base_of_v<EExternal, EMathError> &&
                std::is_base_of_v<Exception, EExternal>);
  static_assert(std::is_base_of_v<Exception, EConvertError> &&
                !std::is_base_of_v<EExternal, EConvertError>);
}

}  // namespace
}  // namespace combcalc
