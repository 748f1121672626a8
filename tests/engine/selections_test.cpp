/*
 * Pins CombinationsRep, Derangements and Rencontres from two sides. Tables of fixed cases hold
 * exact values, shown texts and faults, each naming its routine by a RealRoutine pointer for a
 * parameterized test. Sweeps over small, negative and random arguments then compare each routine
 * with its plainly written counterpart in the literal namespace. OutcomeOf lets a call that throws
 * be compared like one that returns, so both sides must also agree on the fault.
 */
#include "engine/selections.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

#include "engine/errors.h"
#include "tests/engine/literal_distributions.h"
#include "tests/support/routine_cases.h"
#include "tests/support/routines.h"
#include "text/number_text.h"

namespace combcalc {
namespace {

constexpr InputInteger kMaxInput = std::numeric_limits<InputInteger>::max();

// Gives Derangements the two-argument shape of RealRoutine, so it fits the same case tables; the
// second argument is ignored.
ExtendedReal DerangementsOfN(InputInteger n, InputInteger) {
  return Derangements(n);
}

// Bit-for-bit comparison makes the order of the divisions matter: the expected values divide step
// by step, as the routine does, since each quotient is rounded. Rep0_3 takes 2 out of 0 + 3 - 1 =
// 2 as 2!, then divides by 2 and 3. Rencontres(5, -1) is 5! over 6!, times the 265 derangements of
// 6.
INSTANTIATE_TEST_SUITE_P(
    Selections, RoutineValueTest,
    testing::Values(
        ValueCase{"Rep3_2", CombinationsRep, 3, 2, 6},
        ValueCase{"Rep2_3", CombinationsRep, 2, 3, 4},
        ValueCase{"Rep5_3", CombinationsRep, 5, 3, 35},
        ValueCase{"Rep3_5", CombinationsRep, 3, 5, 21},
        ValueCase{"Rep10_10", CombinationsRep, 10, 10, 92378},
        ValueCase{"Rep1_5", CombinationsRep, 1, 5, 1},
        ValueCase{"Rep0_0", CombinationsRep, 0, 0, 1},
        ValueCase{"Rep0_3IsAThird", CombinationsRep, 0, 3, 2.0L / 2 / 3},
        ValueCase{"Derangements0", DerangementsOfN, 0, 0, 1},
        ValueCase{"Derangements1", DerangementsOfN, 1, 0, 0},
        ValueCase{"Derangements2", DerangementsOfN, 2, 0, 1},
        ValueCase{"Derangements4", DerangementsOfN, 4, 0, 9},
        ValueCase{"Derangements10", DerangementsOfN, 10, 0, 1334961},
        ValueCase{"Derangements20Exact", DerangementsOfN, 20, 0, 895014631192902121.0L},
        ValueCase{"DerangementsNegative", DerangementsOfN, -1, 0, 1},
        ValueCase{"DerangementsMostNegative", DerangementsOfN, kMinInput, 0, 1},
        ValueCase{"Rencontres4_1", Rencontres, 4, 1, 8},
        ValueCase{"Rencontres5_0", Rencontres, 5, 0, 44},
        ValueCase{"Rencontres5_5", Rencontres, 5, 5, 1},
        ValueCase{"RencontresKAboveN", Rencontres, 3, 5, 6.0L / 2 / 3 / 4 / 5},
        ValueCase{"RencontresNegativeK", Rencontres, 5, -1, (120.0L / 2 / 3 / 4 / 5 / 6) * 265},
        ValueCase{"RencontresDerangementsOf20", Rencontres, 20, 0, 895014631192902121.0L}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Selections, RoutineTextTest,
    testing::Values(TextCase{"Derangements20", DerangementsOfN, 20, 0, "8.95014631192902E17"},
                    TextCase{"RencontresNegativeK", Rencontres, 5, -1, "44.1666666666667"},
                    TextCase{"Rencontres100_95Rounded", Rencontres, 100, 95, "3312650880"}),
    [](const auto& info) { return std::string(info.param.name); });

// The exact count is 75287520 * 44 = 3312650880, but rounded divisions leave the result slightly
// below it. The shown text hides this, so the bounds here keep the shortfall from being lost.
TEST(SelectionTextTest, Rencontres100_95FallsJustShortOfTheCount) {
  const ExtendedReal value = Rencontres(100, 95);
  EXPECT_LT(value, 3312650880.0L);
  EXPECT_GT(value, 3312650880.0L - 1e-8L);
}

struct FaultCase {
  const char* name;
  RealRoutine routine;
  InputInteger n;
  InputInteger k;
  Fault fault;
  const char* message;
};

class SelectionFaultTest : public testing::TestWithParam<FaultCase> {};

// The first call establishes which fault is raised; the second only reads the message, and its
// check runs only when something is thrown.
TEST_P(SelectionFaultTest, RaisesTheFaultOfItsFirstFailingStep) {
  const FaultCase& c = GetParam();
  EXPECT_EQ(OutcomeOf([&] { return c.routine(c.n, c.k); }).fault, c.fault);
  try {
    c.routine(c.n, c.k);
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), c.message);
  }
}

constexpr auto kOverflow = Fault::kOverflow;
constexpr auto kIntOverflow = Fault::kIntOverflow;
constexpr const char* kOverflowText = "Floating point overflow";
constexpr const char* kIntOverflowText = "Integer overflow";

// The real run overflows from 1755! on: 1000 + 756 - 1 = 1755 reaches it. The derangements of 21
// exceed 2^63 - 1, while those of 20 still fit. Rencontres(1755, -70) would fail in both ways, and
// the floating point overflow must win.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionFaultTest,
    testing::Values(
        FaultCase{"RepSumReaches1755", CombinationsRep, 1000, 756, kOverflow, kOverflowText},
        FaultCase{"RepNMinusOneLeaves32Bits", CombinationsRep, kMinInput, 0, kIntOverflow,
                  kIntOverflowText},
        FaultCase{"Derangements21", DerangementsOfN, 21, 0, kIntOverflow, kIntOverflowText},
        FaultCase{"Derangements66", DerangementsOfN, 66, 0, kIntOverflow, kIntOverflowText},
        FaultCase{"DerangementsLargest", DerangementsOfN, kMaxInput, 0, kIntOverflow,
                  kIntOverflowText},
        FaultCase{"RencontresDifference66", Rencontres, 0, -66, kIntOverflow, kIntOverflowText},
        FaultCase{"Rencontres30_5", Rencontres, 30, 5, kIntOverflow, kIntOverflowText},
        FaultCase{"Rencontres100_34", Rencontres, 100, 34, kIntOverflow, kIntOverflowText},
        FaultCase{"RencontresOverflowBeforeDerangements", Rencontres, 1755, -70, kOverflow,
                  kOverflowText},
        FaultCase{"RencontresLargestN", Rencontres, kMaxInput, kMaxInput, kOverflow,
                  kOverflowText}),
    [](const auto& info) { return std::string(info.param.name); });

// Arguments for which the literal steps are quick: every run stays short.
TEST(SelectionPropertyTest, DerangementsMatchTheirLiteralSteps) {
  for (InputInteger n = -5; n <= 200; ++n) {
    ASSERT_EQ(OutcomeOf([&] { return Derangements(n); }),
              OutcomeOf([&] { return literal::Derangements(n); }))
        << n;
  }
}

// A failed ASSERT leaves only this helper, so the calling loops go on to the next pair.
void ExpectSameAsLiteral(InputInteger n, InputInteger k) {
  ASSERT_EQ(OutcomeOf([&] { return Rencontres(n, k); }),
            OutcomeOf([&] { return literal::Rencontres(n, k); }))
      << "Rencontres(" << n << ", " << k << ")";
  ASSERT_EQ(OutcomeOf([&] { return CombinationsRep(n, k); }),
            OutcomeOf([&] { return literal::CombinationsRep(n, k); }))
      << "CombinationsRep(" << n << ", " << k << ")";
}

TEST(SelectionPropertyTest, RencontresAndRepetitionsMatchTheirLiteralSteps) {
  for (InputInteger n = -80; n <= 140; ++n) {
    for (InputInteger k = -80; k <= 140; ++k) ExpectSameAsLiteral(n, k);
  }
}

TEST(SelectionPropertyTest, RandomArgumentsMatchTheirLiteralSteps) {
  std::mt19937 random(4711);
  std::uniform_int_distribution<InputInteger> argument(-2500, 2500);
  for (int i = 0; i < 3000; ++i) {
    // Drawn in its own statement because the order of evaluating two function arguments is
    // unspecified, which could swap n and k between builds.
    const InputInteger n = argument(random);
    ExpectSameAsLiteral(n, argument(random));
  }
}

}  // namespace
}  // namespace combcalc
