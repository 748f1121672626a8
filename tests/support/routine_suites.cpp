/*
 * Bodies of the three parameterized suites: each calls its case's routine with n and k, then
 * checks the value, the shown text or the fault raised.
 */
#include <gtest/gtest.h>

#include "engine/errors.h"
#include "tests/support/outcome.h"
#include "tests/support/routine_cases.h"
#include "text/number_text.h"

namespace combcalc {

// A program instantiates only the suites whose cases it has.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RoutineValueTest);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RoutineTextTest);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RoutineOverflowTest);

TEST_P(RoutineValueTest, GivesTheValueOfItsSteps) {
  const ValueCase& c = GetParam();
  EXPECT_EQ(OutcomeOf([&] { return c.routine(c.n, c.k); }), Outcome::Of(c.expected));
}

TEST_P(RoutineTextTest, ShowsTheRoundedValue) {
  const TextCase& c = GetParam();
  // The point is passed in, so the current separator cannot change the text.
  EXPECT_EQ(ExtendedRealToText(c.routine(c.n, c.k), "."), c.text);
}

TEST_P(RoutineOverflowTest, RaisesFloatingPointOverflow) {
  const FaultCase& c = GetParam();
  try {
    const ExtendedReal value = c.routine(c.n, c.k);
    // Reached when the routine returns normally, which raises nothing to catch, so the failure is
    // recorded by hand.
    ADD_FAILURE() << "no fault, value " << value;
  } catch (const EOverflow& error) {
    EXPECT_EQ(error.Message(), "Floating point overflow");
    EXPECT_NE(dynamic_cast<const EMathError*>(&error), nullptr);
  }
}

}  // namespace combcalc
