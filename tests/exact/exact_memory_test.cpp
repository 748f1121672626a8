// The exact counts where GMP's memory runs out: each count below the most
// memory it needs fails with std::bad_alloc, gives back every byte it took,
// and leaves GMP as usable as before; at that much memory it succeeds.
// Under AddressSanitizer this also catches the double free that GMP's
// order of freeing and allocating would otherwise cause.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "exact/exact_count.h"
#include "exact/gmp_memory.h"
#include "tests/support/exact_by_name.h"

namespace combcalc {
namespace {

using exact_detail::GmpHeldBytes;
using exact_detail::GmpMemoryCap;
using exact_detail::GmpPeakBytes;
using exact_detail::ResetGmpPeakBytes;

struct MemoryCase {
  const char* name;
  const char* routine;
  std::int64_t n, k;
};

class ExactMemoryTest : public testing::TestWithParam<MemoryCase> {};

TEST_P(ExactMemoryTest, BelowItsPeakTheCountFailsAndGivesEverythingBack) {
  const MemoryCase& c = GetParam();
  ASSERT_TRUE(WithinLimit(c.routine, c.n, c.k));
  const ExactCount reference = CountOf(c.routine, c.n, c.k);
  ASSERT_EQ(reference.kind, ExactCount::Kind::kValue);

  const std::size_t heldBefore = GmpHeldBytes();
  ResetGmpPeakBytes();
  EXPECT_EQ(CountOf(c.routine, c.n, c.k).digits, reference.digits);
  const std::size_t peak = GmpPeakBytes() - heldBefore;
  ASSERT_GT(peak, 0u);
  EXPECT_EQ(GmpHeldBytes(), heldBefore);

  for (const std::size_t cap : {std::size_t{0}, std::size_t{64}, peak / 16, peak / 2, peak - 1}) {
    if (cap >= peak) continue;
    {
      const GmpMemoryCap limit(cap);
      EXPECT_THROW(CountOf(c.routine, c.n, c.k), std::bad_alloc) << "cap " << cap;
    }
    EXPECT_EQ(GmpHeldBytes(), heldBefore) << "cap " << cap;
  }
  {
    const GmpMemoryCap limit(peak);
    EXPECT_EQ(CountOf(c.routine, c.n, c.k).digits, reference.digits);
  }
  EXPECT_EQ(CountOf(c.routine, c.n, c.k).digits, reference.digits);
}

// Each family's way of counting, at a size that keeps the sweep quick.
INSTANTIATE_TEST_SUITE_P(
    Families, ExactMemoryTest,
    testing::Values(MemoryCase{"Power", "IntPower", 3, 40000},
                    MemoryCase{"PowerOfManyBoxes", "DistinctIntoDistinct", 5000, 100},
                    MemoryCase{"FallingFactorial", "Arrangements", 3000, 3000},
                    MemoryCase{"Binomial", "Combinations", 20000, 10000},
                    MemoryCase{"BinomialWithRepetition", "CombinationsRep", 8000, 8000},
                    MemoryCase{"BinomialOnto", "IdenticalOntoDistinct", 20000, 10000},
                    MemoryCase{"Subfactorial", "Derangements", 5000, 0},
                    MemoryCase{"Rencontres", "Rencontres", 5000, 2},
                    MemoryCase{"Surjections", "Surjections", 500, 500},
                    MemoryCase{"Stirling", "Stirling2", 900, 450},
                    MemoryCase{"BellSum", "DistinctIntoIdentical", 500, 500},
                    MemoryCase{"BellPartialSumByPrimes", "DistinctIntoIdentical", 600, 300},
                    MemoryCase{"BinomialByPrimes", "Combinations", 200000, 3000},
                    MemoryCase{"BinomialByTree", "Combinations", 2147483647, 3000},
                    MemoryCase{"FallingFactorialByTree", "Arrangements", 1000000, 3000},
                    MemoryCase{"RencontresBeyondTheDerangements", "Rencontres", 300000, 299000},
                    MemoryCase{"PartitionResidues", "PartitionsAtMost", 20000, 150},
                    MemoryCase{"PartitionsExactly", "PartitionsExactly", 12000, 3000},
                    MemoryCase{"PartitionNumber", "PartitionsAtMost", 1000000, 1000000},
                    MemoryCase{"PartitionTail", "PartitionsAtMost", 200000, 190000}),
    [](const testing::TestParamInfo<MemoryCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace combcalc
