// The software type's row forms against its own step-by-step division:
// every value divided by its run, and one divisor for a whole row, on rows
// the short form takes and on rows it must leave to the plain steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/soft_extended.h"

namespace combcalc {
namespace {

std::vector<SoftExtended> DividedStepByStep(std::vector<SoftExtended> values) {
  for (std::size_t j = 2; j < values.size(); ++j) {
    for (std::size_t i = j; i < values.size(); ++i) {
      values[i] = values[i] / SoftExtended(static_cast<std::uint64_t>(j));
    }
  }
  return values;
}

void ExpectSameBits(const std::vector<SoftExtended>& actual,
                    const std::vector<SoftExtended>& expected, const char* what) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    ASSERT_EQ(actual[i].SignAndExponent(), expected[i].SignAndExponent()) << what << " value " << i;
    ASSERT_EQ(actual[i].Significand(), expected[i].Significand()) << what << " value " << i;
  }
}

SoftExtended Normal(std::mt19937_64& random, int lowestExponent, int highestExponent) {
  const std::uint64_t span =
      static_cast<std::uint64_t>(highestExponent) - static_cast<std::uint64_t>(lowestExponent) + 1;
  const auto exponent =
      static_cast<std::uint16_t>(lowestExponent + static_cast<int>(random() % span));
  std::uint64_t significand = random() | (std::uint64_t{1} << 63);
  // Short significands as well: integers, as the binomial rows start.
  if (random() % 4 == 0) significand &= ~std::uint64_t{0} << (random() % 64);
  return SoftExtended::FromBits(exponent, significand);
}

struct RowCase {
  const char* name;
  std::size_t count;
  int lowestExponent;  // biased
  int highestExponent;
  bool withOddValues;  // zeros, negatives, denormals, infinities
};

class SoftRunsTest : public testing::TestWithParam<RowCase> {};

TEST_P(SoftRunsTest, DivideByOwnRunsGivesTheStepsBits) {
  const RowCase& c = GetParam();
  std::mt19937_64 random(c.count * 7919 + static_cast<std::uint64_t>(c.lowestExponent));
  for (int row = 0; row < 4; ++row) {
    std::vector<SoftExtended> values(c.count);
    for (SoftExtended& v : values) v = Normal(random, c.lowestExponent, c.highestExponent);
    if (c.withOddValues && c.count > 3) {
      values[c.count / 2] = -values[c.count / 2];
      values[1] = SoftExtended(0);
      values[c.count - 1] = SoftExtended::FromBits(0, 12345);
    }
    std::vector<SoftExtended> fast = values;
    DivideByOwnRuns(fast.data(), fast.size());
    ExpectSameBits(fast, DividedStepByStep(values), c.name);
  }
}

TEST_P(SoftRunsTest, DivideEachByIntegerGivesTheStepsBits) {
  const RowCase& c = GetParam();
  std::mt19937_64 random(c.count);
  std::vector<SoftExtended> values(c.count);
  for (SoftExtended& v : values) v = Normal(random, c.lowestExponent, c.highestExponent);
  for (std::uint32_t divisor : {1U, 2U, 3U, 7U, 64U, 1753U, 1754U, 2047U, 2048U, 2049U, 1000003U}) {
    std::vector<SoftExtended> fast = values;
    DivideEachByInteger(fast.data(), fast.size(), divisor);
    std::vector<SoftExtended> expected = values;
    for (SoftExtended& v : expected) v = v / SoftExtended(divisor);
    ExpectSameBits(fast, expected, c.name);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, SoftRunsTest,
                         testing::Values(
                             // Binomial rows: values of 1 and more, up to the longest run.
                             RowCase{"LongestBinomialRow", 1755, 16383, 32760, false},
                             RowCase{"ShortRow", 40, 16383, 16500, false},
                             RowCase{"EmptyAndSingle", 1, 16383, 16383, false},
                             // Quotients that reach the denormals: the plain steps take over.
                             RowCase{"TowardTheDenormals", 1755, 1, 9000, false},
                             RowCase{"NearTheTop", 300, 32700, 32766, false},
                             RowCase{"ZerosNegativesAndDenormals", 500, 16383, 20000, true},
                             RowCase{"LongerThanAnyRun", 2100, 30000, 32766, false}),
                         [](const testing::TestParamInfo<RowCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace combcalc
