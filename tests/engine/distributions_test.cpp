/*
 * Checks the routines that count ways of putting objects into boxes, with fixed tables of values,
 * texts and faults, a few rounding results, and sweeps against slower reference forms. The sweeps
 * run both sides through OutcomeOf, which turns a returned value or a raised fault into one
 * comparable result, so a wrong fault fails just like a wrong value. Agreement is asked for to the
 * last bit, rounding residue included, so a rewritten sum that is equal on paper can still fail
 * here. kLargeTests decides whether the slowest sweeps run.
 */
#include "engine/distributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core_routines.h"
#include "engine/errors.h"
#include "engine/testing/every_term.h"
#include "tests/engine/literal_distributions.h"
#include "tests/support/routine_cases.h"
#include "tests/support/routines.h"
#include "tests/support/test_size.h"
#include "text/number_text.h"

namespace combcalc {
namespace {

constexpr InputInteger kMaxInput = std::numeric_limits<InputInteger>::max();
constexpr InputInteger kMostBoxes = 1754;  // 1755 boxes overflow in the first binomial coefficient

struct ExactCase {
  const char* name;
  InputInteger n;
  InputInteger k;
  // Kept as a 64-bit integer, so a value such as 2^62 is compared without passing through floating
  // point.
  ExactInteger expected;
};

class DistinctIntoDistinctTest : public testing::TestWithParam<ExactCase> {};

// The exponent comes first: the row 3, 2 means 2^3 = 8, and 3, -3 means (-3)^3 = -27.
TEST_P(DistinctIntoDistinctTest, IsKToTheN) {
  EXPECT_EQ(DistinctIntoDistinct(GetParam().n, GetParam().k), GetParam().expected);
}

// A zero or negative object count leaves an empty product, 1, even with zero boxes, while 0^3 is
// 0. The last row has the odd exponent 2147483647, so the result keeps the sign of -1.
INSTANTIATE_TEST_SUITE_P(Cases, DistinctIntoDistinctTest,
                         testing::Values(ExactCase{"Three_Two", 3, 2, 8},
                                         ExactCase{"Zero_Zero", 0, 0, 1},
                                         ExactCase{"NoBoxes", 3, 0, 0},
                                         ExactCase{"TwoTo62", 62, 2, ExactInteger{1} << 62},
                                         ExactCase{"NegativeN", -4, 7, 1},
                                         ExactCase{"NegativeBoxes", 3, -3, -27},
                                         ExactCase{"LongestExponent", kMaxInput, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Some rows pin what the alternating sum yields rather than the textbook count. Surjections(3, 2)
// is 1*2^3 - 2*1^3 = 6. The sum stops at i = k - 1, so Surjections(0, 2) is 1 - 2 = -1,
// Stirling2(0, 2) is -1/2!, and DistinctIntoIdentical(0, 2) is 1 - 0.5 = 0.5. With k = 0 the sum
// has no terms and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Distributions, RoutineValueTest,
    testing::Values(ValueCase{"Surjections3_2", Surjections, 3, 2, 6},
                    ValueCase{"Surjections4_2", Surjections, 4, 2, 14},
                    ValueCase{"Surjections5_3", Surjections, 5, 3, 150},
                    ValueCase{"SurjectionsTooFewObjects", Surjections, 2, 3, 0},
                    ValueCase{"Surjections0_0", Surjections, 0, 0, 0},
                    ValueCase{"Surjections0_1", Surjections, 0, 1, 1},
                    ValueCase{"SurjectionsZeroObjectsKeepLastTerm", Surjections, 0, 2, -1},
                    ValueCase{"Surjections18_10Exact", Surjections, 18, 10, 134672620008326400.0L},
                    ValueCase{"SurjectionsNegativeK", Surjections, 5, -3, 0},
                    ValueCase{"Stirling3_2", Stirling2, 3, 2, 3},
                    ValueCase{"Stirling5_3", Stirling2, 5, 3, 25},
                    ValueCase{"Stirling10_3", Stirling2, 10, 3, 9330},
                    ValueCase{"Stirling10_5", Stirling2, 10, 5, 42525},
                    ValueCase{"Stirling0_0", Stirling2, 0, 0, 0},
                    ValueCase{"Stirling0_2", Stirling2, 0, 2, -0.5L},
                    ValueCase{"Stirling24_6Exact", Stirling2, 24, 6, 6090236036084530.0L},
                    ValueCase{"AtMostK3_2", DistinctIntoIdentical, 3, 2, 4},
                    ValueCase{"AtMostK4_4", DistinctIntoIdentical, 4, 4, 15},
                    ValueCase{"AtMostK5_3", DistinctIntoIdentical, 5, 3, 41},
                    ValueCase{"AtMostK12_12", DistinctIntoIdentical, 12, 12, 4213597},
                    ValueCase{"AtMostKNoBoxes", DistinctIntoIdentical, 4, 0, 0},
                    ValueCase{"AtMostKZeroObjects", DistinctIntoIdentical, 0, 2, 0.5L},
                    ValueCase{"AtMostKMostNegativeK", DistinctIntoIdentical, 5, kMinInput, 0},
                    ValueCase{"IdenticalInto3_2", IdenticalIntoDistinct, 3, 2, 4},
                    ValueCase{"IdenticalInto0_0", IdenticalIntoDistinct, 0, 0, 1},
                    ValueCase{"IdenticalOnto5_3", IdenticalOntoDistinct, 5, 3, 6},
                    ValueCase{"IdenticalOnto0_0", IdenticalOntoDistinct, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The texts carry at most 15 significant digits, so the final 4 of 1346726200083264 is dropped in
// the first row. One object cannot fill 27 boxes, yet the rounded terms leave a small remainder
// that must be shown, not replaced by 0.
INSTANTIATE_TEST_SUITE_P(
    Distributions, RoutineTextTest,
    testing::Values(TextCase{"Surjections18_10", Surjections, 18, 10, "1.34672620008326E17"},
                    TextCase{"Surjections1_27DoesNotCancel", Surjections, 1, 27,
                             "-2.6700579247585E-11"},
                    TextCase{"Stirling24_6", Stirling2, 24, 6, "6.09023603608453E15"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DistributionTextTest, RoundedSumsThatNoLongerCancel) {
  // This is the remainder of Surjections(1, 27), about -2.67E-11, divided by 27!, about 1.09E28,
  // which gives about -2.45E-39.
  const ExtendedReal tiny = Stirling2(1, 27);
  EXPECT_LT(tiny, -2.44e-39L);
  EXPECT_GT(tiny, -2.46e-39L);
  // The exact count is 0 for each of these k, so a zero here would mean that the terms were
  // rounded or added differently.
  for (InputInteger k = 29; k <= 60; ++k) EXPECT_NE(Surjections(1, k), 0.0L) << k;
}

// Each row meets a run of 1755 factors: 1000 + 756 - 1 = 1755 and 1756 - 1 = 1755 for the
// identical objects. With the largest k the fault has to come early, since adding up two billion
// terms would not finish in reasonable time.
INSTANTIATE_TEST_SUITE_P(
    Distributions, RoutineOverflowTest,
    testing::Values(FaultCase{"Surjections5_1755", Surjections, 5, 1755},
                    FaultCase{"SurjectionsLargestK", Surjections, kMaxInput, kMaxInput},
                    FaultCase{"Stirling0_1755", Stirling2, 0, 1755},
                    FaultCase{"AtMostK3_1755", DistinctIntoIdentical, 3, 1755},
                    FaultCase{"AtMostKLargestK", DistinctIntoIdentical, -9, kMaxInput},
                    FaultCase{"IdenticalIntoSum1755", IdenticalIntoDistinct, 1000, 756},
                    FaultCase{"IdenticalOnto1756", IdenticalOntoDistinct, 1756, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The engine against the literal steps, bit for bit and fault for fault.
void ExpectSameAsLiteral(InputInteger n, InputInteger k, literal::PowerRoutine power) {
  // A failed ASSERT leaves only this helper, so the loops of the caller go on to the next pair.
  // The power argument goes to the literal side alone.
  ASSERT_EQ(OutcomeOf([&] { return Surjections(n, k); }),
            OutcomeOf([&] { return literal::Surjections(n, k, power); }))
      << "Surjections(" << n << ", " << k << ")";
  // The literal Stirling2 divides the surjection sum by k!, so a mismatch that first shows here
  // points at the division.
  ASSERT_EQ(OutcomeOf([&] { return Stirling2(n, k); }),
            OutcomeOf([&] { return literal::Stirling2(n, k, power); }))
      << "Stirling2(" << n << ", " << k << ")";
  // The literal form adds Stirling2 for 1 to k, which makes this the slowest of the three
  // comparisons.
  ASSERT_EQ(OutcomeOf([&] { return DistinctIntoIdentical(n, k); }),
            OutcomeOf([&] { return literal::DistinctIntoIdentical(n, k, power); }))
      << "DistinctIntoIdentical(" << n << ", " << k << ")";
}

TEST(DistributionPropertyTest, SmallTableMatchesTheLiteralSteps) {
  // The range crosses n = 63, where 2^n leaves 64 bits, and takes in zero and negative arguments.
  for (InputInteger n = -3; n <= 70; ++n) {
    for (InputInteger k = -3; k <= 40; ++k) ExpectSameAsLiteral(n, k, literal::IntPower);
  }
}

// Exponents too long to repeat use the engine's power, which its own test
// proves equal to repeated multiplication.
TEST(DistributionPropertyTest, LongExponentsMatchTheLiteralSteps) {
  for (InputInteger n :
       {100, 127, 128, 1000, 65535, 1 << 20, kMaxInput - 1, kMaxInput, kMinInput}) {
    // The unqualified IntPower is the engine's own, not literal::IntPower. From n = 100 on, every
    // k above 1 overflows in its first power, so k = 1 is what still gives a value there.
    for (InputInteger k : {1, 2, 3, 7, 20, 27, 33, 41}) ExpectSameAsLiteral(n, k, IntPower);
  }
}

TEST(DistributionPropertyTest, ManyBoxesMatchTheLiteralSteps) {
  // Small n keep the powers in range (200^5 is 3.2E11), so whole long sums are compared; from n =
  // 20 on, 64^n already overflows.
  for (InputInteger n : {-1, 0, 1, 2, 5, 20, 62, 63, 64, 65, 101, 1000001}) {
    for (InputInteger k : {64, 100, 151, 200}) ExpectSameAsLiteral(n, k, IntPower);
  }
}

TEST(DistributionPropertyTest, RandomArgumentsMatchTheLiteralSteps) {
  // The fixed seed makes a failure repeatable with the same standard library; the distributions
  // may draw other numbers with another one.
  std::mt19937 random(1755);
  std::uniform_int_distribution<InputInteger> objects(kMinInput, kMaxInput);
  std::uniform_int_distribution<InputInteger> boxes(-5, 120);
  for (int i = 0; i < 150; ++i) {
    // The remainder keeps its sign, so two draws in three lie between -199 and 199, and the rest
    // span the whole type.
    const InputInteger n = (i % 3 == 0) ? objects(random) : objects(random) % 200;
    ExpectSameAsLiteral(n, boxes(random), IntPower);
  }
}

TEST(DistributionPropertyTest, LargestFiniteBoxCountsOfOneSumMatchTheLiteralSteps) {
  for (InputInteger n : {-7, 0, 1, 2, 63, 64, 1754, kMaxInput}) {
    // DistinctIntoIdentical is left out because its literal form would repeat such a sum for each
    // smaller box count.
    for (InputInteger k : {1000, 1753, kMostBoxes}) {
      ASSERT_EQ(OutcomeOf([&] { return Surjections(n, k); }),
                OutcomeOf([&] { return literal::Surjections(n, k, IntPower); }))
          << "Surjections(" << n << ", " << k << ")";
      ASSERT_EQ(OutcomeOf([&] { return Stirling2(n, k); }),
                OutcomeOf([&] { return literal::Stirling2(n, k, IntPower); }))
          << "Stirling2(" << n << ", " << k << ")";
    }
  }
}

TEST(DistributionPropertyTest, LargestFiniteBoxCountsMatchTheLiteralSteps) {
  // The literal sum takes about k^3 steps, over five billion for k = 1754.
  if (!kLargeTests) GTEST_SKIP() << "slow sweep, configure with -DCOMBCALC_TEST_SIZE=large";
  for (InputInteger n : {-7, 0, 1, 63, 64, kMaxInput}) ExpectSameAsLiteral(n, kMostBoxes, IntPower);
  ExpectSameAsLiteral(2, 1000, IntPower);
}

// The early stop of the sum against the sum of every term, where the
// literal steps would be too slow.
TEST(DistributionPropertyTest, EarlyStopNeverChangesTheSum) {
  std::mt19937 random(29);
  std::uniform_int_distribution<InputInteger> objects(kMinInput, kMaxInput);
  std::uniform_int_distribution<InputInteger> boxes(200, 400);
  for (int i = 0; i < 40; ++i) {
    // From n = 63 on, the term for two boxes overflows, so those draws compare faults; the draws
    // below that compare sums.
    const InputInteger n = (i % 2 == 0) ? objects(random) : objects(random) % 100;
    const InputInteger k = boxes(random);
    ASSERT_EQ(OutcomeOf([&] { return DistinctIntoIdentical(n, k); }),
              OutcomeOf([&] { return DistinctIntoIdenticalEveryTerm(n, k); }))
        << n << " " << k;
  }
  // A plain return, not a skip, since the random part above has already run and should count as
  // passed.
  if (!kLargeTests) return;
  for (InputInteger n : {-75, 0, 1, 2, 63, 64, 1000, kMaxInput}) {
    ASSERT_EQ(OutcomeOf([&] { return DistinctIntoIdentical(n, kMostBoxes); }),
              OutcomeOf([&] { return DistinctIntoIdenticalEveryTerm(n, kMostBoxes); }))
        << n;
  }
}

TEST(DistributionPropertyTest, BinomialFormsMatchTheLiteralSteps) {
  for (InputInteger n = -60; n <= 60; ++n) {
    for (InputInteger k = -60; k <= 60; ++k) {
      ASSERT_EQ(OutcomeOf([&] { return IdenticalIntoDistinct(n, k); }),
                OutcomeOf([&] { return literal::IdenticalIntoDistinct(n, k); }))
          << n << " " << k;
      ASSERT_EQ(OutcomeOf([&] { return IdenticalOntoDistinct(n, k); }),
                OutcomeOf([&] { return literal::IdenticalOntoDistinct(n, k); }))
          << n << " " << k;
    }
  }
  // With one box the run is n long and first overflows at 1755; with IdenticalOntoDistinct it is n
  // - 1 long, so 1755 still fits and 1756 does not.
  for (InputInteger n : {1754, 1755, 1756, 2000}) {
    ASSERT_EQ(OutcomeOf([&] { return IdenticalIntoDistinct(n, 1); }),
              OutcomeOf([&] { return literal::IdenticalIntoDistinct(n, 1); }));
    ASSERT_EQ(OutcomeOf([&] { return IdenticalOntoDistinct(n, 3); }),
              OutcomeOf([&] { return literal::IdenticalOntoDistinct(n, 3); }));
  }
}

}  // namespace
}  // namespace combcalc
