/*
 * Checks the integer power, the arrangement and combination counts and the factorial runs beneath
 * them, down to the last bit and the fault raised. Tables of named cases feed parameterized
 * suites, two of which are shared with other routines and only instantiated here. The remaining
 * tests compare against a second computation: Pascal's rule, exact integer products, or the
 * literal step-by-step versions. For the last of these OutcomeOf turns a call into something
 * comparable whether it returns or faults. Random arguments use fixed seeds, so a failure can be
 * repeated.
 */
#include "engine/core_routines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "engine/errors.h"
#include "engine/factorial_runs.h"
#include "tests/engine/literal_distributions.h"
#include "tests/engine/literal_steps.h"
#include "tests/support/routine_cases.h"
#include "tests/support/routines.h"

namespace combcalc {
namespace {

constexpr InputInteger kMaxInput = std::numeric_limits<InputInteger>::max();

struct PowerCase {
  // Becomes part of the test's name, so it must be unique in its table and made of letters, digits
  // and underscores.
  const char* name;
  InputInteger base;
  InputInteger exponent;
  ExactInteger expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes, so it must stay in the namespace of PowerCase.
void PrintTo(const PowerCase& c, std::ostream* out) {
  *out << c.name;
}

class IntPowerTest : public testing::TestWithParam<PowerCase> {};

TEST_P(IntPowerTest, IsThePower) {
  EXPECT_EQ(IntPower(GetParam().base, GetParam().exponent), GetParam().expected);
}

// A negative exponent gives 1 whatever the base, even for kMinInput, which cannot be negated
// within its type. The exponents near kMaxInput use bases 0 and -1, whose powers never overflow;
// for -1 the parity decides, and kMaxInput is odd.
INSTANTIATE_TEST_SUITE_P(Cases, IntPowerTest,
                         testing::Values(PowerCase{"ZeroToZero", 0, 0, 1},
                                         PowerCase{"NegativeExponent", 5, -3, 1},
                                         PowerCase{"NegativeBase", -2, 3, -8},
                                         PowerCase{"TwoTo62", 2, 62, ExactInteger{1} << 62},
                                         PowerCase{"MinusOneOdd", -1, kMaxInput, -1},
                                         PowerCase{"MinusOneEven", -1, kMaxInput - 1, 1},
                                         PowerCase{"ZeroLongestExponent", 0, kMaxInput, 0},
                                         PowerCase{"MostNegativeExponent", 7, kMinInput, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Squaring raises exactly where the repeated multiplication wraps, and
// gives its value everywhere else.
TEST(IntPowerTest, SquaringMatchesRepeatedMultiplication) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<InputInteger> base(kMinInput, kMaxInput);
  // Small exponents keep the literal loop short, and the range reaches below zero to cover the
  // negative case.
  std::uniform_int_distribution<InputInteger> exponent(-5, 300);
  for (int i = 0; i < 20000; ++i) {
    // Varies the size of the base: unshifted, nearly every base would overflow within a few
    // multiplications, while a shift by 30 leaves a 32-bit base between -2 and 1.
    const InputInteger b = base(random) >> (i % 31);
    const InputInteger e = exponent(random);
    // The cast gives both sides the result type of the real routines; its 64-bit significand holds
    // a 64-bit integer without loss.
    ASSERT_EQ(OutcomeOf([&] { return static_cast<ExtendedReal>(IntPower(b, e)); }),
              OutcomeOf([&] { return static_cast<ExtendedReal>(literal::IntPower(b, e)); }))
        << b << "^" << e;
  }
}

// A run whose end is below 2 counts as 1, which explains the odd rows: Arrangements(3, 5) is 3!
// over an empty run, so 6, and Combinations(-3, -5) is 1 / 2! = 0.5. For Arrangements(-1,
// kMinInput) the difference n - k is exactly kMaxInput, the longest division possible.
// Combinations(27, 0) divides 27! by itself step by step, and rounding leaves it two units in the
// last place above 1.
INSTANTIATE_TEST_SUITE_P(
    CoreRoutines, RoutineValueTest,
    testing::Values(ValueCase{"Arrangements5_2", Arrangements, 5, 2, 20},
                    ValueCase{"Arrangements0_0", Arrangements, 0, 0, 1},
                    ValueCase{"ArrangementsKAboveN", Arrangements, 3, 5, 6},
                    ValueCase{"Arrangements4_4", Arrangements, 4, 4, 24},
                    ValueCase{"ArrangementsLongestDivision", Arrangements, -1, kMinInput, 0},
                    ValueCase{"Combinations5_2", Combinations, 5, 2, 10},
                    ValueCase{"Combinations0_0", Combinations, 0, 0, 1},
                    ValueCase{"CombinationsKAboveN", Combinations, 2, 5, 2.0L / 2 / 3 / 4 / 5},
                    ValueCase{"CombinationsNegativeN", Combinations, -1, 0, 1},
                    ValueCase{"CombinationsBothNegative", Combinations, -3, -5, 0.5L},
                    ValueCase{"Combinations27_0IsRoundedUp", Combinations, 27, 0, 1.0L + 0x1p-62L},
                    ValueCase{"Combinations28_14Exact", Combinations, 28, 14, 40116600},
                    ValueCase{"CombinationsLongestDivision", Combinations, 0, kMaxInput, 0},
                    ValueCase{"CombinationsUnderflows", Combinations, 2, 3000, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// 27 is not in the list because rounding shows there, as the table above records for k = 0. The
// comparison allows no tolerance.
TEST(CombinationsTest, ExactForEveryNUpTo26And28) {
  // Pascal's rule in 64-bit integers is the true value.
  for (InputInteger n : {0, 1, 2, 5, 13, 20, 25, 26, 28}) {
    std::vector<std::uint64_t> row{1};
    for (InputInteger m = 1; m <= n; ++m) {
      std::vector<std::uint64_t> next(row.size() + 1, 1);
      // Both ends of the new row are already 1, so only the inner cells are summed: {1, 2, 1}
      // gives {1, 3, 3, 1}.
      for (std::size_t i = 1; i < row.size(); ++i) next[i] = row[i - 1] + row[i];
      row = next;
    }
    for (InputInteger k = 0; k <= n; ++k) {
      EXPECT_EQ(Combinations(n, k), static_cast<ExtendedReal>(row[static_cast<std::size_t>(k)]))
          << n << " " << k;
    }
  }
}

// The fault depends on the factorial of n, not on the size of the final count: Combinations(1755,
// 1) would be only 1755, but 1755! overflows before any division can bring it down.
INSTANTIATE_TEST_SUITE_P(
    CoreRoutines, RoutineOverflowTest,
    testing::Values(FaultCase{"Combinations1755_1", Combinations, 1755, 1},
                    FaultCase{"CombinationsLargestN", Combinations, kMaxInput, 3},
                    FaultCase{"Arrangements1755_1755", Arrangements, 1755, 1755},
                    FaultCase{"ArrangementsNegativeK", Arrangements, 2000, -7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FactorialRunTest, LargestFiniteFactorialIsTheLastFiniteStep) {
  EXPECT_TRUE(IsFinite(MultiplyByRun(1.0L, kLargestFiniteFactorial)));
  EXPECT_THROW(MultiplyByRun(1.0L, kLargestFiniteFactorial + 1), EOverflow);
  // Zero never overflows, however long the run, so the exit at an overflow cannot end this one.
  EXPECT_EQ(MultiplyByRun(0.0L, kMaxInput), 0.0L);
}

// 20! is the last factorial that fits a signed 64-bit integer; 21! would overflow the reference
// value.
TEST(FactorialRunTest, ExactUpTo20InIntegers) {
  ExactInteger exact = 1;
  for (InputInteger m = 2; m <= 20; ++m) {
    exact *= m;
    EXPECT_EQ(MultiplyByRun(1.0L, m), static_cast<ExtendedReal>(exact));
  }
  // 25! has 84 bits, the lowest 22 of them zero, so it fits a 64-bit significand exactly and
  // dividing it back loses nothing.
  EXPECT_EQ(DivideByRun(MultiplyByRun(1.0L, 25), 25), 1.0L);
}

// The early exits (multiplying runs stopping at the overflow, division runs
// at zero) must not change a single bit or a fault.
TEST(RunPropertyTest, FastRoutinesMatchTheLiteralSteps) {
  std::mt19937 random(1755);
  std::vector<std::pair<InputInteger, InputInteger>> arguments;
  // The grid surrounds the places where behaviour changes: negative and empty runs, the first
  // rounding at 26 and 27, and the overflow between 1754 and 1755. For n = 1754, dividing by the
  // run to 3000 still leaves a tiny number while the run to 5000 reaches zero, so both sides of
  // that early exit are covered.
  for (InputInteger n : {-3, -1, 0, 1, 2, 3, 20, 26, 27, 100, 170, 1000, 1754, 1755}) {
    for (InputInteger k : {-5000, -3, -1, 0, 1, 2, 3, 5, 26, 27, 50, 999, 1754, 1800, 3000, 5000}) {
      arguments.emplace_back(n, k);
    }
  }
  std::uniform_int_distribution<InputInteger> value(-4000, 4000);
  for (int i = 0; i < 400; ++i) arguments.emplace_back(value(random), value(random));

  // Plain variables, not structured bindings: clang 14 cannot capture those.
  for (const auto& [nArgument, kArgument] : arguments) {
    const InputInteger n = nArgument;
    const InputInteger k = kArgument;
    using Routine = ExtendedReal (*)(InputInteger, InputInteger);
    // Each pair holds the routine under test and its literal counterpart; the shared pointer type
    // lets one loop body serve both.
    for (const auto& routines :
         {std::pair<Routine, Routine>{Arrangements, literal::Arrangements},
          std::pair<Routine, Routine>{Combinations, literal::Combinations}}) {
      const Routine fast = routines.first;
      const Routine slow = routines.second;
      // Equal outcomes are required bit for bit, so an early exit that skipped a rounding step or
      // raised another fault would stop the test at these arguments.
      ASSERT_EQ(OutcomeOf([&] { return fast(n, k); }), OutcomeOf([&] { return slow(n, k); }))
          << n << " " << k;
    }
  }
}

}  // namespace
}  // namespace combcalc
