// The road of one click without the window: the first byte picks one of the
// fourteen routines, the rest is the k text, a line break, and the n text.
// The road must end in a result text or in one of the calculator's errors,
// and either must be what the plain reading of the texts, the MPFR model of
// the routine and the text rules say; the error box text must follow the
// period rule. Nothing else may come out of it.
//
// Arguments whose computation is legitimately slow are not run (see
// quick_arguments.h: partition counts of n from 3001 to 28999). The model
// skips what it cannot recompute quickly: partition counts beyond n = 200,
// binomial rows (Surjections, Stirling2) beyond k = 200 below the overflow
// at 1755 unless the power of their first term leaves 64 bits, and
// DistinctIntoIdentical beyond k = 60 unless a term up to 60 faults (where
// a later term faults first, its fault is expected without the model);
// those runs are still checked for their kind of outcome.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/arithmetic_mode.h"
#include "engine/errors.h"
#include "engine/routine_table.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/quick_arguments.h"
#include "tests/oracle/routine_oracle.h"
#include "tests/oracle/text_oracle.h"
#include "text/block_road.h"
#include "text/decimal_separator.h"

namespace {

using namespace combcalc;

// Whether base^exponent (base >= 2) lies beyond the signed 64-bit range.
bool PowerLeaves64Bits(std::int64_t base, std::int32_t exponent) {
  std::int64_t power = 1;
  for (std::int32_t i = 0; i < exponent; ++i) {
    if (power > INT64_MAX / base) return true;
    power *= base;
  }
  return false;
}

// The first term of DistinctIntoIdentical(n, k) that faults: the term i
// overflows in Combinations(i, 0) for i = 1755, or in its power i^n.
std::int32_t FirstFaultingStirlingTerm(std::int32_t n) {
  for (std::int32_t i = 2; i < 1755; ++i) {
    if (PowerLeaves64Bits(i, n)) return i;
  }
  return 1755;
}

bool ModelIsQuick(std::string_view routine, std::int32_t n, std::int32_t k) {
  // The model's first term ends in an integer overflow at once when k^n
  // leaves 64 bits.
  if (routine == "Surjections" || routine == "Stirling2") {
    return k <= 200 || k > 1754 || PowerLeaves64Bits(k, n);
  }
  if (routine == "DistinctIntoIdentical") return k <= 60 || FirstFaultingStirlingTerm(n) <= 60;
  if (routine == "PartitionsExactly") {
    if (k == 1 || n == k || k > n) return true;
    const std::int64_t rest = std::int64_t{n} - k;
    if (rest > INT32_MAX) return true;  // the model raises at once
    n = static_cast<std::int32_t>(rest);
    routine = "PartitionsAtMost";
  }
  // The model's recursion costs about n^3 / 6 additions.
  if (routine == "PartitionsAtMost") return n == 1 || k <= 1 || n <= 200;
  return true;
}

std::string MessageOf(Fault fault) {
  switch (fault) {
    case Fault::kOverflow:
      return "Floating point overflow";
    case Fault::kInvalidOp:
      return "Invalid floating point operation";
    case Fault::kZeroDivide:
      return "Floating point division by zero";
    case Fault::kStackOverflow:
      return "Stack overflow";
    case Fault::kIntOverflow:
      return "Integer overflow";
    default:
      return "";
  }
}

long inputsSinceCacheClear = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ResetFloatingPointUnit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto routines = AllCountingRoutines();
  const CountingRoutine& routine = routines[data[0] % routines.size()];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t lineBreak = rest.find('\n');
  const std::string_view kText = rest.substr(0, lineBreak);
  const std::string_view nText =
      lineBreak == std::string_view::npos ? std::string_view() : rest.substr(lineBreak + 1);

  // What the road must do, from the texts alone.
  const auto k =
      routine.TakesK() ? oracle::ReadInputInteger(kText) : std::optional<std::int32_t>(0);
  const auto n = oracle::ReadInputInteger(nText);
  std::string expectedMessage;
  std::optional<Outcome> expected;
  if (!k) {
    expectedMessage = oracle::NotAnIntegerMessage(kText);
  } else if (!n) {
    expectedMessage = oracle::NotAnIntegerMessage(nText);
  } else {
    if (!fuzzing::IsQuick(routine.name, *n, *k)) return 0;
    if (ModelIsQuick(routine.name, *n, *k)) {
      if (++inputsSinceCacheClear > 2000) {
        oracle::ClearCaches();
        inputsSinceCacheClear = 0;
      }
      expected = oracle::Recompute(routine.name, *n, *k);
      if (expected && expected->fault != Fault::kNone) {
        expectedMessage = MessageOf(expected->fault);
      }
    } else if (routine.id == RoutineId::kDistinctIntoIdentical) {
      // The model would first add up to 1754 Stirling numbers, about k^3
      // steps; the sum ends at its first faulting term.
      const std::int32_t first = FirstFaultingStirlingTerm(*n);
      if (*k >= first) {
        expectedMessage = MessageOf(first == 1755 ? Fault::kOverflow : Fault::kIntOverflow);
      }
    }
  }

  const std::string where = std::string(routine.name) + " k " + fuzzing::Shown(kText) + " n " +
                            fuzzing::Shown(nText) + ": ";
  try {
    const std::string text = ComputeResultText(routine, kText, nText);
    if (!expectedMessage.empty())
      fuzzing::Fail(where + "gave " + text + ", expected " + expectedMessage);
    if (text.empty() || text.size() > 23) fuzzing::Fail(where + "text " + fuzzing::Shown(text));
    if (expected && expected->exact) {
      if (text != std::to_string(*expected->exact)) {
        fuzzing::Fail(where + "gave " + text + ", expected " + std::to_string(*expected->exact));
      }
    } else if (expected) {
      const std::string problem =
          oracle::CheckRealText(oracle::ValueOf(*expected), text, DecimalSeparator());
      if (!problem.empty()) fuzzing::Fail(where + problem);
    }
  } catch (const Exception& error) {
    const Fault fault = FaultOf(error);
    if (fault == Fault::kNone) fuzzing::Fail("an error of no calculator class: " + error.Message());
    const std::string boxText = MessageWithPeriod(error.Message());
    if (boxText != oracle::ErrorBoxText(error.Message())) {
      fuzzing::Fail(where + "error box text " + fuzzing::Shown(boxText));
    }
    if (!expectedMessage.empty()) {
      if (error.Message() != expectedMessage) {
        fuzzing::Fail(where + "message " + fuzzing::Shown(error.Message()) + ", expected " +
                      fuzzing::Shown(expectedMessage));
      }
    } else if (expected || fault == Fault::kConvert) {
      fuzzing::Fail(where + "unexpected error " + fuzzing::Shown(error.Message()));
    } else if (MessageOf(fault) != error.Message()) {
      fuzzing::Fail(where + "message " + fuzzing::Shown(error.Message()) + " for its class");
    }
  }
  return 0;
}
