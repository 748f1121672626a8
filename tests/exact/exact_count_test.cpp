/*
 * Holds the exact counts, asked for by routine name and two arguments, to values that come from
 * elsewhere: short tables, plain big-number recurrences, GMP's own functions, alternating sums and
 * PARI/GP. Most checks go through Exact, which demands a computed value and hands on its decimal
 * digits, or ExactNumber, which turns those digits into a GMP integer for arithmetic. Later tests
 * cover the border between counts that are computed and counts that are refused, the digit
 * estimates given for refused ones, and arguments that have no count. The last tests compare the
 * engine's own results where these can equal the count. kTestScale and kLargeTests keep the
 * longest runs out of the smaller builds.
 */
#include "exact/exact_count.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core_routines.h"
#include "engine/distributions.h"
#include "engine/partitions.h"
#include "engine/platform.h"
#include "exact/exact_limits.h"
#include "exact/partition_counts.h"
#include "exact/stirling_counts.h"
#include "tests/support/exact_by_name.h"
#include "tests/support/test_size.h"

namespace combcalc {
namespace {

using Kind = ExactCount::Kind;

// The kind is checked with EXPECT because gtest's ASSERT macros need a function returning void.
// After a failure the digits are still returned, whatever they hold, so the caller's comparison
// runs as well.
std::string Exact(std::string_view routine, std::int64_t n, std::int64_t k) {
  const ExactCount count = CountOf(routine, n, k);
  EXPECT_EQ(count.kind, Kind::kValue) << routine << "(" << n << ", " << k << ")";
  return count.digits;
}
// The value passes through its decimal text, so the digits that users would see are what the
// arithmetic tests check.
mpz_class ExactNumber(std::string_view routine, std::int64_t n, std::int64_t k) {
  return mpz_class(Exact(routine, n, k));
}

// --- plain big-number recurrences, independent of the library's ways ---

// Rows 0..n of S(n, k) = k S(n-1, k) + S(n-1, k-1).
std::vector<std::vector<mpz_class>> StirlingTriangle(int n) {
  // Every cell starts at zero, and that is what the recurrence needs at its edges: s[i - 1][i] is
  // read on the diagonal before any row has set it.
  std::vector<std::vector<mpz_class>> s(n + 1, std::vector<mpz_class>(n + 1, 0));
  s[0][0] = 1;
  for (int i = 1; i <= n; ++i) {
    // Starting at j = 1 leaves column 0 at zero below the first row, since a non-empty set has no
    // partition into no blocks. For example s[4][2] = 2 * s[3][2] + s[3][1] = 2 * 3 + 1 = 7.
    for (int j = 1; j <= i; ++j) s[i][j] = j * s[i - 1][j] + s[i - 1][j - 1];
  }
  return s;
}
// The Bell triangle: each row starts with the last entry of the one above.
mpz_class Bell(int n) {
  // The rows run {1}, {1, 2}, {2, 3, 5}, {5, 7, 10, 15}; after n steps the first entry is the Bell
  // number of n, so n = 3 gives 5 and n = 0 gives 1 without a step.
  std::vector<mpz_class> row{1};
  for (int i = 0; i < n; ++i) {
    std::vector<mpz_class> next{row.back()};
    // Each new entry adds the entry above to the one just appended, so the order of the loop
    // matters and the new row ends one entry longer than the old one.
    for (const mpz_class& x : row) next.emplace_back(next.back() + x);
    row = next;
  }
  return row.front();
}
// !n = (n-1) (!(n-1) + !(n-2)).
mpz_class Subfactorial(int n) {
  mpz_class before = 1;  // !0
  mpz_class last = 0;    // !1
  // Only n = 0 needs its own return: for n = 1 the loop does not run and last already holds 0.
  if (n == 0) return before;
  for (int i = 2; i <= n; ++i) {
    // Declaring next as mpz_class forces the value to be worked out here, before its operands are
    // overwritten; GMP's operators by themselves return unevaluated expressions. For n = 4 the
    // steps give 1, 2 and 9.
    mpz_class next = (i - 1) * (last + before);
    before = last;
    last = next;
  }
  return last;
}
mpz_class Factorial(int n) {
  mpz_class f = 1;
  // For n = 0 and n = 1 the loop is skipped and the empty product 1 is returned.
  for (int i = 2; i <= n; ++i) f *= i;
  return f;
}
// at[m][j]: partitions of m into at most j parts, by parts of size at most j.
std::vector<std::vector<mpz_class>> PartitionTable(int n) {
  std::vector<std::vector<mpz_class>> at(n + 1, std::vector<mpz_class>(n + 1, 0));
  std::vector<mpz_class> row(n + 1, 0);
  row[0] = 1;
  // With no parts allowed only m = 0 has a partition, the empty one, so column 0 is 1 followed by
  // zeros.
  for (int m = 0; m <= n; ++m) at[m][0] = row[m];
  for (int j = 1; j <= n; ++j) {
    // m must rise: row[m - j] then already includes partitions that use the part j, so a part may
    // repeat. Falling m would use each size at most once. With j = 2, row[4] = 1 + row[2] = 1 + 2
    // = 3, for 4, 3 + 1 and 2 + 2.
    for (int m = j; m <= n; ++m) row[m] += row[m - j];
    // The whole column is copied, also below m = j, where the row did not change: parts larger
    // than m add nothing, so at[m][j] stays at p(m) for every j from m up.
    for (int m = 0; m <= n; ++m) at[m][j] = row[m];
  }
  return at;
}

// --- one table of counts per routine ---

struct CountCase {
  const char* routine;
  std::int64_t n;
  std::int64_t k;
  // Decimal text rather than an integer, because many of these counts do not fit in 64 bits, such
  // as 10^30 in the powers' table.
  const char* count;
};

class CountTableTest : public testing::TestWithParam<CountCase> {};

TEST_P(CountTableTest, GivesTheCount) {
  const CountCase& c = GetParam();
  // Comparing text also rejects a leading zero, a sign or a blank that a numeric comparison would
  // let pass.
  EXPECT_EQ(Exact(c.routine, c.n, c.k), c.count);
}

// The two routines take their arguments in opposite order: IntPower(n, k) is n^k, while
// DistinctIntoDistinct(n, k) is k^n, so (3, 5) gives 5^3 = 125. Both take 0^0 as 1.
INSTANTIATE_TEST_SUITE_P(
    Powers, CountTableTest,
    testing::Values(CountCase{"IntPower", 0, 0, "1"}, CountCase{"IntPower", 0, 5, "0"},
                    CountCase{"IntPower", 7, 0, "1"}, CountCase{"IntPower", 1, 2147483647, "1"},
                    CountCase{"IntPower", 2, 64, "18446744073709551616"},
                    CountCase{"IntPower", 10, 30, "1000000000000000000000000000000"},
                    CountCase{"DistinctIntoDistinct", 0, 0, "1"},
                    CountCase{"DistinctIntoDistinct", 0, 9, "1"},
                    CountCase{"DistinctIntoDistinct", 4, 0, "0"},
                    CountCase{"DistinctIntoDistinct", 2147483647, 1, "1"},
                    CountCase{"DistinctIntoDistinct", 3, 5, "125"}));

// The other forms come down to one binomial each. CombinationsRep(3, 2) = C(4, 2) = 6,
// IdenticalIntoDistinct(3, 2) = C(4, 1) = 4 and IdenticalOntoDistinct(5, 3) = C(4, 2) = 6. The
// rows with a zero fix the cases where n + k - 1 or n - 1 would be negative.
INSTANTIATE_TEST_SUITE_P(
    Binomials, CountTableTest,
    testing::Values(CountCase{"Arrangements", 0, 0, "1"}, CountCase{"Arrangements", 5, 0, "1"},
                    CountCase{"Arrangements", 3, 5, "0"}, CountCase{"Arrangements", 5, 5, "120"},
                    CountCase{"Arrangements", 10, 3, "720"},
                    CountCase{"Arrangements", 2147483647, 2, "4611686011984936962"},
                    CountCase{"Combinations", 0, 0, "1"}, CountCase{"Combinations", 1755, 0, "1"},
                    CountCase{"Combinations", 2, 5, "0"}, CountCase{"Combinations", 5, 2, "10"},
                    CountCase{"Combinations", 100, 50, "100891344545564193334812497256"},
                    CountCase{"Combinations", 2147483647, 2147483646, "2147483647"},
                    CountCase{"CombinationsRep", 0, 0, "1"},
                    CountCase{"CombinationsRep", 0, 3, "0"},
                    CountCase{"CombinationsRep", 3, 0, "1"},
                    CountCase{"CombinationsRep", 3, 2, "6"},
                    CountCase{"CombinationsRep", 2147483647, 1, "2147483647"},
                    CountCase{"IdenticalIntoDistinct", 0, 0, "1"},
                    CountCase{"IdenticalIntoDistinct", 0, 4, "1"},
                    CountCase{"IdenticalIntoDistinct", 3, 0, "0"},
                    CountCase{"IdenticalIntoDistinct", 3, 2, "4"},
                    CountCase{"IdenticalIntoDistinct", 2147483647, 1, "1"},
                    CountCase{"IdenticalIntoDistinct", 1, 2147483647, "2147483647"},
                    CountCase{"IdenticalOntoDistinct", 0, 0, "1"},
                    CountCase{"IdenticalOntoDistinct", 0, 2, "0"},
                    CountCase{"IdenticalOntoDistinct", 4, 0, "0"},
                    CountCase{"IdenticalOntoDistinct", 3, 5, "0"},
                    CountCase{"IdenticalOntoDistinct", 5, 3, "6"},
                    CountCase{"IdenticalOntoDistinct", 5, 5, "1"}));

// Derangements takes no notice of its second argument, so (5, -3) is a valid call. Rencontres(n,
// k) = C(n, k) * !(n - k): (5, 2) gives 10 * 2 = 20, and k = n - 1 gives 0, because the one
// remaining element has no other place to go.
INSTANTIATE_TEST_SUITE_P(
    Derangements, CountTableTest,
    testing::Values(CountCase{"Derangements", 0, 0, "1"}, CountCase{"Derangements", 1, 0, "0"},
                    CountCase{"Derangements", 4, 0, "9"},
                    CountCase{"Derangements", 20, 0, "895014631192902121"},
                    CountCase{"Derangements", 5, -3, "44"}, CountCase{"Rencontres", 0, 0, "1"},
                    CountCase{"Rencontres", 4, 0, "9"}, CountCase{"Rencontres", 4, 3, "0"},
                    CountCase{"Rencontres", 4, 4, "1"}, CountCase{"Rencontres", 4, 5, "0"},
                    CountCase{"Rencontres", 5, 2, "20"},
                    CountCase{"Rencontres", 2147483647, 2147483647, "1"},
                    CountCase{"Rencontres", 2147483647, 2147483646, "0"}));

// Surjections(4, 2) = 2! * S(4, 2) = 2 * 7 = 14. DistinctIntoIdentical sums the Stirling numbers
// up to k: (10, 2) gives 1 + 511 = 512, and any k of 10 or more gives the Bell number 115975.
INSTANTIATE_TEST_SUITE_P(
    SetPartitions, CountTableTest,
    testing::Values(CountCase{"Surjections", 0, 0, "1"}, CountCase{"Surjections", 0, 2, "0"},
                    CountCase{"Surjections", 3, 0, "0"}, CountCase{"Surjections", 15, 17, "0"},
                    CountCase{"Surjections", 4, 2, "14"}, CountCase{"Surjections", 5, 5, "120"},
                    CountCase{"Stirling2", 0, 0, "1"}, CountCase{"Stirling2", 0, 1, "0"},
                    CountCase{"Stirling2", 5, 0, "0"}, CountCase{"Stirling2", 16, 16, "1"},
                    CountCase{"Stirling2", 17, 14, "249900"}, CountCase{"Stirling2", 3, 7, "0"},
                    CountCase{"Stirling2", 2147483647, 1, "1"},
                    CountCase{"Stirling2", 2147483647, 2147483647, "1"},
                    CountCase{"DistinctIntoIdentical", 0, 0, "1"},
                    CountCase{"DistinctIntoIdentical", 0, 3, "1"},
                    CountCase{"DistinctIntoIdentical", 3, 0, "0"},
                    CountCase{"DistinctIntoIdentical", 10, 79, "115975"},
                    CountCase{"DistinctIntoIdentical", 10, 78, "115975"},
                    CountCase{"DistinctIntoIdentical", 10, 2, "512"},
                    CountCase{"DistinctIntoIdentical", 2147483647, 1, "1"}));

// With at most two parts the smaller one runs from 0 to n / 2, hence 29000 / 2 + 1 = 14501.
// PartitionsExactly(7, 3) = 4 counts 5+1+1, 4+2+1, 3+3+1 and 3+2+2. A k far above n gives all
// partitions of n, as in the row with a million parts.
INSTANTIATE_TEST_SUITE_P(
    IntegerPartitions, CountTableTest,
    testing::Values(
        CountCase{"PartitionsAtMost", 0, 0, "1"}, CountCase{"PartitionsAtMost", 0, 3, "1"},
        CountCase{"PartitionsAtMost", 4, 0, "0"}, CountCase{"PartitionsAtMost", 29000, 2, "14501"},
        CountCase{"PartitionsAtMost", 2147483647, 2, "1073741824"},
        CountCase{"PartitionsAtMost", 29000, 3, "70097834"},
        CountCase{"PartitionsAtMost", 100, 100, "190569292"},
        CountCase{"PartitionsAtMost", 1000, 1000000, "24061467864032622473692149727991"},
        CountCase{"PartitionsExactly", 0, 0, "1"}, CountCase{"PartitionsExactly", 3, 0, "0"},
        CountCase{"PartitionsExactly", 3, 5, "0"}, CountCase{"PartitionsExactly", 7, 7, "1"},
        CountCase{"PartitionsExactly", 7, 3, "4"},
        CountCase{"PartitionsExactly", 2147483647, 2147483646, "1"},
        CountCase{"PartitionsExactly", 2147483647, 1, "1"}));

// --- the long published values, from plain recurrences ---

TEST(LongCountTest, BellHundredFromTheBellTriangle) {
  const mpz_class bell = Bell(100);
  EXPECT_EQ(bell.get_str().size(), 116u);
  EXPECT_EQ(ExactNumber("DistinctIntoIdentical", 100, 100), bell);
  // A hundred elements fill at most a hundred non-empty blocks, so the largest k must give the
  // same number as k = 100.
  EXPECT_EQ(ExactNumber("DistinctIntoIdentical", 100, 2147483647), bell);
}

TEST(LongCountTest, SubfactorialHundredFromItsSecondRecurrence) {
  EXPECT_EQ(ExactNumber("Derangements", 100, 0), Subfactorial(100));
  // No fixed points at all is the same condition as being a derangement.
  EXPECT_EQ(ExactNumber("Rencontres", 100, 0), Subfactorial(100));
}

TEST(LongCountTest, StirlingRowsFromTheTriangle) {
  // The triangle must reach the largest n read below, 120.
  const auto s = StirlingTriangle(120);
  EXPECT_EQ(ExactNumber("Stirling2", 100, 50), s[100][50]);
  for (int n : {1, 2, 7, 33, 64, 119, 120}) {
    for (int k = 0; k <= n; ++k) {
      ASSERT_EQ(ExactNumber("Stirling2", n, k), s[n][k]) << n << ", " << k;
      // A surjection is a partition into k blocks with the blocks then labelled, in k! ways.
      ASSERT_EQ(ExactNumber("Surjections", n, k), Factorial(k) * s[n][k]) << n << ", " << k;
    }
  }
}

TEST(LongCountTest, LargeBinomialsAndPowersFromProducts) {
  mpz_class power = 1;
  for (int i = 0; i < 5000; ++i) power *= 7;
  EXPECT_EQ(ExactNumber("IntPower", 7, 5000), power);
  EXPECT_EQ(ExactNumber("DistinctIntoDistinct", 5000, 7), power);
  mpz_class falling = 1;
  // The product runs over 3000, 2999, ..., 2601, which is 3000! / 2600!.
  for (int i = 0; i < 400; ++i) falling *= 3000 - i;
  EXPECT_EQ(ExactNumber("Arrangements", 3000, 400), falling);
  // The division leaves no remainder, since 400! divides any product of 400 consecutive integers.
  // The next four calls reach the same C(3000, 400): by symmetry, as C(2601 + 400 - 1, 400), as
  // C(400 + 2601 - 1, 2600) and as C(3001 - 1, 401 - 1).
  EXPECT_EQ(ExactNumber("Combinations", 3000, 400), falling / Factorial(400));
  EXPECT_EQ(ExactNumber("Combinations", 3000, 2600), falling / Factorial(400));
  EXPECT_EQ(ExactNumber("CombinationsRep", 2601, 400), falling / Factorial(400));
  EXPECT_EQ(ExactNumber("IdenticalIntoDistinct", 400, 2601), falling / Factorial(400));
  EXPECT_EQ(ExactNumber("IdenticalOntoDistinct", 3001, 401), falling / Factorial(400));
}

// Each way of the binomials and the falling factorials (GMP's, the primes'
// product, the tree of the factors and one division) on both sides of
// where it takes over, against GMP's own binomial.
TEST(LongCountTest, BinomialsOnEveryWayAgreeWithGmp) {
  // Neighbouring pairs such as k = 2047 and 2048, or n = 2^24 and 2^24 + 1, differ by one step so
  // that both sides of a change of method are run. The last pair has k close to n, where only the
  // mirrored k = 2500 is small. If a threshold in the library moves, these pairs should move with
  // it.
  const std::pair<std::int64_t, std::int64_t> cases[] = {{100000, 2047},
                                                         {100000, 2048},
                                                         {100000, 6250},
                                                         {100000, 6251},
                                                         {16777216, 2048},
                                                         {16777217, 2048},
                                                         {16777217, 9000},
                                                         {2147483647, 2048},
                                                         {33554467, 2100},
                                                         {1000003, 1000003 / 2},
                                                         {2147483647, 2147483647 - 2500}};
  for (const auto& [n, k] : cases) {
    mpz_class binomial;
    // The casts lose nothing even where unsigned long has 32 bits, because every n and k here is
    // below 2^31.
    mpz_bin_uiui(binomial.get_mpz_t(), static_cast<unsigned long>(n),
                 static_cast<unsigned long>(k));
    EXPECT_EQ(ExactNumber("Combinations", n, k), binomial) << n << ", " << k;
    // C(n, k) = C(n, n - k), so the binomial just computed also serves the smaller of the two:
    // Arrangements(n, low) = C(n, low) * low!.
    const std::int64_t low = std::min(k, n - k);
    if (low > 10000) continue;  // n!/(n/2)! is beyond the limit
    mpz_class factorial;
    mpz_fac_ui(factorial.get_mpz_t(), static_cast<unsigned long>(low));
    EXPECT_EQ(ExactNumber("Arrangements", n, low), binomial * factorial) << n << ", " << low;
  }
}

// The counts through FLINT and the word primes against GMP's alternating
// sums of the same counts, beyond the plain recurrences' reach.
TEST(LongCountTest, SetPartitionsAgreeWithTheSums) {
  // The pairs cover k in the middle, just below n, equal to n and very small. At k = n the
  // expected counts are simple to name: the Bell number, 1 and n!.
  const std::pair<std::int64_t, std::int64_t> cases[] = {{3000, 1500}, {2000, 1999}, {2000, 1998},
                                                         {4000, 3},    {1000, 700},  {2500, 2500}};
  for (const auto& [n, k] : cases) {
    const auto un = static_cast<std::uint64_t>(n);
    const auto uk = static_cast<std::uint64_t>(k);
    mpz_class sums;
    // BellSumBySums is the partial sum over at most uk blocks, not the full Bell number, so it
    // matches DistinctIntoIdentical for k below n too.
    exact_detail::BellSumBySums(sums.get_mpz_t(), un, uk);
    EXPECT_EQ(ExactNumber("DistinctIntoIdentical", n, k), sums) << n << ", " << k;
    exact_detail::Stirling2BySums(sums.get_mpz_t(), un, uk);
    EXPECT_EQ(ExactNumber("Stirling2", n, k), sums) << n << ", " << k;
    exact_detail::SurjectionsBySums(sums.get_mpz_t(), un, uk);
    EXPECT_EQ(ExactNumber("Surjections", n, k), sums) << n << ", " << k;
  }
}

// --- the largest counts, by a residue and the length ---

constexpr std::uint64_t kResidueModulus = 1000000007;

// The decimal digits' value modulo 10^9 + 7, by Horner's rule.
std::uint64_t ResidueOf(const std::string& digits) {
  std::uint64_t residue = 0;
  for (const char digit : digits) {
    // The residue stays below 10^9 + 7, so ten times it plus a digit is about 10^10 at most and
    // cannot overflow 64 bits.
    residue = (residue * 10 + static_cast<std::uint64_t>(digit - '0')) % kResidueModulus;
  }
  return residue;
}

// Counts of up to nearly a million digits are kept as two numbers instead of as text. The residue
// changes with any single wrong digit, since the modulus is a prime that divides neither a power
// of ten nor a digit difference; the length catches digits missing at either end.
struct LargeCase {
  const char* name;
  const char* routine;
  std::int64_t n, k;
  std::uint64_t residue;  // the count modulo 10^9 + 7
  std::size_t length;
  // The same by PARI/GP: print [residue, length].
  const char* gp;
};

// The residues are PARI/GP's, which the last test asks again where gp is
// installed.
const LargeCase kLargeCases[] = {
    {"CentralBinomialOfAMillion", "Combinations", 1000000, 500000, 996692777, 301027,
     "x = binomial(10^6, 5*10^5); print([lift(Mod(x, p)), #digits(x)])"},
    {"BellOfFiveThousand", "DistinctIntoIdentical", 5000, 5000, 535648457, 12544,
     // The Bell number by Dobinski-like sums mod p, and its length from Dobinski's series.
     "n = 5000; f = vector(n+1); f[1] = Mod(1, p); for(i = 1, n, f[i+1] = f[i] * i);"
     "d = vector(n+1); d[1] = Mod(1, p); for(j = 1, n, d[j+1] = d[j] + (-1)^j / f[j+1]);"
     "r = sum(k = 0, n, Mod(k, p)^n / f[k+1] * d[n-k+1]);"
     "localprec(60); t = sum(k = 1, 4*n, exp(n*log(k) - lngamma(k+1)));"
     "print([lift(r), floor(log(t/exp(1))/log(10)) + 1])"},
    {"StirlingOfFiveThousandInHalves", "Stirling2", 5000, 2500, 488910296, 9384,
     "x = stirling(5000, 2500, 2); print([lift(Mod(x, p)), #digits(x)])"},
    {"SubfactorialOfTwoHundredThousand", "Derangements", 200000, 0, 29054290, 973350,
     "a = Mod(1, p); b = Mod(0, p); for(i = 2, 200000, c = (i-1)*(a+b); a = b; b = c);"
     "print([lift(b), floor(lngamma(200001)/log(10) - 1/log(10)) + 1])"},
    {"RencontresBeyondTheDerangements", "Rencontres", 10002, 9999, 433337669, 12,
     "x = binomial(10002, 3) * 2; print([lift(Mod(x, p)), #digits(x)])"},
};

// Instances run under the name Table/LargeCountTest, so the plain TESTs further down can use the
// bare suite name without a clash.
class LargeCountTest : public testing::TestWithParam<LargeCase> {};

TEST_P(LargeCountTest, HasTheResidueAndTheLength) {
  const LargeCase& c = GetParam();
  const std::string digits = Exact(c.routine, c.n, c.k);
  EXPECT_EQ(digits.size(), c.length);
  EXPECT_EQ(ResidueOf(digits), c.residue);
}

INSTANTIATE_TEST_SUITE_P(Table, LargeCountTest, testing::ValuesIn(kLargeCases),
                         [](const testing::TestParamInfo<LargeCase>& info) {
                           // gtest accepts only letters, digits and underscores in a parameter's
                           // name, and no duplicates, which the name field of each case has to
                           // respect.
                           return std::string(info.param.name);
                         });

TEST(LargeCountTest, RencontresBeyondTheDerangementsIsGivenInFull) {
  // C(10002, 3) * !3 = 166716670000 * 2. Only three elements move, so the count is short although
  // n is large.
  EXPECT_EQ(Exact("Rencontres", 10002, 9999), "333433340000");
}

#if COMBCALC_POSIX
// gp's answer to a script, or nullopt where gp cannot be run.
std::optional<std::string> AskGp(const std::string& script) {
  // The script stands between single quotes in the shell command, so it must not contain one
  // itself. It is an argument of printf, not its format, so percent signs and backslashes in it
  // pass through unchanged.
  const std::string command =
      "printf '%s\\n' '" + script + "' | gp -q -f -D parisize=1000000000 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  // A null pipe means that the shell could not be started. A missing gp shows only later, as the
  // exit status of the shell.
  if (pipe == nullptr) return std::nullopt;
  std::string answer;
  std::array<char, 256> buffer{};
  // fgets stops at a newline or a full buffer, so a long line arrives in pieces that the appends
  // join again.
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
    answer += buffer.data();
  }
  // The status of a pipeline is that of its last command, here gp. The output must be read to its
  // end first, as above, or gp could fail on a closed pipe.
  if (pclose(pipe) != 0) return std::nullopt;
  while (!answer.empty() && answer.back() == '\n') answer.pop_back();
  // Without its trailing newlines the answer can be compared directly with the expected one-line
  // text.
  return answer;
}
#endif

TEST(LargeCountTest, PariGpGivesTheSameResiduesAndLengths) {
#if COMBCALC_POSIX
  // A trivial script tells whether gp runs at all. Only that skips the test.
  if (!AskGp("print(1)").has_value()) GTEST_SKIP() << "PARI/GP (gp, package pari-gp) not found";
  for (const LargeCase& c : kLargeCases) {
    // The stored scripts use p without defining it, so this prefix has to come first and has to
    // name the same modulus as kResidueModulus.
    const std::string script = std::string("p = 10^9 + 7; ") + c.gp;
    // This is gp's way of printing a two-element vector, with a comma and one space; the
    // comparison is of text, so the spacing counts.
    const std::string expected =
        "[" + std::to_string(c.residue) + ", " + std::to_string(c.length) + "]";
    // An empty optional never equals the string, so a script that fails here is a failed test and
    // not a skipped one.
    EXPECT_EQ(AskGp(script), expected) << c.name;
  }
#else
  GTEST_SKIP() << "PARI/GP is asked through a POSIX pipe";
#endif
}

// --- identities between the routines ---

TEST(CountIdentityTest, SetPartitionsAddUpToBell) {
  for (int n : {0, 1, 5, 40, 150}) {
    mpz_class sum = 0;
    for (int k = 0; k <= n; ++k) {
      sum += ExactNumber("Stirling2", n, k);
      // The check is inside the loop, so each partial sum is tested, not only the full one. For n
      // = 5 the sums are 0, 1, 16, 41, 51 and 52.
      ASSERT_EQ(ExactNumber("DistinctIntoIdentical", n, k), sum) << n << ", " << k;
    }
    EXPECT_EQ(sum, Bell(n)) << n;
  }
}

TEST(CountIdentityTest, RencontresAddUpToTheFactorial) {
  for (int n : {0, 1, 2, 9, 60, 300}) {
    mpz_class sum = 0;
    // Each permutation has exactly one number of fixed points, so the counts over all k add up to
    // n!. For n = 2 they are 1, 0 and 1.
    for (int k = 0; k <= n; ++k) sum += ExactNumber("Rencontres", n, k);
    EXPECT_EQ(sum, Factorial(n)) << n;
  }
}

TEST(CountIdentityTest, PartitionsExactlyAddUpToP) {
  for (int n : {0, 1, 2, 10, 97, 400}) {
    mpz_class sum = 0;
    // k starts at 0 for the sake of n = 0, whose one partition has no parts; for larger n that
    // term is 0.
    for (int k = 0; k <= n; ++k) sum += ExactNumber("PartitionsExactly", n, k);
    EXPECT_EQ(sum, ExactNumber("PartitionsAtMost", n, n)) << n;
  }
}

// Around the borders inside the residue computation (the plain table for
// few parts, the pentagonal way with many and few unfolding steps, the
// count's bound changing from the compositions to p(n)), at n = 29,000,
// where the engine's partition counts stop, and at the limit.
TEST(CountIdentityTest, AtMostDifferencesAreExactlyCountsAtLargeN) {
  // The largest n, whose counts take the longest, from the plain size on: the
  // small size is the emulated builds', where they take over a minute.
  std::vector<std::int64_t> ns{29000};
  // The size is taken from the library's constant, so this case follows the limit when it changes.
  if (kTestScale >= 100) ns.push_back(static_cast<std::int64_t>(kMaxPartitionN));
  for (std::int64_t n : ns) {
    const std::int64_t half = n / 2;
    // The pairs 93 and 94, 123 and 124, and 170 and 171 stand next to each other to have a border
    // between them, and half - 1 to half + 1 does the same around n / 2. They are tied to the
    // present thresholds of the residue computation.
    for (std::int64_t k :
         {std::int64_t{3}, std::int64_t{4}, std::int64_t{40}, std::int64_t{93}, std::int64_t{94},
          std::int64_t{123}, std::int64_t{124}, std::int64_t{170}, std::int64_t{171},
          std::int64_t{1000}, half - 1, half, half + 1, n - 1, n}) {
      // Partitions into at most k parts, less those into at most k - 1, are those into exactly k.
      // The right side equals the count of n - k into at most k parts, so the three counts come
      // from different arguments and an error in one is unlikely to cancel.
      EXPECT_EQ(ExactNumber("PartitionsAtMost", n, k) - ExactNumber("PartitionsAtMost", n, k - 1),
                ExactNumber("PartitionsExactly", n, k))
          << n << ", " << k;
    }
  }
}

TEST(CountIdentityTest, PartitionsAgreeWithAPlainTableOnASeededSample) {
  constexpr int kN = 700;
  const auto at = PartitionTable(kN);
  // The fixed seed makes a failure repeatable with the same standard library. The distribution's
  // mapping is left to the implementation, so another library may draw other pairs.
  std::mt19937 random(20251225);
  std::uniform_int_distribution<int> pick(0, kN);
  for (int i = 0; i < 400; ++i) {
    const int n = pick(random);
    // The remainder lets k go as far as n + 1, so that some pairs ask for more parts than n can
    // have.
    const int k = pick(random) % (n + 2);
    // More than n parts cannot be used, so the column is capped at n, which also keeps the index
    // inside the table.
    ASSERT_EQ(ExactNumber("PartitionsAtMost", n, k), at[n][std::min(n, k)]) << n << ", " << k;
    // Taking one from each of the k parts leaves n - k in at most k parts. For n = 7 and k = 3
    // that is at[4][3] = 4. The test for k > n comes first because n - k would be a negative
    // index.
    const mpz_class exactly = k > n ? mpz_class(0) : at[n - k][std::min(n - k, k)];
    ASSERT_EQ(ExactNumber("PartitionsExactly", n, k), exactly) << n << ", " << k;
  }
}

TEST(CountIdentityTest, PartitionResiduesJoinTheSameOnAnyNumberOfThreads) {
  for (std::int64_t k : {std::int64_t{5}, std::int64_t{300}, std::int64_t{20000}}) {
    mpz_class one;
    mpz_class three;
    // The last argument is the number of threads. The primes are shared out differently for one
    // and for three, and the joined count must not depend on that.
    exact_detail::PartitionsAtMostByResidues(one.get_mpz_t(), 20000, k, 1);
    exact_detail::PartitionsAtMostByResidues(three.get_mpz_t(), 20000, k, 3);
    EXPECT_EQ(one, three) << k;
  }
}

// The AVX2 loops (where this processor has them) against the portable
// ones: the table, the pentagonal way below k = n, p(n) and the sum of
// partition numbers, each at a size with many groups of primes.
TEST(CountIdentityTest, FastAndPortableResidueLoopsGiveTheSameCount) {
  using exact_detail::ResidueLoops;
  // At n = 65000 the last k equals n, so that round computes p(n) itself; the smaller ones are
  // true counts with a bound on the parts.
  for (std::int64_t k :
       {std::int64_t{5}, std::int64_t{140}, std::int64_t{300}, std::int64_t{65000}}) {
    mpz_class fast;
    mpz_class portable;
    exact_detail::PartitionsAtMostByResidues(fast.get_mpz_t(), 65000, k, 1, {},
                                             ResidueLoops::kFastest);
    exact_detail::PartitionsAtMostByResidues(portable.get_mpz_t(), 65000, k, 1, {},
                                             ResidueLoops::kPortable);
    EXPECT_EQ(fast, portable) << k;
  }
  mpz_class fast;
  mpz_class portable;
  // The bound is exclusive: 30001 sums the partition numbers of 0 to 30000.
  exact_detail::PartitionNumbersBelowByResidues(fast.get_mpz_t(), 30001, 1, ResidueLoops::kFastest);
  exact_detail::PartitionNumbersBelowByResidues(portable.get_mpz_t(), 30001, 1,
                                                ResidueLoops::kPortable);
  EXPECT_EQ(fast, portable);
  // The sum against its own terms, which the table computes one by one.
  mpz_class terms = 0;
  // The terms run to 300 inclusive, to match the exclusive bound of 301 in the call below.
  for (std::int64_t m = 0; m <= 300; ++m) terms += ExactNumber("PartitionsAtMost", m, m);
  mpz_class sum;
  exact_detail::PartitionNumbersBelowByResidues(sum.get_mpz_t(), 301);
  EXPECT_EQ(sum, terms);
}

// Every (n, k) of a square, parts by parts: row[m] counts the partitions
// of m into parts of size at most j, which are those into at most j parts.
TEST(SlowExactSweep, PartitionsMatchThePlainTableOnTheWholeSquare) {
  // The sweep asks for about half a million pairs, two counts for each, and so runs only in the
  // large size.
  if (!kLargeTests) GTEST_SKIP() << "slow sweep, configure with -DCOMBCALC_TEST_SIZE=large";
  constexpr int kN = 700;
  std::vector<mpz_class> row(kN + 1, 0);
  row[0] = 1;
  // The loop goes one past kN. For that last j the row is left as it is, which tests more parts
  // than any m in the square has.
  for (int j = 0; j <= kN + 1; ++j) {
    if (j >= 1 && j <= kN) {
      for (int m = j; m <= kN; ++m) row[m] += row[m - j];
    }
    for (int m = 0; m <= kN; ++m) {
      ASSERT_EQ(ExactNumber("PartitionsAtMost", m, j), row[m]) << m << ", " << j;
      // With parts of size at most j in the row, row[m - j] counts the partitions of m into
      // exactly j parts. For j = 0 it is row[m], which is 1 for m = 0 and 0 otherwise.
      const mpz_class exactly = j > m ? mpz_class(0) : row[m - j];
      ASSERT_EQ(ExactNumber("PartitionsExactly", m, j), exactly) << m << ", " << j;
    }
  }
}

TEST(SlowExactSweep, SetPartitionsMatchTheTriangleOnTheWholeSquare) {
  if (!kLargeTests) GTEST_SKIP() << "slow sweep, configure with -DCOMBCALC_TEST_SIZE=large";
  constexpr int kN = 260;
  const auto s = StirlingTriangle(kN);
  for (int n = 0; n <= kN; ++n) {
    mpz_class sum = 0;
    for (int k = 0; k <= n; ++k) {
      // The sum is extended before the checks, so that it already includes the k blocks of this
      // round when it is compared with DistinctIntoIdentical.
      sum += s[n][k];
      ASSERT_EQ(ExactNumber("Stirling2", n, k), s[n][k]) << n << ", " << k;
      ASSERT_EQ(ExactNumber("Surjections", n, k), Factorial(k) * s[n][k]) << n << ", " << k;
      ASSERT_EQ(ExactNumber("DistinctIntoIdentical", n, k), sum) << n << ", " << k;
    }
  }
}

// --- the limits ---

struct LimitCase {
  // Each row holds two neighbouring calls: the last that is computed and the first that is
  // refused. A change of a limit has to change both, or one of the two halves of the test fails.
  const char* routine;
  std::int64_t insideN, insideK;
  std::int64_t outsideN, outsideK;
};

class LimitTest : public testing::TestWithParam<LimitCase> {};

// WithinLimit answers without computing, and CountOf has to agree with it on both sides of the
// border. The inside call really computes the count, and so this test also shows that the largest
// permitted sizes finish.
TEST_P(LimitTest, ComputesJustInsideAndNotJustOutside) {
  const LimitCase& c = GetParam();
  EXPECT_TRUE(WithinLimit(c.routine, c.insideN, c.insideK));
  const ExactCount inside = CountOf(c.routine, c.insideN, c.insideK);
  EXPECT_EQ(inside.kind, Kind::kValue);
  EXPECT_FALSE(WithinLimit(c.routine, c.outsideN, c.outsideK));
  const ExactCount outside = CountOf(c.routine, c.outsideN, c.outsideK);
  EXPECT_EQ(outside.kind, Kind::kNotComputed);
  // A refused count carries no digits, so text that is empty cannot be mistaken for a value.
  EXPECT_TRUE(outside.digits.empty());
  // The estimate is optional: some refused counts have no bound that is close enough, and for
  // those there is nothing to compare.
  if (outside.approximateDigits) {
    // The neighbours differ by a small factor, so their sizes by a few digits.
    const auto size = static_cast<std::int64_t>(inside.digits.size());
    // The tolerance is one percent of the length plus six digits. The fixed part matters for short
    // counts: a length of 10 allows 6.1, one of 300,000 allows 3,006.
    EXPECT_NEAR(static_cast<double>(*outside.approximateDigits), static_cast<double>(size),
                static_cast<double>(size) / 100 + 6);
  }
}

// 2^31 - 1, the largest argument that any count accepts.
constexpr std::int64_t kMax = 2147483647;

// Rows of different routines often stand for one number: IdenticalOntoDistinct(1048513, 524257) is
// Combinations(1048512, 524256). The partition rows show two ways to be inside: n up to 65000, or
// beyond that 2k >= n with n - k up to 65000. So (65001, 32501) is in and (65001, 32500) is out.
// PartitionsExactly follows the same rule with n - k in place of n, as in 65003 - 3 = 65000.
INSTANTIATE_TEST_SUITE_P(
    Borders, LimitTest,
    testing::Values(LimitCase{"IntPower", 2, 1048512, 2, 1048513},
                    LimitCase{"IntPower", kMax, 33824, kMax, 33825},
                    LimitCase{"DistinctIntoDistinct", 1048512, 2, 1048513, 2},
                    LimitCase{"Combinations", 1048512, 524256, 1048514, 524257},
                    LimitCase{"Combinations", kMax, 63604, kMax, 63605},
                    LimitCase{"Combinations", 3108256, 194266, 3108272, 194267},
                    LimitCase{"CombinationsRep", 524256, 524256, 524257, 524257},
                    LimitCase{"IdenticalIntoDistinct", 524256, 524256, 524257, 524257},
                    LimitCase{"IdenticalOntoDistinct", 1048513, 524257, 1048515, 524258},
                    LimitCase{"Arrangements", 71421, 71421, 71422, 71422},
                    LimitCase{"Arrangements", kMax, 33824, kMax, 33825},
                    LimitCase{"Derangements", 200000, 0, 200001, 0},
                    LimitCase{"Rencontres", 200000, 3, 200001, 3},
                    LimitCase{"Rencontres", kMax, kMax - 33824, kMax, kMax - 33825},
                    LimitCase{"Surjections", 5297, 5295, 5298, 5296},
                    LimitCase{"Surjections", 71421, 71421, 71422, 71422},
                    LimitCase{"Surjections", 71420, 71419, 71421, 71420},
                    LimitCase{"Surjections", 1048576, 2, 1048577, 2},
                    LimitCase{"Stirling2", 5709, 2854, 5710, 2855},
                    LimitCase{"Stirling2", 9864, 100, 9865, 100},
                    LimitCase{"Stirling2", 1048576, 2, 1048577, 2},
                    LimitCase{"DistinctIntoIdentical", 5297, 5297, 5298, 5298},
                    LimitCase{"DistinctIntoIdentical", 5297, 5296, 5298, 5297},
                    LimitCase{"PartitionsAtMost", 65000, 223, 65001, 223},
                    LimitCase{"PartitionsAtMost", 65001, 32501, 65001, 32500},
                    LimitCase{"PartitionsAtMost", 130000, 65000, 130001, 65000},
                    LimitCase{"PartitionsAtMost", kMax, kMax - 65000, kMax, kMax - 65001},
                    LimitCase{"PartitionsExactly", 65003, 3, 65004, 3},
                    LimitCase{"PartitionsExactly", 65200, 200, 65201, 200},
                    LimitCase{"PartitionsExactly", kMax, 1073709324, kMax, 1073709323}));

// Every count the limits promise: 300,000 digits of the powers and the
// binomial forms, the square up to 5,000 for the set partitions, every k at
// n = 29,000 for the partition counts.
TEST(LimitTest, CoversTheCountsOfThreeHundredThousandDigits) {
  // The exponent is the last that fits: 996578 * log10(2) is about 299999.87, and one more factor
  // of two passes 300,000.
  EXPECT_TRUE(WithinLimit("IntPower", 2, 996578));  // 2^996578 < 10^300000
  EXPECT_TRUE(WithinLimit("IntPower", kMax, 32150));
  EXPECT_TRUE(WithinLimit("DistinctIntoDistinct", 32150, kMax));
  EXPECT_TRUE(WithinLimit("Combinations", 996590, 498295));
  EXPECT_TRUE(WithinLimit("Combinations", kMax, 60400));
  EXPECT_TRUE(WithinLimit("Combinations", 3000000, 184000));
  EXPECT_TRUE(WithinLimit("Arrangements", 68400, 68400));
  EXPECT_TRUE(WithinLimit("Arrangements", kMax, 32150));
  EXPECT_TRUE(WithinLimit("Arrangements", 1000000, 52000));
  // These two forms are C(996589, 498295), half of the central binomial C(996590, 498295) that the
  // third one gives.
  EXPECT_TRUE(WithinLimit("CombinationsRep", 498295, 498295));
  EXPECT_TRUE(WithinLimit("IdenticalIntoDistinct", 498295, 498295));
  EXPECT_TRUE(WithinLimit("IdenticalOntoDistinct", 996591, 498296));
  for (const char* routine : {"Derangements", "Rencontres"}) {
    EXPECT_TRUE(WithinLimit(routine, 200000, 0));
  }
  // C(10002, 3) !3, 12 digits, beyond the derangements' n.
  EXPECT_TRUE(WithinLimit("Rencontres", 10002, 9999));
  EXPECT_TRUE(WithinLimit("Rencontres", kMax, kMax - 32150));
  for (const char* routine : {"Surjections", "Stirling2", "DistinctIntoIdentical"}) {
    for (std::int64_t k : {1, 2, 3, 1000, 2500, 4999, 5000}) {
      EXPECT_TRUE(WithinLimit(routine, 5000, k)) << routine << k;
      // With the arguments exchanged k exceeds n, where the count is zero or a whole Bell number;
      // the promise covers the full square, not only its lower half.
      EXPECT_TRUE(WithinLimit(routine, k, 5000)) << routine << k;
    }
  }
  EXPECT_TRUE(WithinLimit("Surjections", 68400, 68400));
  // The last k is n + 1, so that the step past the number itself is inside the limit as well.
  for (std::int64_t k = 0; k <= 65001; ++k) {
    ASSERT_TRUE(WithinLimit("PartitionsAtMost", 65000, k)) << k;
    ASSERT_TRUE(WithinLimit("PartitionsExactly", 65000, k)) << k;
  }
  // p(n) for every n of a block, and below it every k from n - 65000 on.
  for (std::int64_t n : {std::int64_t{65001}, std::int64_t{1000000}, std::int64_t{2147483647}}) {
    // For n = 65001 the first k is 1, far below n / 2, and the next line passes over it. For the
    // two larger n all four values are used.
    for (std::int64_t k : {n - 65000, n - 1, n, std::int64_t{2147483647}}) {
      // Below half of n the second way into the limit does not apply, so nothing is promised
      // there.
      if (2 * k < n) continue;
      EXPECT_TRUE(WithinLimit("PartitionsAtMost", n, k)) << n << ", " << k;
      // PartitionsExactly(n + k, k) is the same count as PartitionsAtMost(n, k), but its first
      // argument must still fit in 31 bits. At the largest n no k passes this test.
      if (n + k <= 2147483647) {
        EXPECT_TRUE(WithinLimit("PartitionsExactly", n + k, k)) << n << ", " << k;
      }
    }
  }
}

// Beyond the limits, against the lengths PARI/GP gives: within one digit,
// and exact where a power of ten bounds the count.
struct LengthCase {
  const char* routine;
  std::int64_t n, k;
  // 64 bits are needed: the largest length below, that of (2^31 - 1)^(2^31 - 1), is 20040166781.
  std::uint64_t length;
  // True for counts that equal a power of ten or lie just under one. 10^1000000 has 1000001
  // digits, and Surjections(100000, 10) falls slightly short of 10^100000 and so has 100000.
  bool exact;
};

class DigitEstimateTest : public testing::TestWithParam<LengthCase> {};

TEST_P(DigitEstimateTest, IsWithinOneDigitOfTheLength) {
  const LengthCase& c = GetParam();
  const ExactCount count = CountOf(c.routine, c.n, c.k);
  ASSERT_EQ(count.kind, Kind::kNotComputed);
  // This has to be an ASSERT, because the lines below read the optional's value.
  ASSERT_TRUE(count.approximateDigits.has_value());
  if (c.exact) {
    EXPECT_EQ(*count.approximateDigits, c.length);
  } else {
    // The lengths are far below 2^53, so turning them into double for the comparison loses
    // nothing.
    EXPECT_NEAR(static_cast<double>(*count.approximateDigits), static_cast<double>(c.length), 1.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    PastTheLimits, DigitEstimateTest,
    testing::Values(LengthCase{"IntPower", 2, 1048513, 315634, false},
                    LengthCase{"IntPower", 10, 1000000, 1000001, true},
                    LengthCase{"IntPower", kMax, kMax, 20040166781, false},
                    LengthCase{"IntPower", 2, kMax, 646456993, false},
                    LengthCase{"DistinctIntoDistinct", 1048513, 2, 315634, false},
                    LengthCase{"DistinctIntoDistinct", kMax, 3, 1024610093, false},
                    LengthCase{"Arrangements", 71422, 71422, 315656, false},
                    LengthCase{"Arrangements", kMax, 33825, 315653, false},
                    LengthCase{"Combinations", 1048514, 524257, 315632, false},
                    LengthCase{"Combinations", kMax, 63605, 315652, false},
                    LengthCase{"Combinations", kMax, 1073741823, 646456989, false},
                    LengthCase{"CombinationsRep", 524257, 524257, 315631, false},
                    LengthCase{"IdenticalIntoDistinct", 524257, 524257, 315631, false},
                    LengthCase{"IdenticalOntoDistinct", 1048515, 524258, 315632, false},
                    LengthCase{"Derangements", 200001, 0, 973356, false},
                    LengthCase{"Derangements", kMax, 0, 19107526488, false},
                    LengthCase{"Rencontres", 200001, 3, 973355, false},
                    LengthCase{"Rencontres", kMax, kMax - 33825, 315652, false},
                    LengthCase{"Surjections", 71422, 71422, 315656, false},
                    LengthCase{"Surjections", 100000, 10, 100000, true},
                    LengthCase{"Surjections", 10000000, 1000, 30000000, true},
                    LengthCase{"Surjections", kMax, 100, 4294967294, true},
                    LengthCase{"Stirling2", 100000, 10, 99994, false},
                    LengthCase{"Stirling2", 1048577, 2, 315653, false},
                    LengthCase{"DistinctIntoIdentical", 100000, 10, 99994, false}));

// Where no bound is sure within a digit, none is given.
TEST(DigitEstimateTest, AbsentWhereNoBoundIsSure) {
  // Callers therefore have to handle a refused count without an estimate. Both pairs are well past
  // the limits of the set partitions, with k in the middle for the Stirling number and k = n for
  // the Bell number.
  EXPECT_FALSE(CountOf("Stirling2", 20000, 10000).approximateDigits.has_value());
  EXPECT_FALSE(CountOf("DistinctIntoIdentical", 6000, 6000).approximateDigits.has_value());
}

// The partition counts' digit estimates past each limit against the true
// length, stored for every case. Where the residue tables reach the count
// (n = 300000 beyond the limit), the plain and larger sizes count it again
// and hold the stored length to it; the small size (the emulated builds,
// where one such count takes up to half a minute) takes the stored length.
struct PartitionDigitsCase {
  const char* name;
  const char* routine;
  std::int64_t n, k;
  std::size_t digits;
  // True where the residue computation can reach the count in a test's time although the limit
  // refuses it; false for the rows at 2^31 - 1, whose stored length is taken as given.
  bool countedHere;
};
class PartitionDigitsTest : public testing::TestWithParam<PartitionDigitsCase> {};

TEST_P(PartitionDigitsTest, EstimateIsTheTrueLengthWithinADigit) {
  const PartitionDigitsCase& c = GetParam();
  const ExactCount beyond = CountOf(c.routine, c.n, c.k);
  ASSERT_EQ(beyond.kind, Kind::kNotComputed);
  ASSERT_TRUE(beyond.approximateDigits.has_value());
  // The direct call goes round the limit, which CountOf would apply, and so can check the stored
  // length itself.
  if (c.countedHere && kTestScale >= 100) {
    const bool exactly = std::string_view(c.routine) == "PartitionsExactly";
    mpz_class count;
    // There is no separate residue function for exactly k parts, so n - k is split into at most k:
    // (200000, 447) is computed as (199553, 447).
    exact_detail::PartitionsAtMostByResidues(count.get_mpz_t(), exactly ? c.n - c.k : c.n, c.k);
    ASSERT_EQ(count.get_str().size(), c.digits);
  }
  // The estimate is compared with the stored length, not with the fresh count, so the check is the
  // same in every test size.
  EXPECT_NEAR(static_cast<double>(*beyond.approximateDigits), static_cast<double>(c.digits), 1.0);
}

// The first two rows are the refused neighbours from the limits' table. In the last one n - k =
// 65001, one more than the computed range near k = n allows.
INSTANTIATE_TEST_SUITE_P(
    PastTheLimits, PartitionDigitsTest,
    testing::Values(
        PartitionDigitsCase{"FirstPastTheTables", "PartitionsAtMost", 65001, 223, 231, true},
        PartitionDigitsCase{"FirstBelowHalf", "PartitionsAtMost", 65001, 32500, 279, true},
        PartitionDigitsCase{"FewParts", "PartitionsAtMost", 300000, 3, 10, true},
        PartitionDigitsCase{"NearTheSquare", "PartitionsAtMost", 300000, 548, 521, true},
        PartitionDigitsCase{"Middle", "PartitionsAtMost", 300000, 20000, 604, true},
        PartitionDigitsCase{"Exactly", "PartitionsExactly", 200000, 447, 424, true},
        // PartitionsAtMost(2^31 - 1, 46340), 44551 digits as PARI/GP and
        // SymPy count them; the largest partition number of a block.
        PartitionDigitsCase{"SquareOfABlock", "PartitionsAtMost", 2147483647, 46340, 44551, false},
        PartitionDigitsCase{"FirstPastTheTail", "PartitionsAtMost", 2147483647, 2147418646, 51615,
                            false}),
    [](const testing::TestParamInfo<PartitionDigitsCase>& info) {
      return std::string(info.param.name);
    });

TEST(LimitTest, SlowOnlyWithinTheLimit) {
  EXPECT_FALSE(IsSlow("Combinations", 10, 5));
  // Past the limit nothing is computed, so the answer is not slow, however large the count would
  // be. The same reason holds for the Bell number of 5298 below, one step after 5297, which is
  // slow.
  EXPECT_FALSE(IsSlow("Combinations", 2147483647, 1073741824));
  EXPECT_FALSE(IsSlow("Derangements", 10000, 0));
  EXPECT_TRUE(IsSlow("Derangements", 200000, 0));
  // The work follows the number of moved elements, n - k. Here 15000 move; in the next line only 3
  // do, and n plays no part.
  EXPECT_TRUE(IsSlow("Rencontres", kMax, kMax - 15000));
  EXPECT_FALSE(IsSlow("Rencontres", 10002, 9999));
  EXPECT_TRUE(IsSlow("Combinations", 1048512, 524256));
  EXPECT_TRUE(IsSlow("Surjections", 71421, 71421));
  EXPECT_TRUE(IsSlow("DistinctIntoIdentical", 5297, 5297));
  EXPECT_FALSE(IsSlow("DistinctIntoIdentical", 5298, 5298));
  EXPECT_FALSE(IsSlow("Stirling2", 100, 50));
  EXPECT_TRUE(IsSlow("PartitionsAtMost", 29000, 2000));
  EXPECT_FALSE(IsSlow("PartitionsAtMost", 29000, 2));
  // p(n) by its formula is quick up to 10^8.
  EXPECT_FALSE(IsSlow("PartitionsAtMost", 29000, 29000));
  EXPECT_FALSE(IsSlow("PartitionsAtMost", 100000000, 100000000));
  EXPECT_TRUE(IsSlow("PartitionsAtMost", 100020001, 100020001));
  EXPECT_TRUE(IsSlow("PartitionsAtMost", 2147483647, 2147483647));
  // This pair is the first refused one beside (65000, 223), so it counts as not slow for being
  // outside the limit.
  EXPECT_FALSE(IsSlow("PartitionsAtMost", 65001, 223));
  EXPECT_FALSE(IsSlow("PartitionsExactly", 1000, 500));
}

// --- the routine table ---

// Every routine of the engine's table has its exact count: the rows are
// found by identity, so a row out of order would count another routine.
TEST(RoutineTableTest, EveryRoutineHasItsExactCount) {
  // The arguments 5 and 3 differ so that an exchange of the two shows: 5^3 = 125 for IntPower, 3^5
  // = 243 for DistinctIntoDistinct. Others by hand: 5 * 4 * 3 = 60, C(7, 3) = 35, C(7, 2) = 21, 3!
  // * 25 = 150 and 1 + 15 + 25 = 41.
  const std::map<std::string_view, std::string> countsAtFiveThree = {
      {"IntPower", "125"},
      {"Arrangements", "60"},
      {"Combinations", "10"},
      {"CombinationsRep", "35"},
      {"Rencontres", "10"},
      {"Derangements", "44"},
      {"DistinctIntoDistinct", "243"},
      {"Surjections", "150"},
      {"IdenticalIntoDistinct", "21"},
      {"IdenticalOntoDistinct", "6"},
      {"DistinctIntoIdentical", "41"},
      {"Stirling2", "25"},
      {"PartitionsAtMost", "5"},
      {"PartitionsExactly", "2"},
  };
  // Equal sizes, with the lookup by name below, mean that a new routine must get its row here. A
  // name that the map lacks makes at() throw, which fails the test.
  ASSERT_EQ(AllCountingRoutines().size(), countsAtFiveThree.size());
  for (const CountingRoutine& routine : AllCountingRoutines()) {
    // The addresses are compared, not the contents: looking up a routine's id has to lead back to
    // the very same row of the table.
    EXPECT_EQ(&RoutineOf(routine.id), &routine) << routine.name;
    // The count is reached in two steps here, first the plan by id and then the count from the
    // plan, where the other tests go by name through CountOf.
    const ExactCountPlan plan = PlanExactCount(routine.id, 5, 3);
    EXPECT_EQ(plan.kind, ExactCountPlan::Kind::kQuick) << routine.name;
    EXPECT_EQ(ExactCountOf(plan).digits, countsAtFiveThree.at(routine.name)) << routine.name;
  }
}

// --- arguments without a count ---

TEST(ArgumentTest, NegativeArgumentsHaveNoCount) {
  for (const CountingRoutine& routine : AllCountingRoutines()) {
    // The pairs put the negative value first, second and in both places, and add the lowest 32-bit
    // integer, which has no positive counterpart in 32 bits.
    for (auto [n, k] : {std::pair<std::int64_t, std::int64_t>{-1, 3},
                        {3, -1},
                        {-5, -5},
                        {std::int64_t{-2147483648}, 0}}) {
      // Derangements has no k to be negative.
      if (!routine.TakesK() && n >= 0) continue;
      const ExactCountPlan plan = PlanExactCount(routine.id, n, k);
      const ExactCount count = ExactCountOf(plan);
      // The refusal is already made in the plan, and the count has to carry it on under the same
      // name.
      EXPECT_EQ(plan.kind, ExactCountPlan::Kind::kNegativeArgument)
          << routine.name << "(" << n << ", " << k << ")";
      EXPECT_EQ(count.kind, Kind::kNegativeArgument)
          << routine.name << "(" << n << ", " << k << ")";
      EXPECT_TRUE(count.digits.empty());
    }
  }
  // k is ignored, so the result is !3 = 2.
  EXPECT_EQ(CountOf("Derangements", 3, -1).digits, "2");
}

// No block holds more than 32 bits, and the limits' work figures would
// overflow beyond that: such arguments are never counted, never "within".
TEST(ArgumentTest, BeyondThirtyTwoBitsIsNeverComputed) {
  // Products of such arguments do not fit in 64 bits, so a range check has to come before any
  // estimate of the work.
  constexpr std::int64_t kTwo62 = std::int64_t{1} << 62;
  // Some of these would have a trivial count, such as C(2147483648, 0) = 1 or no surjections from
  // 3 elements onto 2^40. They are refused all the same: the range is checked before the simple
  // cases.
  const struct {
    const char* routine;
    std::int64_t n, k;
  } cases[] = {
      {"IntPower", 2, kTwo62},
      {"IntPower", 2147483648, 1},
      {"Combinations", kTwo62, std::int64_t{1} << 61},
      {"Combinations", 2147483648, 0},
      {"CombinationsRep", 1, 2147483648},
      {"Derangements", 2147483648, 0},
      {"Rencontres", kTwo62, kTwo62},
      {"Surjections", 3, std::int64_t{1} << 40},
      {"PartitionsAtMost", 2, kTwo62},
      {"PartitionsExactly", std::numeric_limits<std::int64_t>::max(), 0},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(WithinLimit(c.routine, c.n, c.k)) << c.routine << c.n << " " << c.k;
    EXPECT_FALSE(IsSlow(c.routine, c.n, c.k)) << c.routine;
    const ExactCount count = CountOf(c.routine, c.n, c.k);
    EXPECT_EQ(count.kind, Kind::kNotComputed) << c.routine << c.n << " " << c.k;
  }
  // Derangements has no k, so none too large.
  EXPECT_TRUE(WithinLimit("Derangements", 5, kTwo62));
  EXPECT_EQ(Exact("Derangements", 5, kTwo62), "44");
  // A negative argument stays what it is, whatever the other one.
  EXPECT_EQ(CountOf("Combinations", -1, kTwo62).kind, Kind::kNegativeArgument);
}

// The three names are one that is no routine, an empty one and one in the wrong case, so the
// lookup is exact and case-sensitive. Each of the three entry points has to throw, rather than
// return a refused count.
TEST(ArgumentTest, UnknownRoutineIsTheCallersFault) {
  EXPECT_THROW(CountOf("Factorial", 3, 0), std::invalid_argument);
  EXPECT_THROW(WithinLimit("", 3, 0), std::invalid_argument);
  EXPECT_THROW(IsSlow("combinations", 3, 0), std::invalid_argument);
}

// --- the engine's result, where it is the count ---

ExtendedReal AsReal(const std::string& digits) {
  // std::stoull throws above 2^64 - 1, so the tests that use this have to keep their counts below
  // that.
  return ExtendedReal(static_cast<unsigned long long>(std::stoull(digits)));
}

TEST(EngineAgreementTest, IntegerPowersInsideSixtyFourBits) {
  for (InputInteger base = 0; base <= 40; ++base) {
    for (InputInteger exponent = 1; exponent <= 62; ++exponent) {
      const mpz_class count = ExactNumber("IntPower", base, exponent);
      // The limit is 2^63, the first value past a signed 64-bit integer. Leaving the loop is
      // enough, because for a base of 2 or more higher powers only grow; bases 0 and 1 never get
      // here and run through all 62 exponents.
      if (count >= mpz_class("9223372036854775808")) break;
      ASSERT_EQ(count.get_str(), std::to_string(IntPower(base, exponent))) << base << exponent;
      // The arguments are exchanged: placing exponent objects into base boxes gives base^exponent
      // again.
      ASSERT_EQ(Exact("DistinctIntoDistinct", exponent, base),
                std::to_string(DistinctIntoDistinct(exponent, base)));
    }
  }
}

TEST(EngineAgreementTest, CombinationsWhileTheFactorialsAreExact) {
  // 20! is the largest factorial below 2^64, so up to here each factorial fits in 64 significant
  // bits.
  for (InputInteger n = 0; n <= 20; ++n) {
    for (InputInteger k = 0; k <= n; ++k) {
      // The comparison has no tolerance: in this range the engine's result has to be the count
      // itself.
      ASSERT_TRUE(AsReal(Exact("Combinations", n, k)) == Combinations(n, k)) << n << ", " << k;
      ASSERT_TRUE(AsReal(Exact("Arrangements", n, k)) == Arrangements(n, k)) << n << ", " << k;
    }
  }
}

TEST(EngineAgreementTest, PartitionCountsBelowTwoToTheSixtyFour) {
  // The steps of 7 and 3 take a sample of the pairs; n runs over 1, 8, 15 and so on to 120.
  for (InputInteger n = 1; n <= 120; n += 7) {
    for (InputInteger k = 1; k <= n; k += 3) {
      ASSERT_TRUE(AsReal(Exact("PartitionsAtMost", n, k)) == PartitionsAtMost(n, k))
          << n << ", " << k;
      ASSERT_TRUE(AsReal(Exact("PartitionsExactly", n, k)) == PartitionsExactly(n, k))
          << n << ", " << k;
    }
  }
  EXPECT_TRUE(AsReal(Exact("PartitionsAtMost", 100, 100)) == PartitionsAtMost(100, 100));
}

}  // namespace
}  // namespace combcalc
