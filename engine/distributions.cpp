#include "engine/distributions.h"

#include <array>

#include "engine/arithmetic_mode.h"
#include "engine/checked_integers.h"
#include "engine/core_routines.h"
#include "engine/factorial_runs.h"
#include "engine/row_division.h"
#include "engine/testing/every_term.h"

namespace combcalc {

namespace {

// Surjections(n, k) starts with Combinations(k, 0), whose multiplying run
// overflows at 1755; so do Stirling2 and, at its term i = 1755,
// DistinctIntoIdentical. Below that no real step of these routines can
// fault; only the powers can leave 64 bits.
constexpr InputInteger kMostBoxes = kLargestFiniteFactorial;

using BinomialRow = std::array<ExtendedReal, kMostBoxes>;
using PowerRow = std::array<ExactInteger, kMostBoxes + 1>;

// row[i] = Combinations(k, i) for i = 0 .. k-1 (1 <= k <= kMostBoxes), each
// by the very steps of Combinations: kFactorial is the multiplying run 2..k
// from 1, then the run 2..(k-i), then the run 2..i. The runs 2..(k-i) are
// prefixes of one chain of divisions from k!, done once. The runs 2..i
// start from different values; they are done a block of neighbours at a
// time, each value still seeing exactly its own divisions in its own order.
void FillBinomialRow(ExtendedReal kFactorial, InputInteger k, BinomialRow& row) {
  ExtendedReal chain = kFactorial;  // kFactorial divided by the run 2..m
  for (InputInteger m = 1; m <= k; ++m) {
    if (m >= 2) chain = chain / static_cast<ExtendedReal>(m);
    row[static_cast<std::size_t>(k - m)] = chain;
  }
  // Every row value is at least 1 all along its run (the run ends at a
  // binomial coefficient).
  DivideRowByOwnRuns(row.data(), static_cast<std::size_t>(k));
}

// powers[b] = IntPower(b, n) for b = 1 .. k. Raises EIntOverflow when any
// of them leaves 64 bits; the powers grow with b, so that is just when
// k^n does.
void FillPowerRow(InputInteger n, InputInteger k, PowerRow& powers) {
  for (InputInteger b = 1; b <= k; ++b) powers[static_cast<std::size_t>(b)] = IntPower(b, n);
}

// The alternating sum of Surjections(n, k) from its binomial row.
ExtendedReal SurjectionSum(InputInteger k, const BinomialRow& row, const PowerRow& powers) {
  ExtendedReal s = 0.0L;
  for (InputInteger i = 0; i < k; ++i) {
    const auto index = static_cast<std::size_t>(i);
    const ExtendedReal t =
        row[index] * static_cast<ExtendedReal>(powers[static_cast<std::size_t>(k - i)]);
    s = (i % 2 == 0) ? s + t : s - t;
  }
  return s;
}

// Half the distance from s to its nearer neighbour in the extended format:
// adding anything smaller in magnitude gives s back.
ExtendedReal HalfGap(ExtendedReal s) {
  const ExtendedReal magnitude = Abs(s);
  return (magnitude - NextTowardZero(magnitude)) / 2;
}

enum class StopRule { kWhenNoTermCanChangeTheSum, kAfterEveryTerm };

ExtendedReal SumOfStirlingNumbers(InputInteger n, InputInteger k, StopRule stop) {
  if (k <= 0) return 0.0L;
  // Term i faults first in Combinations(i, 0) for i = 1755, or in its power
  // i^n when that leaves 64 bits; those powers grow with i. So the sum
  // raises at its first faulting term, whatever the terms before it are,
  // and without a fault within k terms it runs as it always did.
  if (k > kMostBoxes) {
    IntPower(kMostBoxes, n);
    RaiseOverflow();
  }
  BinomialRow row;
  PowerRow powers;
  FillPowerRow(n, k, powers);

  // Every term is at most 2^(i+64) / i! in magnitude: Combinations(i, j)
  // sum to 2^i, each power is at most 2^63, and all the roundings together
  // stay far below a factor of 2 (a further factor 2 is kept as margin).
  // The bound falls for i >= 1, so once it is below half the gap around s,
  // no later term can change the sum.
  ExtendedReal termBound = 0x1p66L;  // 2^(i+65) / i! for i = 1
  ExtendedReal s = 0.0L;
  ExtendedReal iFactorial = 1.0L;  // the multiplying run 2..i, shared by every term
  for (InputInteger i = 1; i <= k; ++i) {
    if (i >= 2) {
      iFactorial = iFactorial * static_cast<ExtendedReal>(i);
      termBound = termBound * 2 / static_cast<ExtendedReal>(i);
    }
    if (stop == StopRule::kWhenNoTermCanChangeTheSum && s != 0 && termBound < HalfGap(s)) {
      return s;
    }
    FillBinomialRow(iFactorial, i, row);
    s = s + DivideByRun(SurjectionSum(i, row, powers), i);
  }
  return s;
}

}  // namespace

ExactInteger DistinctIntoDistinct(InputInteger n, InputInteger k) {
  return IntPower(k, n);
}

ExtendedReal Surjections(InputInteger n, InputInteger k) {
  // The bound k - 1 is formed before any term.
  if (CheckedSub(k, 1) < 0) return 0.0L;
  if (k > kMostBoxes) RaiseOverflow();
  BinomialRow row;
  PowerRow powers;
  // The term i = 0 forms Combinations(k, 0), which cannot fault here, and
  // then k^n, the largest power: filling the powers first raises the same
  // error without the cost of the binomial row.
  FillPowerRow(n, k, powers);
  FillBinomialRow(MultiplyByRun(1.0L, k), k, row);
  return SurjectionSum(k, row, powers);
}

ExtendedReal Stirling2(InputInteger n, InputInteger k) {
  return DivideByRun(Surjections(n, k), k);
}

ExtendedReal DistinctIntoIdentical(InputInteger n, InputInteger k) {
  return SumOfStirlingNumbers(n, k, StopRule::kWhenNoTermCanChangeTheSum);
}

ExtendedReal DistinctIntoIdenticalEveryTerm(InputInteger n, InputInteger k) {
  return SumOfStirlingNumbers(n, k, StopRule::kAfterEveryTerm);
}

ExtendedReal IdenticalIntoDistinct(InputInteger n, InputInteger k) {
  return Combinations(CheckedSub(CheckedAdd(n, k), 1), CheckedSub(k, 1));
}

ExtendedReal IdenticalOntoDistinct(InputInteger n, InputInteger k) {
  return Combinations(CheckedSub(n, 1), CheckedSub(k, 1));
}

}  // namespace combcalc
