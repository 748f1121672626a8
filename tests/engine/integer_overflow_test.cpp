// Integer steps that leave their type: both sides of every boundary, and the
// fourteen routines against their literal steps over random arguments.
#include <gtest/gtest.h>

#include <iostream>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core_routines.h"
#include "engine/distributions.h"
#include "engine/errors.h"
#include "engine/partitions.h"
#include "engine/routine_table.h"
#include "engine/selections.h"
#include "tests/engine/literal_distributions.h"
#include "tests/support/routine_cases.h"
#include "tests/support/routines.h"

namespace combcalc {
namespace {

constexpr InputInteger kMaxInput = std::numeric_limits<InputInteger>::max();
// The value -2^63, which has no positive counterpart in 64 bits; (-2)^63 reaches it without a
// fault.
constexpr ExactInteger kMinExact = std::numeric_limits<ExactInteger>::min();

// Looks a routine up by name and runs it through whichever function pointer its table entry holds,
// so callers can treat integer and real routines alike.
Outcome RoutineOutcome(std::string_view name, InputInteger n, InputInteger k) {
  const CountingRoutine* routine = FindCountingRoutine(name);
  // An unknown name is recorded as a failure and answered with a default Outcome, since a
  // value-returning function cannot use ASSERT.
  if (routine == nullptr) {
    ADD_FAILURE() << "no routine " << name;
    return {};
  }
  return OutcomeOf([&]() -> ExtendedReal {
    // The exact result is widened to ExtendedReal so that one Outcome type serves all routines;
    // the expected values in the table are written as long double for the same reason.
    if (routine->exact != nullptr) return static_cast<ExtendedReal>(routine->exact(n, k));
    if (routine->real != nullptr) return routine->real(n, k);
    // What remains is a routine of n alone, and k is dropped.
    return routine->realOfN(n);
  });
}

Outcome Value(ExtendedReal value) {
  return Outcome::Of(value);
}
// Kept apart from kOverflow, the real-number fault, because several rows check which of the two is
// raised first.
const Outcome kIntOverflow{Fault::kIntOverflow};
const Outcome kOverflow{Fault::kOverflow};

struct BoundaryCase {
  const char* name;
  // The name under which FindCountingRoutine knows the routine, not a label for the test.
  const char* routine;
  InputInteger n;
  InputInteger k;
  Outcome expected;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const BoundaryCase& c, std::ostream* out) {
  *out << c.name;
}

class IntegerBoundaryTest : public testing::TestWithParam<BoundaryCase> {};

// Rows mostly come in pairs one step apart. For Combinations with n = 5, k = kMinInput + 6 gives n
// - k = 2147483647, which fits, while kMinInput + 5 gives 2147483648, which does not. For
// DistinctIntoIdentical with n = 6, 1448^6 is about 9.217E18 and stays below 2^63, about 9.223E18,
// while 1449^6 is about 9.256E18.
TEST_P(IntegerBoundaryTest, RaisesJustBeyondTheTypeAndCountsJustInside) {
  const BoundaryCase& c = GetParam();
  EXPECT_EQ(RoutineOutcome(c.routine, c.n, c.k), c.expected);
}

// IntPower and DistinctIntoDistinct take (base, exponent) and (n, k) = (exponent, base).
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerBoundaryTest,
    testing::Values(
        // 64-bit powers; the most negative value is reached with an odd exponent only.
        BoundaryCase{"TwoTo62", "IntPower", 2, 62, Value(0x1p62L)},
        BoundaryCase{"TwoTo63", "IntPower", 2, 63, kIntOverflow},
        BoundaryCase{"TwoTo64", "IntPower", 2, 64, kIntOverflow},
        BoundaryCase{"MinusTwoTo63", "IntPower", -2, 63, Value(-0x1p63L)},
        BoundaryCase{"MinusTwoTo64", "IntPower", -2, 64, kIntOverflow},
        BoundaryCase{"MinusEightTo21", "IntPower", -8, 21, Value(-0x1p63L)},
        BoundaryCase{"EightTo21", "IntPower", 8, 21, kIntOverflow},
        BoundaryCase{"TenTo18", "IntPower", 10, 18, Value(1e18L)},
        BoundaryCase{"TenTo19", "IntPower", 10, 19, kIntOverflow},
        BoundaryCase{"ThreeTo39", "IntPower", 3, 39, Value(4052555153018976267.0L)},
        BoundaryCase{"ThreeTo40", "IntPower", 3, 40, kIntOverflow},
        BoundaryCase{"MostNegativeBaseSquared", "IntPower", kMinInput, 2, Value(0x1p62L)},
        BoundaryCase{"MostNegativeBaseCubed", "IntPower", kMinInput, 3, kIntOverflow},
        BoundaryCase{"TwoToTheLongestExponent", "IntPower", 2, kMaxInput, kIntOverflow},
        BoundaryCase{"BoxesTwoTo62", "DistinctIntoDistinct", 62, 2, Value(0x1p62L)},
        BoundaryCase{"BoxesTwoTo63", "DistinctIntoDistinct", 63, 2, kIntOverflow},
        BoundaryCase{"BoxesTwoTo64", "DistinctIntoDistinct", 64, 2, kIntOverflow},
        BoundaryCase{"BoxesMinusTwoTo63", "DistinctIntoDistinct", 63, -2, Value(-0x1p63L)},
        // 20! fits in 64 bits, 21! does not.
        BoundaryCase{"Derangements20", "Derangements", 20, 0, Value(895014631192902121.0L)},
        BoundaryCase{"Derangements21", "Derangements", 21, 0, kIntOverflow},
        BoundaryCase{"Derangements66", "Derangements", 66, 0, kIntOverflow},
        BoundaryCase{"DerangementsLargest", "Derangements", kMaxInput, 0, kIntOverflow},
        BoundaryCase{"RencontresDerangements20", "Rencontres", 20, 0, Value(895014631192902121.0L)},
        BoundaryCase{"RencontresDerangements21", "Rencontres", 21, 0, kIntOverflow},
        BoundaryCase{"Rencontres30_5", "Rencontres", 30, 5, kIntOverflow},
        // n - k in 32 bits, formed after the run 2..n.
        BoundaryCase{"ArrangementsDifferenceFits", "Arrangements", kMinInput, 0, Value(1)},
        BoundaryCase{"ArrangementsDifferenceBelow", "Arrangements", kMinInput, 1, kIntOverflow},
        BoundaryCase{"ArrangementsDifferenceAtTheBottom", "Arrangements", -1, kMaxInput, Value(1)},
        BoundaryCase{"ArrangementsDifferenceJustBelow", "Arrangements", -2, kMaxInput,
                     kIntOverflow},
        BoundaryCase{"CombinationsDifferenceAtTheTop", "Combinations", 5, kMinInput + 6, Value(0)},
        BoundaryCase{"CombinationsDifferenceJustAbove", "Combinations", 5, kMinInput + 5,
                     kIntOverflow},
        BoundaryCase{"CombinationsDifferenceAbove", "Combinations", 5, kMinInput, kIntOverflow},
        BoundaryCase{"RencontresDifferenceAbove", "Rencontres", 0, kMinInput, kIntOverflow},
        BoundaryCase{"RencontresDifferenceFitsDerangementsDoNot", "Rencontres", -1, kMinInput,
                     kIntOverflow},
        BoundaryCase{"ExactlyDifferenceAtTheTop", "PartitionsExactly", kMaxInput - 1, -1, Value(0)},
        BoundaryCase{"ExactlyDifferenceJustAbove", "PartitionsExactly", kMaxInput, -1,
                     kIntOverflow},
        BoundaryCase{"ExactlyDifferenceAbove", "PartitionsExactly", kMaxInput, -5, kIntOverflow},
        BoundaryCase{"ExactlyDifferenceFarAbove", "PartitionsExactly", kMaxInput, kMinInput,
                     kIntOverflow},
        // n + k - 1 (the sum first, then the 1) and k - 1.
        BoundaryCase{"RepSumAboveAlthoughSumMinusOneFits", "CombinationsRep", kMaxInput, 1,
                     kIntOverflow},
        BoundaryCase{"RepSumAtTheTop", "CombinationsRep", kMaxInput - 1, 1, kOverflow},
        BoundaryCase{"RepSumMinusOneAtTheBottom", "CombinationsRep", kMinInput + 1, 0, Value(1)},
        BoundaryCase{"RepSumMinusOneBelow", "CombinationsRep", kMinInput, 0, kIntOverflow},
        BoundaryCase{"RepSumBelow", "CombinationsRep", kMinInput, kMinInput, kIntOverflow},
        BoundaryCase{"IntoSumMinusOneBelow", "IdenticalIntoDistinct", 0, kMinInput, kIntOverflow},
        BoundaryCase{"IntoKMinusOneBelow", "IdenticalIntoDistinct", 1, kMinInput, kIntOverflow},
        BoundaryCase{"IntoBothAtTheBottom", "IdenticalIntoDistinct", 1, kMinInput + 1, Value(1)},
        BoundaryCase{"IntoSumAbove", "IdenticalIntoDistinct", kMaxInput, 1, kIntOverflow},
        BoundaryCase{"IntoSumAtTheTop", "IdenticalIntoDistinct", kMaxInput, 0, kOverflow},
        BoundaryCase{"OntoNMinusOneBelow", "IdenticalOntoDistinct", kMinInput, 0, kIntOverflow},
        BoundaryCase{"OntoNMinusOneAtTheBottom", "IdenticalOntoDistinct", kMinInput + 1, 0,
                     Value(1)},
        BoundaryCase{"OntoKMinusOneBelow", "IdenticalOntoDistinct", 0, kMinInput, kIntOverflow},
        BoundaryCase{"OntoKMinusOneAtTheBottom", "IdenticalOntoDistinct", 0, kMinInput + 1,
                     Value(0)},
        BoundaryCase{"SurjectionsKMinusOneBelow", "Surjections", 5, kMinInput, kIntOverflow},
        BoundaryCase{"SurjectionsKMinusOneAtTheBottom", "Surjections", 5, kMinInput + 1, Value(0)},
        BoundaryCase{"StirlingKMinusOneBelow", "Stirling2", 5, kMinInput, kIntOverflow},
        BoundaryCase{"StirlingKMinusOneAtTheBottom", "Stirling2", 5, kMinInput + 1, Value(0)},
        // The powers inside the sums: k^n in the term i = 0.
        BoundaryCase{"Surjections18_10", "Surjections", 18, 10, Value(134672620008326400.0L)},
        BoundaryCase{"Surjections19_10", "Surjections", 19, 10, kIntOverflow},
        BoundaryCase{"Surjections62_2", "Surjections", 62, 2, Value(0x1p62L - 2)},
        BoundaryCase{"Surjections63_2", "Surjections", 63, 2, kIntOverflow},
        BoundaryCase{"SurjectionsMostBoxes", "Surjections", kMaxInput, 1754, kIntOverflow},
        BoundaryCase{"SurjectionsOneBoxLongestExponent", "Surjections", kMaxInput, 1, Value(1)},
        BoundaryCase{"Stirling15_15", "Stirling2", 15, 15, Value(1)},
        BoundaryCase{"Stirling16_16", "Stirling2", 16, 16, kIntOverflow},
        BoundaryCase{"Stirling24_6", "Stirling2", 24, 6, Value(6090236036084530.0L)},
        BoundaryCase{"Stirling25_6", "Stirling2", 25, 6, kIntOverflow},
        // The sum raises at its first term whose power leaves 64 bits, even
        // where the early stop would have come before it.
        BoundaryCase{"AtMostK12_12", "DistinctIntoIdentical", 12, 12, Value(4213597)},
        BoundaryCase{"AtMostK20_20", "DistinctIntoIdentical", 20, 20, kIntOverflow},
        BoundaryCase{"AtMostK8_234", "DistinctIntoIdentical", 8, 234, Value(4140)},
        BoundaryCase{"AtMostK8_235", "DistinctIntoIdentical", 8, 235, kIntOverflow},
        BoundaryCase{"AtMostK8_500", "DistinctIntoIdentical", 8, 500, kIntOverflow},
        BoundaryCase{"AtMostK6_1448", "DistinctIntoIdentical", 6, 1448, Value(203)},
        BoundaryCase{"AtMostK6_1449", "DistinctIntoIdentical", 6, 1449, kIntOverflow},
        // An earlier step decides: a real overflow before an integer one ...
        BoundaryCase{"CombinationsRunBeforeDifference", "Combinations", 2000, kMinInput, kOverflow},
        BoundaryCase{"ArrangementsRunBeforeDifference", "Arrangements", 1755, kMinInput, kOverflow},
        BoundaryCase{"RencontresRunBeforeDifference", "Rencontres", 2000, kMinInput, kOverflow},
        BoundaryCase{"SurjectionsBinomialBeforePower", "Surjections", kMaxInput, 1755, kOverflow},
        BoundaryCase{"AtMostKTerm1755WithoutPowerOverflow", "DistinctIntoIdentical", 5, 1755,
                     kOverflow},
        // ... and an integer overflow before a real one.
        BoundaryCase{"RepSumBeforeRun", "CombinationsRep", kMaxInput, 1, kIntOverflow},
        BoundaryCase{"AtMostKTerm1449BeforeTerm1755", "DistinctIntoIdentical", 6, 1755,
                     kIntOverflow},
        BoundaryCase{"AtMostKTerm2BeforeTerm1755", "DistinctIntoIdentical", kMaxInput, 1755,
                     kIntOverflow}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IntegerOverflowTest, IsAnExternalErrorWithItsOwnMessage) {
  // Checked at compile time: code that catches EMathError must not also catch an integer overflow.
  static_assert(std::is_base_of_v<EExternal, EIntOverflow>);
  static_assert(!std::is_base_of_v<EMathError, EIntOverflow>);
  try {
    IntPower(10, 19);
    // Reached only if 10^19, which is above 2^63 - 1, came back without a fault. An exception of
    // another type passes the handler below and fails the test too.
    ADD_FAILURE() << "no integer overflow";
  } catch (const EIntOverflow& error) {
    EXPECT_EQ(error.Message(), "Integer overflow");
  }
  // The lowest 64-bit value is a proper result, so a range check that only looks at the magnitude
  // would wrongly reject it.
  EXPECT_EQ(IntPower(-2, 63), kMinExact);
}

// The random arguments: small ones, the ends of the 32-bit range, any word,
// and the region where each routine's integer steps reach their boundary.
using Draw = InputInteger (*)(std::mt19937& random);

// Both ends are included, and low must not exceed high. The distribution is built anew for each
// call, so the generator holds all the state that carries over.
InputInteger Between(std::mt19937& random, InputInteger low, InputInteger high) {
  return std::uniform_int_distribution<InputInteger>(low, high)(random);
}

// Ten equally likely picks set the weights: three for small values, two for each end of the range,
// one for the whole range, and two for values around zero.
InputInteger AnyArgument(std::mt19937& random) {
  switch (Between(random, 0, 9)) {
    case 0:
    case 1:
    case 2:
      // Wide enough to cross 21, where factorials leave 64 bits, and 63, where powers of two do.
      return Between(random, -8, 70);
    case 3:
    case 4:
      // The offset is added to the lowest value and, at the other end, taken from the highest, so
      // the draw itself cannot overflow.
      return kMinInput + Between(random, 0, 40);
    case 5:
    case 6:
      return kMaxInput - Between(random, 0, 40);
    case 7:
      return Between(random, kMinInput, kMaxInput);
    default:
      // Values around zero hit the special cases, such as the bases 0, 1 and -1 and the part
      // counts 0 and 1, far more often than a uniform draw would.
      return Between(random, -3, 3);
  }
}

struct Arguments {
  InputInteger n;
  InputInteger k;
};

// One row of the property test. The members are plain function pointers, so the lambdas in the
// table must not capture anything.
struct RoutineProperty {
  // Serves as lookup key, test name and log label, so it has to be unique and fit for a GoogleTest
  // name.
  const char* routine;
  // The literal steps, wrapping steps stopped with EIntOverflow.
  ExtendedReal (*literal)(InputInteger n, InputInteger k);
  // Arguments near the routine's own integer boundaries.
  Arguments (*near)(std::mt19937& random);
  // Whether the literal steps end soon for these arguments.
  bool (*quick)(InputInteger n, InputInteger k);
};

void PrintTo(const RoutineProperty& p, std::ostream* out) {
  *out << p.routine;
}

// The repeated multiplication. With base 0, 1 or -1 the products repeat
// from the first step on with period 2 and never leave the range, so a long
// exponent is cut to a short one of the same parity; any other base leaves
// the range within 63 steps.
ExactInteger RepeatedPower(InputInteger base, InputInteger exponent) {
  // Exponents up to 2 pass unchanged, which keeps 0^0 and negative exponents as the literal power
  // has them. Above that, an odd exponent becomes 1 and an even one 2: (-1)^2147483647 is computed
  // as (-1)^1 = -1.
  const bool repeats = base >= -1 && base <= 1 && exponent > 2;
  return literal::IntPower(base, repeats ? 2 - exponent % 2 : exponent);
}

// Fits routines whose literal steps stop themselves. The factorial in Derangements wraps at 21!,
// and Surjections overflows in its first binomial from k = 1755 on, so even the largest arguments
// end soon.
bool Always(InputInteger, InputInteger) {
  return true;
}

// The recursion costs about as many calls as there are partitions of n, and
// the sum of at most k parts loops k times.
bool PartitionRecursionIsQuick(InputInteger n, InputInteger k) {
  // For n = 1 or k = 1 the literal form returns at once, and for k below 1 its loop is empty. The
  // limit of 40 on n bounds the recursion: 40 has 37338 partitions.
  return n == 1 || k <= 1 || (n <= 40 && k <= 1000);
}

bool ExactlyIsQuick(InputInteger n, InputInteger k) {
  // The same three cases in which the literal PartitionsExactly returns without recursing.
  if (k == 1 || n == k || k > n) return true;
  // Formed in 64 bits because n - k may not fit in 32: n = kMaxInput with k = -1 gives 2^31.
  const std::int64_t rest = std::int64_t{n} - k;
  // A rest above the range is quick because the literal difference faults right there. Since k > n
  // has already returned, the rest is positive, so the cast on the right loses nothing.
  return rest > kMaxInput || PartitionRecursionIsQuick(static_cast<InputInteger>(rest), k);
}

// Beyond 300 terms only where a power overflows first (i^n for i <= 235
// from n = 8 on), since the literal sum costs about k^3 steps.
bool StirlingSumIsQuick(InputInteger n, InputInteger k) {
  // For n = 8 the power 235^8, about 9.30E18, exceeds 2^63 - 1, and larger n overflow sooner, so
  // the sum ends by term 235 however large k is. For n up to 7, negative n included, only k up to
  // 300 is run.
  return k <= 300 || n >= 8;
}

// Each row holds the name, the literal steps, the generator of boundary arguments and the cost
// check, in that order. IntPower takes its base as n, while DistinctIntoDistinct takes its base as
// k, so their first two rows pass the arguments to RepeatedPower in opposite order.
const RoutineProperty kProperties[] = {
    {"IntPower",
     [](InputInteger n, InputInteger k) { return static_cast<ExtendedReal>(RepeatedPower(n, k)); },
     [](std::mt19937& r) {
       // Base 2 wraps from exponent 63 on and base 40 from exponent 12 on, so both outcomes are
       // drawn often.
       return Arguments{Between(r, -40, 40), Between(r, 0, 70)};
     },
     Always},
    {"DistinctIntoDistinct",
     [](InputInteger n, InputInteger k) { return static_cast<ExtendedReal>(RepeatedPower(k, n)); },
     [](std::mt19937& r) {
       return Arguments{Between(r, 0, 70), Between(r, -40, 40)};
     },
     Always},
    {"Arrangements", literal::Arrangements,
     [](std::mt19937& r) {
       // With k = kMinInput + j the difference n - k wraps exactly when n >= j: n = 5 wraps for j
       // = 5 and fits for j = 6.
       return Arguments{Between(r, -8, 8), kMinInput + Between(r, 0, 16)};
     },
     Always},
    {"Combinations", literal::Combinations,
     [](std::mt19937& r) {
       return Arguments{Between(r, -8, 8), kMinInput + Between(r, 0, 16)};
     },
     Always},
    {"CombinationsRep", literal::CombinationsRep,
     [](std::mt19937& r) {
       // The sum n + k is formed before 1 is taken off, so n = kMaxInput - 3 wraps with k = 4 and
       // still fits with k = 3.
       return Arguments{kMaxInput - Between(r, 0, 8), Between(r, -8, 8)};
     },
     Always},
    {"Derangements", [](InputInteger n, InputInteger) { return literal::Derangements(n); },
     [](std::mt19937& r) {
       // Up to n = 20 there is a value, and from 21 on the factorial wraps. The k here is only a
       // filler.
       return Arguments{Between(r, 15, 30), 0};
     },
     Always},
    {"Rencontres", literal::Rencontres,
     [](std::mt19937& r) {
       // Drawn into a variable first because it bounds k from above. The difference n - k then
       // runs from 0 to 53, on both sides of the 21 at which the derangements wrap.
       const InputInteger n = Between(r, 15, 45);
       return Arguments{n, Between(r, -8, n)};
     },
     Always},
    {"Surjections",
     [](InputInteger n, InputInteger k) { return literal::Surjections(n, k, RepeatedPower); },
     [](std::mt19937& r) {
       // The first term holds the largest power, k^n, and decides: 10^18 fits and 10^19 does not.
       return Arguments{Between(r, 0, 70), Between(r, 1, 40)};
     },
     Always},
    {"Stirling2",
     [](InputInteger n, InputInteger k) { return literal::Stirling2(n, k, RepeatedPower); },
     [](std::mt19937& r) {
       // The division by k! comes after the sum, so k^n decides here too: 15^15 fits, while 16^16
       // = 2^64 does not.
       return Arguments{Between(r, 0, 70), Between(r, 1, 40)};
     },
     Always},
    {"DistinctIntoIdentical",
     [](InputInteger n, InputInteger k) {
       // The sum always starts with one box, where the base is 1, so RepeatedPower is what keeps a
       // huge n from being multiplied out there.
       return literal::DistinctIntoIdentical(n, k, RepeatedPower);
     },
     [](std::mt19937& r) {
       // With n = 20, 8^20 = 2^60 fits and 9^20, about 1.2E19, does not, so the sum has a value up
       // to k = 8 and a fault from k = 9 on.
       return Arguments{Between(r, 0, 40), Between(r, 1, 60)};
     },
     StirlingSumIsQuick},
    {"IdenticalIntoDistinct", literal::IdenticalIntoDistinct,
     [](std::mt19937& r) {
       // Near the bottom either n + k - 1 or k - 1 can wrap: k = kMinInput always does, and a
       // negative n also makes the sum wrap for slightly larger k.
       return Arguments{Between(r, -8, 8), kMinInput + Between(r, 0, 8)};
     },
     Always},
    {"IdenticalOntoDistinct", literal::IdenticalOntoDistinct,
     [](std::mt19937& r) {
       // Here a wrap needs n or k to be exactly kMinInput, which happens in 17 of 81 draws.
       return Arguments{kMinInput + Between(r, 0, 8), kMinInput + Between(r, 0, 8)};
     },
     Always},
    {"PartitionsAtMost", literal::PartitionsAtMost,
     [](std::mt19937& r) {
       // These limits lie inside those of PartitionRecursionIsQuick, so none of these draws is
       // skipped.
       return Arguments{Between(r, -8, 30), Between(r, -8, 30)};
     },
     PartitionRecursionIsQuick},
    {"PartitionsExactly", literal::PartitionsExactly,
     [](std::mt19937& r) {
       // A negative k pushes n - k past the top: n = kMaxInput - 4 wraps with k = -5 and fits with
       // k = -4. Draws with k = 2 or 3 are skipped, as their recursion would be far too long.
       return Arguments{kMaxInput - Between(r, 0, 8), Between(r, -8, 3)};
     },
     ExactlyIsQuick},
};

class IntegerOverflowPropertyTest : public testing::TestWithParam<RoutineProperty> {};

// Where the literal steps wrap at some step (before any real fault), the
// engine raises "Integer overflow"; where they do not, it gives the same
// bits or the same real fault.
TEST_P(IntegerOverflowPropertyTest, RaisesExactlyWhereTheLiteralStepsWrap) {
  const RoutineProperty& p = GetParam();
  const CountingRoutine* routine = FindCountingRoutine(p.routine);
  // Must stop the test, because the loop below dereferences the pointer.
  ASSERT_NE(routine, nullptr);
  // Each routine starts from the same seed, so one of them run alone by filter sees the same
  // arguments.
  std::mt19937 random(9);
  long wrapped = 0;
  long values = 0;
  long skipped = 0;
  for (int i = 0; i < 3000; ++i) {
    // Every third round draws near the routine's own boundary. The braces evaluate n before k, so
    // the order of the two draws is fixed.
    Arguments a = i % 3 == 0 ? p.near(random) : Arguments{AnyArgument(random), AnyArgument(random)};
    // A routine of n alone gets k = 0, so the cost check and the failure message do not show a k
    // that plays no part.
    if (!routine->TakesK()) a.k = 0;
    // Has to come before the literal call, which might otherwise run for hours or exhaust the
    // stack.
    if (!p.quick(a.n, a.k)) {
      ++skipped;
      continue;
    }
    const Outcome expected = OutcomeOf([&] { return p.literal(a.n, a.k); });
    ASSERT_EQ(RoutineOutcome(p.routine, a.n, a.k), expected)
        << p.routine << "(" << a.n << ", " << a.k << ")";
    // A real overflow is compared above but counted in neither total.
    if (expected.fault == Fault::kIntOverflow) ++wrapped;
    if (expected.fault == Fault::kNone) ++values;
  }
  std::cout << "[ property ] " << p.routine << ": " << wrapped << " wrapped, " << values
            << " values, " << skipped << " skipped\n";
  // Both sides of the rule were seen; the partition counts with at most k
  // parts form no sum or difference at all.
  if (std::string_view(p.routine) != "PartitionsAtMost") {
    // Guards the test itself: if a changed generator or cost check stopped reaching the boundary,
    // the comparisons would still pass while proving little.
    EXPECT_GT(wrapped, 100);
  }
  // This one holds for PartitionsAtMost as well, and it fails if nearly all draws are skipped or
  // end in a fault.
  EXPECT_GT(values, 100);
}

INSTANTIATE_TEST_SUITE_P(EveryRoutine, IntegerOverflowPropertyTest, testing::ValuesIn(kProperties),
                         [](const auto& info) { return std::string(info.param.routine); });

}  // namespace
}  // namespace combcalc
