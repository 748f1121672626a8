/*
 * Checks that in-place division on the vector unit gives the same bits as one rounded x87 division
 * after another. Two entry points are held to this: one divides a whole array by a single j, the
 * other divides value i by its own run 2..i. The tests build operands from 64-bit significands and
 * exponents, keep the originals, and compare each result with a plain long double division. The
 * last test covers input that must be refused with false. The tests share one fixture, which skips
 * them when the processor lacks the needed instructions.
 */
#include "engine/run_quotients.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/testing/vector_division.h"
#include "tests/support/routine_cases.h"

// The vector form exists only beside the x87 unit's type; the software
// type's own divisions are held to the unit by its own tests.
#if COMBCALC_X87_EXTENDED

namespace combcalc {
namespace {

bool VectorUnitPresent() {
  return VectorUnitHasAvx2AndFma();
}

// What the x87 unit gives, one rounded division after the other.
std::vector<ExtendedReal> DividedOnX87(std::vector<ExtendedReal> values) {
  // Value i is divided by 2, 3, ..., i in that order, and values 0 and 1 stay as they are. Value 4
  // is rounded three times, after / 2, / 3 and / 4; a single division by 24 could differ in the
  // last bit.
  for (std::size_t j = 2; j < values.size(); ++j) {
    for (std::size_t i = j; i < values.size(); ++i)
      values[i] = values[i] / static_cast<ExtendedReal>(j);
  }
  return values;
}

// The 64-bit significand fits the extended format, so the conversion is exact and ldexp only moves
// the exponent.
ExtendedReal FromSignificand(std::uint64_t significand, int exponent) {
  return std::ldexp(static_cast<ExtendedReal>(significand), exponent);
}

// The division overwrites its array, so it runs on a copy and the operands stay available for the
// expected quotient. A failed assertion leaves only this helper; the calling loop goes on with the
// next divisor.
void ExpectEachQuotientLikeX87(const std::vector<ExtendedReal>& values, InputInteger j) {
  std::vector<ExtendedReal> quotients = values;
  ASSERT_TRUE(DivideEachOnVectorUnit(quotients.data(), quotients.size(), j));
  for (std::size_t i = 0; i < values.size(); ++i) {
    const ExtendedReal expected = values[i] / static_cast<ExtendedReal>(j);
    ASSERT_TRUE(SameBits(quotients[i], expected)) << static_cast<double>(values[i]) << " / " << j
                                                  << ": " << quotients[i] << " != " << expected;
  }
}

class RunQuotientsTest : public testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so no test has to ask again.
  void SetUp() override {
    if (!VectorUnitPresent()) GTEST_SKIP() << "no AVX2 and FMA on this processor";
  }
};

// Quotients next to a power of two take the x87 unit's path; the ones just
// outside that band are the closest the vector steps come to a binade edge.
TEST_F(RunQuotientsTest, QuotientsNextToPowersOfTwo) {
  for (InputInteger j = 2; j <= static_cast<InputInteger>(kLongestRun); ++j) {
    std::vector<ExtendedReal> values;
    for (int scale : {-40, 0, 77}) {
      const ExtendedReal exact = std::ldexp(static_cast<ExtendedReal>(j), scale);
      ExtendedReal below = exact;
      ExtendedReal above = exact;
      values.push_back(exact);
      for (int step = 0; step < 48; ++step) {
        below = std::nextafter(below, 0.0L);
        // The second argument only sets the direction; 48 steps come nowhere near 2 * exact.
        above = std::nextafter(above, 2 * exact);
        values.push_back(below);
        values.push_back(above);
      }
    }
    ExpectEachQuotientLikeX87(values, j);
  }
}

// The same band in steps of the quotient's last unit: j * (2^s + m units).
TEST_F(RunQuotientsTest, QuotientsWithinAFewUnitsOfPowersOfTwo) {
  for (InputInteger j = 3; j <= static_cast<InputInteger>(kLongestRun); ++j) {
    const auto divisor = static_cast<std::uint64_t>(j);
    const int shift = std::countl_zero(divisor);
    // For j = 3 the shift is 62, so the value 3 * 2^62 scaled by 2^-62 is 3 and its quotient is 1.
    // An offset of units * j moves the quotient by units * 2^-62 exactly, and a wobble of 1 or 2
    // adds a remainder that must be rounded.
    const std::uint64_t exact = divisor << shift;  // j * 2^s with the top bit set
    std::vector<ExtendedReal> values;
    for (std::uint64_t units = 0; units <= 40; ++units) {
      for (std::uint64_t wobble = 0; wobble < 3; ++wobble) {
        const std::uint64_t offset = units * divisor + wobble;
        values.push_back(FromSignificand(exact + offset, -shift));
        // Where j is a power of two, exact is 2^63 itself and any positive offset would clear the
        // top bit, so those values are left out.
        if (exact - offset >= (std::uint64_t{1} << 63))
          values.push_back(FromSignificand(exact - offset, -shift));
      }
    }
    ExpectEachQuotientLikeX87(values, j);
  }
}

TEST_F(RunQuotientsTest, ExtremeAndRandomSignificandsForEveryDivisor) {
  std::mt19937_64 random(1754);
  for (InputInteger j = 2; j <= static_cast<InputInteger>(kLongestRun); ++j) {
    std::vector<ExtendedReal> values;
    for (std::uint64_t significand :
         {~std::uint64_t{0}, std::uint64_t{1} << 63, (std::uint64_t{1} << 63) + 1,
          ~std::uint64_t{0} - 2047, (std::uint64_t{1} << 63) | 2047,
          std::uint64_t{0xAAAAAAAAAAAAAAAA}, std::uint64_t{0xD555555555555555}}) {
      values.push_back(FromSignificand(significand, -63));
    }
    // Multiples of j: exact quotients, and their neighbours.
    const std::uint64_t multiple =
        (~std::uint64_t{0} / static_cast<std::uint64_t>(j)) * static_cast<std::uint64_t>(j);
    // For j = 10 the multiple ends in 610, and the offsets 1 to 4 leave the remainders 9 down to
    // 6.
    for (std::uint64_t offset = 0; offset < 5; ++offset)
      values.push_back(FromSignificand(multiple - offset, 0));
    for (int i = 0; i < 400; ++i) {
      values.push_back(FromSignificand(random() | (std::uint64_t{1} << 63),
                                       static_cast<int>(random() % 4000) - 2000));
    }
    ExpectEachQuotientLikeX87(values, j);
  }
}

TEST_F(RunQuotientsTest, WholeRunsMatchTheX87Unit) {
  std::mt19937_64 random(29);
  for (int row = 0; row < 30; ++row) {
    // The longest row has kLongestRun as its last index, so its last value goes through every
    // divisor of the longest run.
    const std::size_t count = row < 3 ? kLongestRun + 1 - static_cast<std::size_t>(row)
                                      : 1 + random() % (kLongestRun + 1);
    std::vector<ExtendedReal> values(count);
    ExtendedReal runProduct = 1.0L;
    for (std::size_t i = 0; i < count; ++i) {
      if (i >= 2) runProduct *= static_cast<ExtendedReal>(i);
      // From just above the bound of the contract up to far above it.
      const int lowest = std::ilogb(runProduct) - 15990;
      // For i = 4 the product is 24, lowest is 4 - 15990 = -15986, and the exponent falls between
      // -15986 and 16299. Dividing by the whole run then still leaves a normal number.
      const int exponent =
          lowest + static_cast<int>(random() % static_cast<std::uint64_t>(16300 - lowest));
      std::uint64_t significand = random() | (std::uint64_t{1} << 63);
      // The shift is at most 63, so the top bit survives and the chosen exponent still holds.
      if (i % 5 == 0) significand &= ~std::uint64_t{0} << (random() % 64);
      values[i] = FromSignificand(significand, exponent - 63);
    }
    std::vector<ExtendedReal> vectorResult = values;
    ASSERT_TRUE(DivideByOwnRunsOnVectorUnit(vectorResult.data(), count)) << count;
    const std::vector<ExtendedReal> expected = DividedOnX87(values);
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_TRUE(SameBits(vectorResult[i], expected[i]))
          << "row " << row << " value " << i << ": " << vectorResult[i] << " != " << expected[i];
    }
  }
}

TEST_F(RunQuotientsTest, RefusesWhatItCannotReproduce) {
  std::vector<ExtendedReal> zero{1.0L, 1.0L, 0.0L};
  EXPECT_FALSE(DivideByOwnRunsOnVectorUnit(zero.data(), zero.size()));
  EXPECT_EQ(zero[2], 0.0L);
  std::vector<ExtendedReal> negative{1.0L, -1.0L};
  // Index 1 has no divisor in its run, yet a negative value there is enough for a refusal.
  EXPECT_FALSE(DivideByOwnRunsOnVectorUnit(negative.data(), negative.size()));
  std::vector<ExtendedReal> towardDenormals(100, 0x1p-16300L);
  // 99! is about 2^518, so the last value would end near 2^-16818, below the smallest normal
  // number, 2^-16382.
  EXPECT_FALSE(DivideByOwnRunsOnVectorUnit(towardDenormals.data(), towardDenormals.size()));
  std::vector<ExtendedReal> tooLong(kLongestRun + 2, 1e300L);
  EXPECT_FALSE(DivideByOwnRunsOnVectorUnit(tooLong.data(), tooLong.size()));
  std::vector<ExtendedReal> one{3.0L};
  EXPECT_FALSE(DivideEachOnVectorUnit(one.data(), one.size(), 1));
  EXPECT_FALSE(DivideEachOnVectorUnit(one.data(), one.size(), 1755));
}

}  // namespace
}  // namespace combcalc

#endif  // COMBCALC_X87_EXTENDED
