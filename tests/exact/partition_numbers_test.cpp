// p(n) by the two formulas: the project's on MPFR against FLINT's (where
// the build has FLINT) and the residue tables, both against Euler's
// recurrence for small n and against stored residues for large n, which
// PARI/GP recomputes where it is installed.
#include "exact/partition_numbers.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "exact/partition_counts.h"
#include "tests/support/test_size.h"

namespace combcalc {
namespace {

using exact_detail::PartitionNumber;
using exact_detail::PartitionNumberByRademacher;

mpz_class ByFormula(std::int64_t n) {
  mpz_class p;
  PartitionNumberByRademacher(p.get_mpz_t(), n);
  return p;
}
mpz_class ByLibrary(std::int64_t n) {
  mpz_class p;
  PartitionNumber(p.get_mpz_t(), n);
  return p;
}

// p(0..n) by Euler's pentagonal recurrence in plain big integers.
std::vector<mpz_class> EulerPartitions(int n) {
  std::vector<mpz_class> p(n + 1, 0);
  p[0] = 1;
  for (int m = 1; m <= n; ++m) {
    for (int j = 1; j * (3 * j - 1) / 2 <= m; ++j) {
      const int sign = j % 2 == 1 ? 1 : -1;
      p[m] += sign * p[m - j * (3 * j - 1) / 2];
      if (j * (3 * j + 1) / 2 <= m) p[m] += sign * p[m - j * (3 * j + 1) / 2];
    }
  }
  return p;
}

TEST(PartitionNumberTest, BothFormulasFollowEulersRecurrenceForSmallN) {
  // Across the project's switch from the recurrence to the formula (256).
  constexpr int kN = 1500;
  const std::vector<mpz_class> p = EulerPartitions(kN);
  for (int n = 0; n <= kN; ++n) {
    ASSERT_EQ(ByFormula(n), p[n]) << n;
    ASSERT_EQ(ByLibrary(n), p[n]) << n;
  }
}

TEST(PartitionNumberTest, TheFormulaGivesFlintsDigitsOnASeededSample) {
  if (!exact_detail::PartitionNumberIsFlint()) GTEST_SKIP() << "built without FLINT";
  std::mt19937_64 random(20261231);
  // Log-uniform up to 2^27 (2^31 - 1 at the large size), so that every
  // size of the sum is met.
  const int topBits = kLargeTests ? 31 : 27;
  std::uniform_real_distribution<double> bits(8.0, topBits);
  for (int i = 0; i < 40; ++i) {
    const auto n = static_cast<std::int64_t>(std::exp2(bits(random)));
    ASSERT_EQ(ByFormula(n), ByLibrary(n)) << n;
  }
}

// The residue tables, a third way, where every build has them: from
// n = 256, where the formula takes over, to their reach.
TEST(PartitionNumberTest, TheFormulaGivesTheResidueTablesDigitsOnASeededSample) {
  std::mt19937_64 random(31122026);
  std::uniform_int_distribution<std::int64_t> n(256, 120000);
  for (int i = 0; i < 6; ++i) {
    const std::int64_t m = n(random);
    mpz_class tables;
    exact_detail::PartitionsAtMostByResidues(tables.get_mpz_t(), m, m);
    ASSERT_EQ(ByFormula(m), tables) << m;
  }
}

// A large p(n) by its residue modulo 10^9+7 and its decimal length.
struct StoredNumber {
  const char* name;
  std::int64_t n;
  unsigned long residue;
  std::size_t digits;
};
constexpr unsigned long kModulus = 1000000007;
constexpr auto kStored = std::to_array<StoredNumber>({
    {"Million", 1000000, 419139981, 1108},
    {"HundredMillion", 100000000, 524037933, 11132},
    {"LargestBlock", 2147483647, 344684262, 51615},
});

class StoredPartitionNumberTest : public testing::TestWithParam<StoredNumber> {};

TEST_P(StoredPartitionNumberTest, BothFormulasGiveTheStoredResidueAndLength) {
  const StoredNumber& s = GetParam();
  // The formula on MPFR takes about a second at 2^31 - 1, under emulation
  // (the small size) about a minute.
  if (s.n > 100000000 && kTestScale < 100)
    GTEST_SKIP() << "p(" << s.n << ") from the plain size on";
  for (const mpz_class& p : {ByLibrary(s.n), ByFormula(s.n)}) {
    EXPECT_EQ(mpz_class(p % kModulus).get_ui(), s.residue);
    EXPECT_EQ(p.get_str().size(), s.digits);
  }
}

// PARI/GP's numbpart, a third implementation, where gp is installed; p at
// 2^31 - 1 takes it about 15 s, so that one waits for the large size.
TEST_P(StoredPartitionNumberTest, PariGpAgreesWhereInstalled) {
  const StoredNumber& s = GetParam();
  if (s.n > 100000000 && !kLargeTests) {
    GTEST_SKIP() << "numbpart(" << s.n << ") in gp at the large size only";
  }
  const std::string command = "echo 'my(x = numbpart(" + std::to_string(s.n) + ")); print(x % " +
                              std::to_string(kModulus) +
                              ", \" \", #Str(x))' | gp -q -f --default parisizemax=2G 2>/dev/null";
  const std::unique_ptr<FILE, int (*)(FILE*)> gp(popen(command.c_str(), "r"), pclose);
  ASSERT_NE(gp, nullptr);
  unsigned long residue = 0;
  std::size_t digits = 0;
  if (std::fscanf(gp.get(), "%lu %zu", &residue, &digits) != 2) {
    GTEST_SKIP() << "PARI/GP (gp) is not installed";
  }
  EXPECT_EQ(residue, s.residue);
  EXPECT_EQ(digits, s.digits);
}

INSTANTIATE_TEST_SUITE_P(Large, StoredPartitionNumberTest, testing::ValuesIn(kStored),
                         [](const testing::TestParamInfo<StoredNumber>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace combcalc
