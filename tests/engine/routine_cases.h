// Named cases for the tables of the counting routines' tests.
#pragma once

#include "engine/numeric_types.h"

namespace combcalc {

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

}  // namespace combcalc
