/*
 * Checks 128-bit products, sums and remainders held as a high and a low 64-bit word: the default
 * functions against their portable twins on border and seeded random operands, then a few results
 * worked out by hand.
 */
#include "engine/wide_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace combcalc::wide_words {
namespace {

// The compiler's 128-bit arithmetic, where there is one, and the portable
// halves give the same words, borders included.
TEST(WideWordsTest, PortableFormsGiveTheSameWords) {
  std::mt19937_64 random(20261231);
  constexpr std::uint64_t kTop = ~std::uint64_t{0};
  const std::uint64_t borders[] = {0, 1, 2, 0xFFFFFFFFULL, 0x100000000ULL, kTop >> 1, kTop};
  const auto check = [](std::uint64_t a, std::uint64_t b, std::uint64_t q) {
    const Wide fast = MultiplyWide(a, b);
    const Wide slow = portable::MultiplyWide(a, b);
    ASSERT_EQ(fast.hi, slow.hi) << a << " * " << b;
    ASSERT_EQ(fast.lo, slow.lo) << a << " * " << b;
    ASSERT_EQ(RemainderWide(fast, q), portable::RemainderWide(fast, q)) << a << " * " << b;
  };
  for (const std::uint64_t a : borders) {
    // The modulus is 2^63 - 25, close to the largest the random round below can draw.
    for (const std::uint64_t b : borders) check(a, b, (kTop >> 1) - 24);
  }
  for (int i = 0; i < 100000; ++i) {
    // The shift keeps the modulus below 2^63, and the set low bit keeps it from being zero.
    const std::uint64_t q = (random() >> 1) | 1;
    check(random(), random(), q);
  }
  // 2^63 * 6 = 3 * 2^64: high word 3, low word 0.
  EXPECT_EQ(MultiplyWide(std::uint64_t{1} << 63, 6).hi, 3U);
  EXPECT_EQ(MultiplyWide(std::uint64_t{1} << 63, 6).lo, 0U);
}

TEST(WideWordsTest, SumsCarryIntoTheHighWord) {
  Wide sum{0, ~std::uint64_t{0}};
  sum += Wide{0, 1};
  EXPECT_EQ(sum.hi, 1U);
  EXPECT_EQ(sum.lo, 0U);
  // 2^20 products of two 54-bit residues stay within 128 bits.
  const std::uint64_t residue = (std::uint64_t{1} << 54) - 33;
  Wide many;
  for (int i = 0; i < (1 << 20); ++i) many += MultiplyWide(residue, residue);
  EXPECT_EQ(RemainderWide(many, 1000000007), portable::RemainderWide(many, 1000000007));
}

}  // namespace
}  // namespace combcalc::wide_words
