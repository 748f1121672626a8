// The integer steps of the counting routines. Each gives the exact result
// when it fits its type and otherwise raises EIntOverflow at that step:
// CheckedSub(5, -2147483648) raises, CheckedMul(-4611686018427387904, 2)
// gives -9223372036854775808.
#pragma once

#include "engine/numeric_types.h"

namespace combcalc {

[[noreturn]] void RaiseIntegerOverflow();

// Sums and differences of input integers, in 32 bits.
inline InputInteger CheckedAdd(InputInteger a, InputInteger b) {
  InputInteger sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) RaiseIntegerOverflow();
  return sum;
}
inline InputInteger CheckedSub(InputInteger a, InputInteger b) {
  InputInteger difference = 0;
  if (__builtin_sub_overflow(a, b, &difference)) RaiseIntegerOverflow();
  return difference;
}

// Products of exact integers, in 64 bits.
inline ExactInteger CheckedMul(ExactInteger a, ExactInteger b) {
  ExactInteger product = 0;
  if (__builtin_mul_overflow(a, b, &product)) RaiseIntegerOverflow();
  return product;
}

}  // namespace combcalc
