// 128-bit words as two 64-bit halves: the one wide product, sum and
// remainder of the software extended real and of the exact counts' residue
// tables. Where the compiler has 128-bit integers they compute them
// (COMBCALC_INT128); elsewhere the portable forms do, which every target
// also builds under portable:: so that a test holds the two to the same
// bits. MultiplyWide(2^63, 6) is {3, 0}.
#pragma once

#include <cstdint>

#include "engine/platform.h"

namespace combcalc::wide_words {

struct Wide {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;

  constexpr Wide& operator+=(Wide other) {
    lo += other.lo;
    hi += other.hi + (lo < other.lo ? 1 : 0);
    return *this;
  }
};

namespace portable {

constexpr std::uint64_t kLow32 = 0xFFFFFFFFULL;

constexpr Wide MultiplyWide(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & kLow32;
  const std::uint64_t a1 = a >> 32;
  const std::uint64_t b0 = b & kLow32;
  const std::uint64_t b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0;
  const std::uint64_t p01 = a0 * b1;
  const std::uint64_t p10 = a1 * b0;
  const std::uint64_t p11 = a1 * b1;
  // Three 32-bit terms and a carry: cannot exceed 64 bits.
  const std::uint64_t middle = (p00 >> 32) + (p01 & kLow32) + (p10 & kLow32);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & kLow32)};
}

// w mod q for q < 2^63, bit by bit: the remainder stays below q, so its
// doubling fits.
constexpr std::uint64_t RemainderWide(Wide w, std::uint64_t q) {
  std::uint64_t r = w.hi % q;
  for (int bit = 63; bit >= 0; --bit) {
    r = (r << 1) | ((w.lo >> bit) & 1U);
    if (r >= q) r -= q;
  }
  return r;
}

}  // namespace portable

#if COMBCALC_INT128

__extension__ typedef unsigned __int128 Native128;  // NOLINT(modernize-use-using)

constexpr Wide MultiplyWide(std::uint64_t a, std::uint64_t b) {
  const Native128 product = static_cast<Native128>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

constexpr std::uint64_t RemainderWide(Wide w, std::uint64_t q) {
  return static_cast<std::uint64_t>(((static_cast<Native128>(w.hi) << 64) | w.lo) % q);
}

#else

using portable::MultiplyWide;
using portable::RemainderWide;

#endif

constexpr std::uint64_t MultiplyHigh(std::uint64_t a, std::uint64_t b) {
  return MultiplyWide(a, b).hi;
}

}  // namespace combcalc::wide_words
