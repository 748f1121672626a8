#include "engine/partitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/partition_table.h"
#include "engine/testing/partition_lanes.h"
#include "tests/engine/literal_distributions.h"
#include "tests/support/routine_cases.h"
#include "tests/support/routines.h"
#include "tests/support/test_size.h"

namespace combcalc {
namespace {

constexpr InputInteger kMaxInput = std::numeric_limits<InputInteger>::max();
constexpr InputInteger kLimit = kPartitionRecursionLimit;

using Routine = ExtendedReal (*)(InputInteger, InputInteger);

// The in-place table written plainly in long double: rows[j][x] is
// PartitionsAtMost(x, j) for every requested level j and 1 <= x <= m
// (entry 0 unused). It is itself checked against the recursion below.
std::map<InputInteger, std::vector<ExtendedReal>> PlainTableRows(InputInteger m,
                                                                 std::vector<InputInteger> levels) {
  std::map<InputInteger, std::vector<ExtendedReal>> rows;
  std::vector<ExtendedReal> row(static_cast<std::size_t>(m) + 1, 1.0L);
  const InputInteger top = *std::max_element(levels.begin(), levels.end());
  for (InputInteger j = 1; j <= top; ++j) {
    if (j >= 2 && j <= m) {
      row[j] = row[j] + 1.0L;
      for (InputInteger x = j + 1; x <= m; ++x) row[x] = row[x] + row[x - j];
    }
    if (std::find(levels.begin(), levels.end(), j) != levels.end()) rows[j] = row;
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Partitions, RoutineValueTest,
    testing::Values(
        ValueCase{"AtMost5_3", PartitionsAtMost, 5, 3, 5},
        ValueCase{"AtMostKAboveN", PartitionsAtMost, 3, 5, 3},
        ValueCase{"AtMost10_10", PartitionsAtMost, 10, 10, 42},
        ValueCase{"AtMost0_0IsEmptySum", PartitionsAtMost, 0, 0, 0},
        ValueCase{"AtMost0_3", PartitionsAtMost, 0, 3, 1},
        ValueCase{"AtMost1_0", PartitionsAtMost, 1, 0, 1},
        ValueCase{"AtMost5_0", PartitionsAtMost, 5, 0, 0},
        ValueCase{"AtMostNegativeN", PartitionsAtMost, -3, 2, 1},
        ValueCase{"AtMost100_100", PartitionsAtMost, 100, 100, 190569292},
        ValueCase{"AtMost120_120", PartitionsAtMost, 120, 120, 1844349560},
        ValueCase{"AtMostLargestK", PartitionsAtMost, 100, kMaxInput, 190569292},
        ValueCase{"AtMostMostNegativeK", PartitionsAtMost, 5, kMinInput, 0},
        ValueCase{"AtMostMostNegativeN", PartitionsAtMost, kMinInput, 2, 1},
        ValueCase{"AtMostMostNegativeBoth", PartitionsAtMost, kMinInput, kMinInput, 0},
        ValueCase{"AtMostOnePartOfAnything", PartitionsAtMost, kMinInput, 1, 1},
        ValueCase{"Exactly5_2", PartitionsExactly, 5, 2, 2},
        ValueCase{"Exactly10_3", PartitionsExactly, 10, 3, 8},
        ValueCase{"Exactly100_10", PartitionsExactly, 100, 10, 2977866},
        ValueCase{"Exactly0_0", PartitionsExactly, 0, 0, 1},
        ValueCase{"Exactly0_1", PartitionsExactly, 0, 1, 1},
        ValueCase{"Exactly1_0ViaAtMost1_0", PartitionsExactly, 1, 0, 1},
        ValueCase{"Exactly3_5", PartitionsExactly, 3, 5, 0},
        ValueCase{"Exactly0_MinusOneViaAtMost1", PartitionsExactly, 0, -1, 1},
        ValueCase{"Exactly2_0ViaAtMost2_0", PartitionsExactly, 2, 0, 0},
        ValueCase{"ExactlyMostNegativeBoth", PartitionsExactly, kMinInput, kMinInput, 1},
        ValueCase{"ExactlyMostNegativeN", PartitionsExactly, kMinInput, 2, 0},
        ValueCase{"ExactlyDifferenceOneAtTheEnds", PartitionsExactly, kMinInput + 1, kMinInput, 1},
        ValueCase{"ExactlyLargeKSmallRest", PartitionsExactly, kMaxInput, kMaxInput - 100,
                  190569292}),
    [](const auto& info) { return std::string(info.param.name); });

// The recursion nests about n levels; from kPartitionRecursionLimit on the
// count is refused, below it is computed.
struct StackCase {
  const char* name;
  Routine routine;
  InputInteger n;
  InputInteger k;
  bool overflows;
  ExtendedReal expected;  // when it does not overflow
};

void PrintTo(const StackCase& c, std::ostream* out) {
  *out << c.name;
}

class PartitionStackLimitTest : public testing::TestWithParam<StackCase> {};

TEST_P(PartitionStackLimitTest, RefusesExactlyFromTheLimitOn) {
  const StackCase& c = GetParam();
  if (c.overflows) {
    try {
      const ExtendedReal value = c.routine(c.n, c.k);
      ADD_FAILURE() << "no stack overflow, value " << value;
    } catch (const EStackOverflow& error) {
      EXPECT_EQ(error.Message(), "Stack overflow");
      EXPECT_NE(dynamic_cast<const EExternal*>(&error), nullptr);
    }
  } else {
    const ExtendedReal value = c.routine(c.n, c.k);
    EXPECT_TRUE(SameBits(value, c.expected)) << value << " != " << c.expected;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartitionStackLimitTest,
    testing::Values(
        StackCase{"AtMost30000_2", PartitionsAtMost, 30000, 2, true, 0},
        StackCase{"AtMostAtTheLimit", PartitionsAtMost, kLimit, 2, true, 0},
        StackCase{"AtMostAtTheLimitAllParts", PartitionsAtMost, kLimit, kLimit, true, 0},
        StackCase{"AtMostAtTheLimitLargestK", PartitionsAtMost, kLimit, kMaxInput, true, 0},
        StackCase{"AtMostLargestN", PartitionsAtMost, kMaxInput, 2, true, 0},
        StackCase{"AtMostJustBelow", PartitionsAtMost, kLimit - 1, 2, false, 14500},
        StackCase{"AtMostJustBelowThreeParts", PartitionsAtMost, kLimit - 1, 3, false, 70093000},
        StackCase{"AtMost28000_2", PartitionsAtMost, 28000, 2, false, 14001},
        StackCase{"AtMostOnePartNeedsNoRecursion", PartitionsAtMost, kMaxInput, 1, false, 1},
        StackCase{"AtMostNoPartsNeedsNoRecursion", PartitionsAtMost, kMaxInput, 0, false, 0},
        StackCase{"AtMostNegativeKNeedsNoRecursion", PartitionsAtMost, kLimit, kMinInput, false, 0},
        StackCase{"ExactlyRestAtTheLimit", PartitionsExactly, kLimit + 2, 2, true, 0},
        StackCase{"ExactlyRestAtTheLimitThreeParts", PartitionsExactly, kLimit + 3, 3, true, 0},
        StackCase{"ExactlyRestAtTheLimitManyParts", PartitionsExactly, 2 * kLimit, kLimit, true, 0},
        StackCase{"ExactlyLargestN", PartitionsExactly, kMaxInput, 2, true, 0},
        StackCase{"ExactlyRestJustBelow", PartitionsExactly, kLimit + 1, 2, false, 14500},
        StackCase{"ExactlyRestJustBelowThreeParts", PartitionsExactly, kLimit + 2, 3, false,
                  70093000},
        StackCase{"ExactlyLargeNSmallRest", PartitionsExactly, 2 * kLimit, 2 * kLimit - 10, false,
                  42},
        StackCase{"ExactlyNEqualsK", PartitionsExactly, kMaxInput, kMaxInput, false, 1},
        StackCase{"ExactlyKAboveN", PartitionsExactly, kLimit, kLimit + 1, false, 0},
        StackCase{"ExactlyOnePart", PartitionsExactly, kMaxInput, 1, false, 1},
        StackCase{"ExactlyNoPartsNeedsNoRecursion", PartitionsExactly, kMaxInput, 0, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

void ExpectLiteral(Routine fast, Routine slow, InputInteger n, InputInteger k) {
  ASSERT_EQ(OutcomeOf([&] { return fast(n, k); }), OutcomeOf([&] { return slow(n, k); }))
      << n << " " << k;
}

// Every small argument, negative ones included, against the recursion itself.
TEST(PartitionPropertyTest, MatchesTheRecursionOnSmallArguments) {
  for (InputInteger n = -3; n <= 40; ++n) {
    for (InputInteger k = -3; k <= 40; ++k) {
      ExpectLiteral(PartitionsAtMost, literal::PartitionsAtMost, n, k);
      ExpectLiteral(PartitionsExactly, literal::PartitionsExactly, n, k);
    }
  }
  for (auto [n, k] : {std::pair{60, 60}, std::pair{70, 12}, std::pair{64, 100}, std::pair{75, 5}}) {
    ExpectLiteral(PartitionsAtMost, literal::PartitionsAtMost, n, k);
    ExpectLiteral(PartitionsExactly, literal::PartitionsExactly, n + k / 2, k / 2);
  }
}

// Arguments at the ends of the 32-bit range where the recursion still ends
// at once, including an n - k beyond 32 bits.
TEST(PartitionPropertyTest, MatchesTheRecursionAtTheEndsOfTheRange) {
  const std::vector<InputInteger> ends{kMinInput, kMinInput + 1, -40000,
                                       kLimit,    kMaxInput - 1, kMaxInput};
  for (InputInteger n : ends) {
    for (InputInteger k : {kMinInput, kMinInput + 1, -2, -1, 0, 1}) {
      ExpectLiteral(PartitionsAtMost, literal::PartitionsAtMost, n, k);
      ExpectLiteral(PartitionsExactly, literal::PartitionsExactly, n, k);
    }
  }
  for (InputInteger n : {kMinInput, kMinInput + 1, -40000, -3, 0}) {
    for (InputInteger k : {2, 3, 40}) {
      ExpectLiteral(PartitionsAtMost, literal::PartitionsAtMost, n, k);
      ExpectLiteral(PartitionsExactly, literal::PartitionsExactly, n, k);
    }
  }
  for (InputInteger n : {0, 5, 40}) {
    for (InputInteger k : ends) ExpectLiteral(PartitionsExactly, literal::PartitionsExactly, n, k);
  }
}

TEST(PartitionPropertyTest, PlainTableMatchesTheRecursion) {
  std::vector<InputInteger> levels;
  for (InputInteger j = 1; j <= 42; ++j) levels.push_back(j);
  const auto rows = PlainTableRows(40, levels);
  for (InputInteger x = 1; x <= 40; ++x) {
    for (InputInteger j = 1; j <= 42; ++j) {
      ASSERT_TRUE(SameBits(rows.at(j)[x], literal::PartitionsAtMost(x, j))) << x << " " << j;
    }
  }
}

// Additions the table makes for PartitionsAtMost(x, j).
double TableCost(InputInteger x, InputInteger j) {
  const double parts = std::min(x, j);
  return parts * x - parts * parts / 2;
}

// Rows of the plain table up to m at a fixed-seed choice of levels: the
// smallest ones, those around the vector width and random ones up to m.
struct PlainTable {
  InputInteger m;
  std::vector<InputInteger> levels;
  std::map<InputInteger, std::vector<ExtendedReal>> rows;
};

PlainTable MakePlainTable(InputInteger m, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<InputInteger> levels{1, 2, 3, 4, 5, 6, 7, 8, 9, 63, 64, 65, m};
  std::uniform_int_distribution<InputInteger> level(10, m);
  for (int i = 0; i < 4; ++i) levels.push_back(level(random));
  auto rows = PlainTableRows(m, levels);
  return {m, levels, std::move(rows)};
}

// Up to just below the limit; at the small size (the emulated builds, where
// its additions take over a minute) up to a quarter of the limit, where the
// counts are long past 2^64 too: the whole table runs natively on the same
// portable arithmetic in the software extended build.
const PlainTable& PlainTableBelowTheLimit() {
  static const PlainTable table =
      MakePlainTable(kTestScale >= 100 ? kLimit - 1 : kLimit / 4, 29000);
  return table;
}

// Compares both routines with the plain table on a fixed-seed sample of its
// entries, within a budget of table additions. The values beyond 2^64 are
// rounded at every addition, so this checks the order of the additions bit
// for bit.
void CompareRoutinesWithPlainTable(const PlainTable& table, double budget, unsigned seed) {
  const InputInteger m = table.m;
  // The largest count first, then random entries of random levels.
  ASSERT_TRUE(SameBits(PartitionsAtMost(m, kMaxInput), table.rows.at(m)[m]));
  budget -= TableCost(m, m);
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> which(0, table.levels.size() - 1);
  std::uniform_int_distribution<InputInteger> entry(1, m);
  for (int tries = 0; tries < 2000 && budget > 0; ++tries) {
    const InputInteger j = table.levels[which(random)];
    const InputInteger x = tries % 3 == 0 ? entry(random) : entry(random) % 2000 + 1;
    const double cost = TableCost(x, j);
    if (cost > budget) continue;
    budget -= 2 * cost;
    const ExtendedReal expected = table.rows.at(j)[x];
    ASSERT_TRUE(SameBits(PartitionsAtMost(x, j), expected)) << x << " " << j;
    if (j >= 2) {
      ASSERT_TRUE(SameBits(PartitionsExactly(x + j, j), expected)) << x + j << " " << j;
    }
  }
}

// Compares whole rows of the integer table with the plain one, level by
// level while the budget of additions lasts.
void CompareRowsWithPlainTable(const PlainTable& table, partition_table::Lanes lanes,
                               double budget) {
  for (InputInteger j : table.levels) {
    const double cost = TableCost(table.m, j);
    if (cost > budget) continue;
    budget -= cost;
    const std::vector<ExtendedReal> row = partition_table::AtMostRow(table.m, j, lanes);
    const std::vector<ExtendedReal>& expected = table.rows.at(j);
    for (InputInteger x = 1; x <= table.m; ++x) {
      ASSERT_TRUE(SameBits(row[x], expected[x]))
          << x << " " << j << ": " << row[x] << " != " << expected[x];
    }
  }
}

// The forms of the table's inner loop this processor and build can run.
std::vector<partition_table::Lanes> RunnableLanes() {
  std::vector<partition_table::Lanes> lanes{partition_table::Lanes::kScalar,
                                            partition_table::Lanes::kPortable};
  if (partition_table::Avx2Available()) lanes.push_back(partition_table::Lanes::kAvx2);
  return lanes;
}

const char* LanesName(partition_table::Lanes lanes) {
  switch (lanes) {
    case partition_table::Lanes::kScalar:
      return "scalar";
    case partition_table::Lanes::kAvx2:
      return "AVX2";
    case partition_table::Lanes::kPortable:
      return "portable";
  }
  return "?";
}

TEST(PartitionPropertyTest, MatchesThePlainTableUpToTheLimit) {
  // A budget of additions at the build's test scale.
  CompareRoutinesWithPlainTable(PlainTableBelowTheLimit(), 1.5e9 * kTestScale / 100, 29000);
}

TEST(PartitionTableTest, RowsMatchThePlainTable) {
  const PlainTable& table = PlainTableBelowTheLimit();
  CompareRowsWithPlainTable(table, partition_table::Lanes::kScalar, 3e8);
  CompareRowsWithPlainTable(table, partition_table::Lanes::kPortable, 1e10);
  if (!partition_table::Avx2Available()) GTEST_SKIP() << "no AVX2 on this processor";
  CompareRowsWithPlainTable(table, partition_table::Lanes::kAvx2, 1e10);
}

// Every entry of a whole table, on every form of the loop: the levels from
// 64 on pass blocks of unchanged entries on two exponents, the portable loop
// splits its cases between a short path and the general addition.
TEST(PartitionTableTest, FullRowIsTheSameOnEveryLanes) {
  constexpr InputInteger kM = 3000;
  const std::vector<ExtendedReal> expected = PlainTableRows(kM, {kM}).at(kM);
  for (auto lanes : RunnableLanes()) {
    const std::vector<ExtendedReal> row = partition_table::AtMostRow(kM, kM, lanes);
    for (InputInteger x = 1; x <= kM; ++x) {
      ASSERT_TRUE(SameBits(row[x], expected[x]))
          << x << " (" << LanesName(lanes) << "): " << row[x] << " != " << expected[x];
    }
  }
}

TEST(PartitionTableTest, ShortRowsMatchThePlainTable) {
  for (InputInteger m : {1, 2, 3, 4, 5, 7, 8, 9, 12, 100}) {
    const auto rows = PlainTableRows(m, {1, 2, 3, 4, 5, 6, m, m + 1, m + 7});
    for (auto lanes : RunnableLanes()) {
      for (const auto& [j, expected] : rows) {
        const std::vector<ExtendedReal> row = partition_table::AtMostRow(m, j, lanes);
        ASSERT_EQ(row.size(), expected.size());
        for (InputInteger x = 1; x <= m; ++x) {
          ASSERT_TRUE(SameBits(row[x], expected[x]))
              << m << " " << j << " " << x << " (" << LanesName(lanes) << ")";
        }
      }
    }
  }
}

// Operands of the integer addition: exact small integers, values with the
// leading bit set at nearby and distant exponents, and the significands at
// which rounding turns (all ones, a single top bit, a lone half).
partition_table::WideInteger RandomOperand(std::mt19937_64& random) {
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  const std::uint64_t pattern = random() % 8;
  std::uint64_t significand = random();
  if (pattern == 1) significand = ~std::uint64_t{0} - random() % 4;
  if (pattern == 2) significand = kTop | random() % 4;
  if (pattern == 3) significand >>= random() % 64;
  std::uint64_t exponent = random() % 4 == 0 ? random() % 1024 : random() % 70;
  if (pattern == 3) exponent = 0;
  if (exponent > 0) significand |= kTop;
  return {significand, exponent};
}

std::string Show(partition_table::WideInteger value) {
  std::ostringstream text;
  text << std::hex << value.significand << " * 2^" << std::dec << value.exponent;
  return text.str();
}

TEST(PartitionTableTest, AdditionRoundsLikeTheExtendedFormat) {
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  std::mt19937_64 random(64);
  std::vector<partition_table::WideInteger> as;
  std::vector<partition_table::WideInteger> bs;
  std::vector<partition_table::WideInteger> sums;
  for (int i = 0; i < 2000000; ++i) {
    const partition_table::WideInteger a = RandomOperand(random);
    partition_table::WideInteger b = RandomOperand(random);
    // Often the same exponent, or one 63 to 65 places below: carries, ties
    // and the last bits that can still round.
    if (i % 5 == 0) b.exponent = a.exponent;
    if (i % 7 == 0 && a.exponent >= 65) b.exponent = a.exponent - 63 - random() % 3;
    if (b.exponent > 0) b.significand |= kTop;
    as.push_back(a);
    bs.push_back(b);
    sums.push_back(
        partition_table::ToWide(partition_table::ToExtended(a) + partition_table::ToExtended(b)));
  }
  for (auto lanes : RunnableLanes()) {
    const std::vector<partition_table::WideInteger> wide = partition_table::AddEach(as, bs, lanes);
    for (std::size_t i = 0; i < as.size(); ++i) {
      ASSERT_TRUE(wide[i].significand == sums[i].significand &&
                  wide[i].exponent == sums[i].exponent)
          << Show(as[i]) << " + " << Show(bs[i]) << " gave " << Show(wide[i]) << ", not "
          << Show(sums[i]) << " (" << LanesName(lanes) << ")";
    }
  }
}

// The portable loop passes a run of entries whose source is too small to
// change the target; a run of such sums of every length up to a few groups
// ends in one that changes (an exponent gap of 64 that still rounds up, or
// 63, or a larger source), and a few unchanged ones come after it.
TEST(PartitionTableTest, PortableLoopPassesOnlyUnchangedEntries) {
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  using partition_table::WideInteger;
  const std::vector<std::pair<WideInteger, WideInteger>> unchanged{
      {{kTop | 1, 65}, {~std::uint64_t{0}, 0}},  // a source below 2^64, 65 places down
      {{kTop, 200}, {~std::uint64_t{0}, 135}},   // just below half the last place
      {{kTop | 3, 70}, {kTop, 1}},
  };
  const std::vector<std::pair<WideInteger, WideInteger>> changing{
      {{kTop | 1, 64}, {kTop, 0}},             // exactly half a last place, odd: up
      {{kTop, 64}, {kTop | 1, 0}},             // just above half a last place: up
      {{kTop, 164}, {kTop | 1, 100}},          // the same, higher up
      {{~std::uint64_t{0}, 99}, {kTop, 35}},   // half, odd and all ones: a new exponent
      {{kTop, 100}, {~std::uint64_t{0}, 37}},  // 63 places down
      {{kTop, 10}, {kTop, 80}},                // the source is the larger
  };
  std::mt19937_64 random(65);
  for (std::size_t run = 0; run <= 100; ++run) {
    for (const auto& [target, source] : changing) {
      std::vector<WideInteger> as;
      std::vector<WideInteger> bs;
      for (std::size_t i = 0; i < run + 5; ++i) {
        auto pair = i == run ? std::pair{target, source} : unchanged[random() % unchanged.size()];
        as.push_back(pair.first);
        bs.push_back(pair.second);
      }
      const auto expected = partition_table::AddEach(as, bs, partition_table::Lanes::kScalar);
      const auto portable = partition_table::AddEach(as, bs, partition_table::Lanes::kPortable);
      for (std::size_t i = 0; i < as.size(); ++i) {
        const WideInteger sum = partition_table::ToWide(partition_table::ToExtended(as[i]) +
                                                        partition_table::ToExtended(bs[i]));
        ASSERT_TRUE(expected[i].significand == sum.significand &&
                    expected[i].exponent == sum.exponent)
            << "run " << run << ", entry " << i << ": " << Show(expected[i]) << " != " << Show(sum);
        ASSERT_TRUE(portable[i].significand == sum.significand &&
                    portable[i].exponent == sum.exponent)
            << "run " << run << ", entry " << i << ": " << Show(as[i]) << " + " << Show(bs[i])
            << " gave " << Show(portable[i]) << ", not " << Show(sum);
        ASSERT_EQ(i == run, sum.significand != as[i].significand || sum.exponent != as[i].exponent)
            << "run " << run << ", entry " << i;
      }
    }
  }
}

TEST(PartitionTableTest, WideIntegersConvertBothWays) {
  for (ExtendedReal value : std::initializer_list<ExtendedReal>{
           0.0L, 1.0L, 0x1p63L, 0x1p64L - 1, 0x1p64L, 0x1p64L + 2, 0x1p100L * 3,
           std::numeric_limits<ExtendedReal>::max()}) {
    ASSERT_TRUE(SameBits(partition_table::ToExtended(partition_table::ToWide(value)), value))
        << value;
  }
  EXPECT_EQ(partition_table::ToWide(0x1p64L + 2).significand, (std::uint64_t{1} << 63) + 1);
  EXPECT_EQ(partition_table::ToWide(0x1p64L + 2).exponent, 1u);
}

TEST(SlowPartitionSweep, MatchesThePlainTableOnMoreSamples) {
  if (!kLargeTests) GTEST_SKIP() << "slow sweep, configure with -DCOMBCALC_TEST_SIZE=large";
  const PlainTable& table = PlainTableBelowTheLimit();
  CompareRowsWithPlainTable(table, partition_table::Lanes::kScalar, 1e11);
  for (unsigned seed = 1; seed <= 3; ++seed) CompareRoutinesWithPlainTable(table, 1e10, seed);
  for (unsigned seed = 4; seed <= 12; ++seed) {
    const PlainTable smaller = MakePlainTable(static_cast<InputInteger>(2000 * seed + seed), seed);
    CompareRowsWithPlainTable(smaller, partition_table::Lanes::kScalar, 1e11);
    CompareRowsWithPlainTable(smaller, partition_table::Lanes::kPortable, 1e11);
    if (partition_table::Avx2Available()) {
      CompareRowsWithPlainTable(smaller, partition_table::Lanes::kAvx2, 1e11);
    }
    CompareRoutinesWithPlainTable(smaller, 2e9, seed);
  }
}

TEST(SlowPartitionSweep, MatchesTheRecursionOnLargerSmallArguments) {
  if (!kLargeTests) GTEST_SKIP() << "slow sweep, configure with -DCOMBCALC_TEST_SIZE=large";
  for (InputInteger n = 41; n <= 62; ++n) {
    for (InputInteger k = -1; k <= n + 2; ++k) {
      ExpectLiteral(PartitionsAtMost, literal::PartitionsAtMost, n, k);
      ExpectLiteral(PartitionsExactly, literal::PartitionsExactly, n + k, k);
    }
  }
}

}  // namespace
}  // namespace combcalc
