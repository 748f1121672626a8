// Named cases for the tables of the counting routines' tests, and the three
// suites that run them (routine_suites.cpp). A test file instantiates a
// suite with its table:
//   INSTANTIATE_TEST_SUITE_P(Selections, RoutineValueTest, testing::Values(...));
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "engine/errors.h"
#include "engine/numeric_types.h"

namespace combcalc {

// The same value in all ten bytes of the extended format (sign, exponent,
// significand): stricter than ==, which takes 0 and -0 as equal.
// Through the field accessors: on a big-endian host the ten bytes of a
// value's memory are not its ten bytes of bits.
inline bool SameBits(ExtendedReal a, ExtendedReal b) {
  return ExtendedSignificand(a) == ExtendedSignificand(b) &&
         ExtendedSignAndExponent(a) == ExtendedSignAndExponent(b);
}

using RealRoutine = ExtendedReal (*)(InputInteger n, InputInteger k);

// routine(n, k) is exactly `expected`, bit for bit.
struct ValueCase {
  const char* name;
  RealRoutine routine;
  InputInteger n;
  InputInteger k;
  ExtendedReal expected;
};

// routine(n, k) shows as `text` with the separator ".".
struct TextCase {
  const char* name;
  RealRoutine routine;
  InputInteger n;
  InputInteger k;
  const char* text;
};

// routine(n, k) must raise a fault.
struct FaultCase {
  const char* name;
  RealRoutine routine;
  InputInteger n;
  InputInteger k;
};

// Test listings show a case by its name.
inline void PrintTo(const ValueCase& c, std::ostream* out) {
  *out << c.name;
}
inline void PrintTo(const TextCase& c, std::ostream* out) {
  *out << c.name;
}
inline void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << c.name;
}

// Gives its case's value, bit for bit, and raises nothing.
class RoutineValueTest : public testing::TestWithParam<ValueCase> {};
// Shows its case's text.
class RoutineTextTest : public testing::TestWithParam<TextCase> {};
// Raises EOverflow, an EMathError, with its message.
class RoutineOverflowTest : public testing::TestWithParam<FaultCase> {};

}  // namespace combcalc
