// Every counting routine against its recomputation on the MPFR model of the
// x87 unit, bit for bit, faults included, over a fixed-seed sample aimed at
// the regions where rounding and the integer steps decide the result:
// factorials beyond 25, binomial coefficients of 27 and more, alternating
// sums that no longer cancel, the overflow at 1755, underflow to denormals
// and zero, and integer steps at the edges of their types (argument sums
// beyond 32 bits, powers and factorials beyond 64).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/arithmetic_mode.h"
#include "engine/errors.h"
#include "engine/routine_table.h"
#include "tests/oracle/routine_oracle.h"
#include "tests/oracle/sample.h"
#include "tests/oracle/text_oracle.h"
#include "text/block_road.h"

namespace combcalc::oracle {
namespace {

constexpr std::int32_t kMin = INT32_MIN;
constexpr std::int32_t kMax = INT32_MAX;

struct Arguments {
  std::int32_t n;
  std::int32_t k;
};
using Generator = std::function<Arguments(Sample&)>;

struct Region {
  const char* name;
  long pairs;  // in plain ctest; Scaled() gives other builds theirs
  Generator generate;
};

struct RoutineSweep {
  const char* routine;
  std::vector<Region> regions;
};

// Test names and failure messages show the routine, not the bytes.
void PrintTo(const RoutineSweep& sweep, std::ostream* out) {
  *out << sweep.routine;
}

std::int32_t Edge(Sample& s) {
  return s.OneOf<std::int32_t>({kMin, kMin + 1, -66, -2, -1, 0,  1,    2,    20,       21,
                                25,   26,       27,  28, 65, 66, 1754, 1755, kMax - 1, kMax});
}

Arguments Small(Sample& s) {
  return {static_cast<std::int32_t>(s.Between(-6, 45)),
          static_cast<std::int32_t>(s.Between(-6, 45))};
}
Arguments FactorialRegion(Sample& s) {
  const auto n = static_cast<std::int32_t>(s.Between(20, 160));
  return {n, static_cast<std::int32_t>(s.Between(-12, n + 12))};
}
Arguments Wide(Sample& s) {
  const auto n = static_cast<std::int32_t>(s.Between(0, 1754));
  return {n, static_cast<std::int32_t>(s.Between(-40, n + 40))};
}
Arguments NearOverflow(Sample& s) {
  const auto n = static_cast<std::int32_t>(s.Between(1748, 1762));
  const auto k = s.Chance(50) ? static_cast<std::int32_t>(s.Between(-5, 20))
                              : static_cast<std::int32_t>(n - s.Between(-5, 20));
  return {n, k};
}
// Long division runs: results fall through the denormals to zero.
Arguments Underflow(Sample& s) {
  const auto n = static_cast<std::int32_t>(s.Between(-3, 60));
  const auto k = s.Chance(50) ? static_cast<std::int32_t>(s.Between(1500, 3400))
                              : static_cast<std::int32_t>(-s.Between(1500, 3400));
  return {n, k};
}
Arguments Edges(Sample& s) {
  return {Edge(s), Edge(s)};
}
Arguments AnyWords(Sample& s) {
  return {s.Int32(), s.Int32()};
}

// Sums n + k - 1 near the overflow and across the 32-bit edge.
Arguments SumRegion(Sample& s) {
  if (s.Chance(50)) {
    const auto n = static_cast<std::int32_t>(s.Between(0, 1760));
    return {n, static_cast<std::int32_t>(s.Between(1740, 1762) - n)};
  }
  return {static_cast<std::int32_t>(kMax - s.Between(0, 40)),
          static_cast<std::int32_t>(s.Between(-40, 40))};
}

std::vector<RoutineSweep> Sweeps() {
  const std::vector<Region> binomialLike = {
      {"small", 40000, Small},        {"factorials 20..160", 20000, FactorialRegion},
      {"0..1754", 1500, Wide},        {"near 1755", 1500, NearOverflow},
      {"underflow", 1500, Underflow}, {"edges", 3000, Edges},
      {"any 32-bit", 3000, AnyWords}, {"sums at the 32-bit edge", 1500, SumRegion},
  };
  const std::vector<Region> powers = {
      {"small", 20000, Small}, {"edges", 5000, Edges}, {"any 32-bit", 20000, AnyWords}};
  auto derangementArgs = [](Sample& s) {
    return Arguments{static_cast<std::int32_t>(s.Between(-10, 80)), 0};
  };
  auto rencontresArgs = [](Sample& s) {
    const auto n = static_cast<std::int32_t>(s.Between(-10, 130));
    return Arguments{n, static_cast<std::int32_t>(s.Between(-70, n + 10))};
  };
  auto surjectionArgs = [](Sample& s) {
    return Arguments{static_cast<std::int32_t>(s.Between(-3, 90)),
                     static_cast<std::int32_t>(s.Between(-3, 45))};
  };
  // k of 27 and more: the binomial coefficients are rounded and the
  // alternating terms stop cancelling.
  auto nonCancelling = [](Sample& s) {
    return Arguments{static_cast<std::int32_t>(s.Between(-2, 40)),
                     static_cast<std::int32_t>(s.Between(27, 140))};
  };
  auto surjectionOverflow = [](Sample& s) {
    return Arguments{static_cast<std::int32_t>(s.Between(-5, 50)),
                     static_cast<std::int32_t>(s.Between(1755, 1800))};
  };
  // Any n: mostly the powers leave 64 bits; where they do not, the terms
  // are as large as 2^63 times the binomial coefficients.
  auto anyN = [](Sample& s) {
    return Arguments{s.Int32(), static_cast<std::int32_t>(s.Between(-3, 60))};
  };
  // Long binomial rows; the model's cost grows as k^2 per pair.
  auto largeK = [](Sample& s) {
    return Arguments{static_cast<std::int32_t>(s.Between(-2, 70)),
                     static_cast<std::int32_t>(s.Between(140, kLargeTests ? 1754 : 600))};
  };
  auto distinctIntoIdentical = [](Sample& s) {
    return Arguments{static_cast<std::int32_t>(s.Between(-3, 70)),
                     static_cast<std::int32_t>(s.Between(-3, 40))};
  };
  auto partitions = [](Sample& s) {
    return Arguments{static_cast<std::int32_t>(s.Between(-10, 140)),
                     static_cast<std::int32_t>(s.Between(-5, 160))};
  };
  // p(n) passes 2^64 near n = 416: the running sums are rounded there.
  auto largePartitions = [](Sample& s) {
    const auto n =
        static_cast<std::int32_t>(kLargeTests ? s.Between(380, 800) : s.Between(400, 500));
    return Arguments{n, static_cast<std::int32_t>(s.Between(2, n + 5))};
  };
  const std::vector<Region> partitionRegions = {
      {"n -10..140", 8000, partitions},
      {"large n", 600, largePartitions},
      {"edges", 2000, [](Sample& s) {
         // n from the edges only where the count is quick in the model.
         return Arguments{s.OneOf<std::int32_t>({kMin, -1, 0, 1, 2, 27, 66, 100}), Edge(s)};
       }}};
  return {
      {"IntPower", powers},
      {"DistinctIntoDistinct", powers},
      {"Arrangements", binomialLike},
      {"Combinations", binomialLike},
      {"CombinationsRep", binomialLike},
      {"IdenticalIntoDistinct", binomialLike},
      {"IdenticalOntoDistinct", binomialLike},
      {"Derangements",
       {{"-10..80", 8000, derangementArgs}, {"edges", 500, Edges}, {"any 32-bit", 500, AnyWords}}},
      {"Rencontres",
       {{"n -10..130", 20000, rencontresArgs},
        {"near 1755", 1000, NearOverflow},
        {"edges", 2000, Edges},
        {"n - k beyond 32 bits", 2000,
         [](Sample& s) {
           return Arguments{static_cast<std::int32_t>(s.Between(-5, 60)),
                            static_cast<std::int32_t>(kMin + s.Between(0, 70))};
         }}}},
      {"Surjections",
       {{"small", 8000, surjectionArgs},
        {"k 27..140", 1500, nonCancelling},
        {"k 1755..1800", 200, surjectionOverflow},
        {"k 140..600", 12, largeK},
        {"any n", 500, anyN},
        {"k <= 0", 500,
         [](Sample& s) {
           return Arguments{s.Int32(), static_cast<std::int32_t>(s.Between(kMin + 1, 0))};
         }}}},
      {"Stirling2",
       {{"small", 8000, surjectionArgs},
        {"k 27..140", 1500, nonCancelling},
        {"k 1755..1800", 200, surjectionOverflow},
        {"k 140..600", 12, largeK},
        {"any n", 500, anyN}}},
      {"DistinctIntoIdentical",
       {{"small", 6000, distinctIntoIdentical},
        {"k 27..60", 300,
         [](Sample& s) {
           return Arguments{static_cast<std::int32_t>(s.Between(-2, 30)),
                            static_cast<std::int32_t>(s.Between(27, 60))};
         }},
        {"any n", 300, anyN},
        {"k 60..200", 60,
         [](Sample& s) {
           return Arguments{static_cast<std::int32_t>(s.Between(-2, 70)),
                            static_cast<std::int32_t>(s.Between(60, 200))};
         }}}},
      {"PartitionsAtMost", partitionRegions},
      {"PartitionsExactly", partitionRegions},
  };
}

// Empty when the engine agrees with the model for (n, k).
std::string Compare(const CountingRoutine& routine, const Outcome& expected, std::int32_t n,
                    std::int32_t k) {
  EnterArithmeticMode();
  const Outcome engine =
      routine.exact != nullptr ? OutcomeOf([&] { return routine.exact(n, k); }) : OutcomeOf([&] {
        return routine.real != nullptr ? routine.real(n, k) : routine.realOfN(n);
      });
  const std::string where =
      std::string(routine.name) + "(" + std::to_string(n) + ", " + std::to_string(k) + "): ";
  if (engine.fault != expected.fault) {
    return where + "engine " + FaultName(engine.fault) + ", model " + FaultName(expected.fault);
  }
  if (engine == expected) return "";
  if (expected.exact) {
    return where + "engine " + std::to_string(engine.exact.value_or(0)) + ", model " +
           std::to_string(*expected.exact);
  }
  return where + "engine " + DescribeBits(BitsOf(engine)) + ", model " +
         DescribeBits(BitsOf(expected));
}

class EngineOracleTest : public ::testing::TestWithParam<RoutineSweep> {
 protected:
  static void SetUpTestSuite() { ResetFloatingPointUnit(); }
  static void TearDownTestSuite() { ClearCaches(); }
};

TEST_P(EngineOracleTest, AgreesBitForBitWithTheModel) {
  const RoutineSweep& sweep = GetParam();
  const CountingRoutine* routine = FindCountingRoutine(sweep.routine);
  ASSERT_NE(routine, nullptr) << sweep.routine;
  // FNV-1a of the name: each routine its own fixed sample.
  std::uint64_t seed = 0xcbf29ce484222325ULL;
  for (const char c : std::string_view(sweep.routine))
    seed = (seed ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  Sample sample(seed);
  long compared = 0;
  long faults = 0;
  long skipped = 0;
  std::vector<std::string> differences;
  const auto start = std::chrono::steady_clock::now();
  for (const Region& region : sweep.regions) {
    for (long i = 0; i < Scaled(region.pairs); ++i) {
      const Arguments a = region.generate(sample);
      const std::int32_t k = routine->TakesK() ? a.k : 0;
      const auto expected = Recompute(sweep.routine, a.n, k);
      if (!expected) {
        ++skipped;
        continue;
      }
      ++compared;
      if (expected->fault != Fault::kNone) ++faults;
      std::string difference = Compare(*routine, *expected, a.n, k);
      if (!difference.empty() && differences.size() < 12) {
        differences.push_back(std::string(region.name) + ": " + difference);
      } else if (!difference.empty()) {
        differences.back() = "... and more";
      }
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "[ oracle ] " << sweep.routine << ": " << compared << " argument pairs compared ("
            << faults << " faults), " << skipped << " skipped, " << seconds << " s\n";
  RecordProperty("pairs_compared", static_cast<int>(compared));
  EXPECT_TRUE(differences.empty()) << [&] {
    std::string all;
    for (const std::string& d : differences) all += d + "\n";
    return all;
  }();
}

INSTANTIATE_TEST_SUITE_P(AllRoutines, EngineOracleTest, ::testing::ValuesIn(Sweeps()),
                         [](const ::testing::TestParamInfo<RoutineSweep>& info) {
                           return std::string(info.param.routine);
                         });

#if COMBCALC_X87_EXTENDED
// Whatever mode the unit is left in (another precision, another rounding
// direction, pending flags), the road of a click computes in the
// calculator's own mode: its text is the model's.
TEST(CleanUnitTest, TheRoadOfAClickIgnoresTheModeItFinds) {
  Sample s(77);
  long compared = 0;
  for (int i = 0; i < 3000; ++i) {
    const auto routines = AllCountingRoutines();
    const CountingRoutine& routine = routines[static_cast<std::size_t>(
        s.Between(0, static_cast<std::int64_t>(routines.size()) - 1))];
    const Arguments a = FactorialRegion(s);
    const std::int32_t k = routine.TakesK() ? a.k : 0;
    if (!PartitionModelCovers(routine.name, a.n, k)) continue;
    const auto expected = Recompute(routine.name, a.n, k);
    ASSERT_TRUE(expected);
    // Precision control 24 or 53 bits, rounding down, up or to zero, all
    // faults masked, and a flag or two pending.
    const auto word = static_cast<std::uint16_t>(0x003F | s.OneOf<int>({0x0000, 0x0200}) |
                                                 s.OneOf<int>({0x0400, 0x0800, 0x0C00}));
    asm volatile("fldcw %0" : : "m"(word));
    volatile long double tiny = 0x1p-16000L;
    tiny = tiny * tiny;  // underflow and precision flags now pending
    std::string text;
    std::string fault;
    try {
      text = ResultText(routine, a.n, k);
    } catch (const Exception& error) {
      fault = error.Message();
    }
    ResetFloatingPointUnit();
    ++compared;
    const std::string where = std::string(routine.name) + "(" + std::to_string(a.n) + ", " +
                              std::to_string(k) + ") after control word " + std::to_string(word);
    if (expected->fault != Fault::kNone) {
      EXPECT_NE(fault, "") << where;
    } else if (expected->exact) {
      EXPECT_EQ(text, std::to_string(*expected->exact)) << where;
    } else {
      EXPECT_EQ(CheckRealText(ValueOf(*expected), text, "."), "") << where;
    }
  }
  EXPECT_GT(compared, 2000);
}

#endif

// The model itself, on values whose rounding is known independently: a
// sweep that agrees with a wrong model would prove nothing.
TEST(X87ModelTest, ReproducesKnownRoundings) {
  const auto c27 = Recompute("Combinations", 27, 0);
  ASSERT_TRUE(c27);
  EXPECT_EQ(ValueOf(*c27), 1.0L + 0x1p-62L);
  const auto c28 = Recompute("Combinations", 28, 14);
  EXPECT_EQ(ValueOf(*c28), 40116600.0L);
  EXPECT_EQ(Recompute("Combinations", 1755, 1)->fault, Fault::kOverflow);
  EXPECT_EQ(Recompute("Combinations", 1754, 1754)->fault, Fault::kNone);
  EXPECT_EQ(Recompute("Derangements", 21, 0)->fault, Fault::kIntOverflow);
  EXPECT_EQ(ValueOf(*Recompute("Derangements", 20, 0)), 895014631192902121.0L);
  EXPECT_EQ(Recompute("Rencontres", 0, -66)->fault, Fault::kIntOverflow);
  EXPECT_EQ(Recompute("Rencontres", 1755, 2000)->fault, Fault::kOverflow);
  EXPECT_EQ(Recompute("Rencontres", 2000, kMin)->fault, Fault::kOverflow);
  EXPECT_EQ(Recompute("Combinations", 5, kMin)->fault, Fault::kIntOverflow);
  EXPECT_EQ(ValueOf(*Recompute("Surjections", 18, 10)), 134672620008326400.0L);
  EXPECT_EQ(Recompute("Surjections", 19, 10)->fault, Fault::kIntOverflow);
  EXPECT_EQ(Recompute("Surjections", 5, kMin)->fault, Fault::kIntOverflow);
  EXPECT_EQ(Recompute("DistinctIntoIdentical", 8, 500)->fault, Fault::kIntOverflow);
  EXPECT_EQ(Recompute("PartitionsExactly", kMax, -5)->fault, Fault::kIntOverflow);
  EXPECT_NEAR(static_cast<double>(ValueOf(*Recompute("Surjections", 1, 27))), -2.67e-11, 0.01e-11);
  EXPECT_EQ(ValueOf(*Recompute("Surjections", 0, 2)), -1.0L);
  EXPECT_EQ(Recompute("IntPower", 10, 19)->fault, Fault::kIntOverflow);
  EXPECT_EQ(Recompute("IntPower", 2, 62)->exact, std::int64_t{1} << 62);
  EXPECT_EQ(Recompute("IntPower", -2, 63)->exact, INT64_MIN);
  EXPECT_EQ(Recompute("IntPower", -1, kMax)->exact, -1);
  EXPECT_EQ(Recompute("DistinctIntoDistinct", 64, 2)->fault, Fault::kIntOverflow);
  EXPECT_EQ(ValueOf(*Recompute("PartitionsAtMost", 100, 100)), 190569292.0L);
  EXPECT_EQ(ValueOf(*Recompute("PartitionsExactly", 100, 10)), 2977866.0L);
  EXPECT_EQ(ValueOf(*Recompute("PartitionsAtMost", -3, 2)), 1.0L);
  EXPECT_EQ(ValueOf(*Recompute("DistinctIntoIdentical", 0, 2)), 0.5L);
  // Combinations(2, 3000): 2 divided by 2..3000 ends at zero; on the way it
  // passes the denormals, where each quotient keeps fewer bits.
  EXPECT_EQ(ValueOf(*Recompute("Combinations", 2, 3000)), 0.0L);
  const ExtendedBits tiny = BitsOf(*Recompute("Combinations", 2, 1756));
  EXPECT_EQ(tiny.StoredExponent(), 0);
  EXPECT_NE(tiny.significand, 0U);
}

TEST(X87ModelTest, RoundsIntoDenormalsOnceAndOverflowsAtTheTop) {
  const Real smallestNormal = Real::FromLongDouble(0x1p-16382L);
  // Halving the smallest normal is exact; a third of it is rounded to the
  // 63 bits a denormal of that size has.
  EXPECT_EQ(Div(smallestNormal, Real(2)).ToLongDouble(), 0x1p-16383L);
  EXPECT_EQ(Div(smallestNormal, Real(3)).ToLongDouble(), 0x1p-16382L / 3.0L);
  const Real smallestDenormal = Real::FromLongDouble(0x1p-16445L);
  EXPECT_TRUE(Div(smallestDenormal, Real(2)).IsZero());  // a tie, to even: zero
  EXPECT_EQ(Mul(Real::FromLongDouble(0x1p-16445L), Real(3)).ToLongDouble(), 0x1p-16445L * 3.0L);
  const Real largest = Real::FromLongDouble(std::numeric_limits<ExtendedReal>::max());
  try {
    (void)Mul(largest, Real(2));
    ADD_FAILURE() << "no overflow";
  } catch (const ModelFault& fault) {
    EXPECT_EQ(fault.fault, Fault::kOverflow);
  }
  try {
    (void)Div(Real(0), Real(0));
    ADD_FAILURE() << "no invalid operation";
  } catch (const ModelFault& fault) {
    EXPECT_EQ(fault.fault, Fault::kInvalidOp);
  }
}

}  // namespace
}  // namespace combcalc::oracle
