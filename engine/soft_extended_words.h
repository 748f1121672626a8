// The words and the rounding that the software extended real's arithmetic
// (soft_extended_arithmetic.cpp), its host formats (soft_extended_formats.cpp)
// and its row divisions (soft_extended_rows.cpp) share: the fields of the
// encoding, 128-bit words, the classes of a value, the one rounding of an
// exact result to 64 bits, and the reciprocals of the short divisors. For
// those three files only.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/errors.h"
#include "engine/platform.h"
#include "engine/soft_extended.h"
#include "engine/wide_words.h"

namespace combcalc::soft_extended_words {

using std::uint16_t;
using std::uint64_t;

constexpr int kBias = 16383;
constexpr int kMaxFiniteExponent = 0x7FFE;
constexpr unsigned kSpecialExponent = 0x7FFF;  // infinities and NaNs
constexpr uint16_t kSignBit = 0x8000;
constexpr uint64_t kIntegerBit = 0x8000000000000000ULL;
constexpr uint64_t kQuietBit = 0x4000000000000000ULL;
constexpr uint64_t kHalf = kIntegerBit;  // of the word below the significand

// ---------------------------------------------------------------------------
// 128-bit words (engine/wide_words.h). The rounding code works on (hi, lo)
// pairs; the wide product and the 128-by-64 division differ between the
// native and the portable form (COMBCALC_SOFT_EXTENDED_NO_INT128 forces the
// portable one).

using wide_words::MultiplyHigh;
using wide_words::MultiplyWide;
using wide_words::Wide;

#if COMBCALC_INT128

using wide_words::Native128;

// (n.hi, n.lo) / d for n.hi < d: the quotient, and the remainder in *rem.
inline uint64_t DivideWide(Wide n, uint64_t d, uint64_t* rem) {
  const Native128 numerator = (static_cast<Native128>(n.hi) << 64) | n.lo;
  const auto quotient = static_cast<uint64_t>(numerator / d);
  *rem = n.lo - quotient * d;  // the true remainder is below d, so the low word is exact
  return quotient;
}

#else

using wide_words::portable::kLow32;

// (n.hi, n.lo) / d for n.hi < d and d with its top bit set (every divisor
// here is a normalized significand): schoolbook division in 32-bit digits,
// each digit estimated from the divisor's top half and corrected at most
// twice.
inline uint64_t DivideWide(Wide n, uint64_t d, uint64_t* rem) {
  const uint64_t dHigh = d >> 32;
  const uint64_t dLow = d & kLow32;
  const uint64_t nextDigits[2] = {n.lo >> 32, n.lo & kLow32};
  uint64_t partial = n.hi;  // always below d
  uint64_t quotient = 0;
  for (const uint64_t digit : nextDigits) {
    uint64_t q = partial / dHigh;
    uint64_t r = partial - q * dHigh;
    while (q > kLow32 || q * dLow > ((r << 32) | digit)) {
      --q;
      r += dHigh;
      if (r > kLow32) break;
    }
    partial = ((partial << 32) | digit) - q * d;
    quotient = (quotient << 32) | q;
  }
  *rem = partial;
  return quotient;
}

#endif

// w >> s, with every bit shifted out ORed into bit 0 (which lies below the
// rounding bit, so it only ever turns an exact half into "more than half").
constexpr Wide ShiftRightSticky(Wide w, int s) {
  if (s <= 0) return w;
  if (s < 64) {
    return {w.hi >> s, (w.hi << (64 - s)) | (w.lo >> s) | uint64_t{(w.lo << (64 - s)) != 0}};
  }
  if (s == 64) return {0, w.hi | uint64_t{w.lo != 0}};
  if (s < 128) {
    return {0, (w.hi >> (s - 64)) | uint64_t{((w.hi << (128 - s)) | w.lo) != 0}};
  }
  return {0, uint64_t{(w.hi | w.lo) != 0}};
}

// Whether lo, the bits below a significand whose lowest bit is lsb, round
// it up (to nearest, ties to even): lo + 2^63 - 1 + lsb carries out exactly
// when lo is above one half, or one half with lsb set.
constexpr uint64_t RoundingCarry(uint64_t lsb, uint64_t lo) {
  return uint64_t{lo + (kHalf - 1 + lsb) < lo};
}

// ---------------------------------------------------------------------------
// Encodings

enum class Kind { kZero, kFinite, kInfinity, kQuietNaN, kSignallingNaN, kUnsupported };

constexpr unsigned ExponentOf(uint16_t signAndExponent) {
  return signAndExponent & 0x7FFFU;
}
constexpr bool SignOf(uint16_t signAndExponent) {
  return (signAndExponent & kSignBit) != 0;
}
constexpr uint16_t SignField(bool negative) {
  return negative ? kSignBit : 0;
}

constexpr bool InNormalRange(int exponent) {
  return static_cast<unsigned>(exponent - 1) < static_cast<unsigned>(kMaxFiniteExponent);
}

// Exponent 1..0x7FFE with the integer bit set: the operands of every fast path.
constexpr bool IsNormal(SoftExtended x) {
  return ExponentOf(x.SignAndExponent()) - 1U < static_cast<unsigned>(kMaxFiniteExponent) &&
         (x.Significand() & kIntegerBit) != 0;
}

constexpr Kind Classify(SoftExtended x) {
  const unsigned exponent = ExponentOf(x.SignAndExponent());
  const uint64_t significand = x.Significand();
  // Exponent 0 holds zeros, denormals and pseudo-denormals (integer bit set,
  // the value of exponent 1): the unit takes all of them as numbers.
  if (exponent == 0) return significand == 0 ? Kind::kZero : Kind::kFinite;
  // Elsewhere a clear integer bit is an unnormal, a pseudo-infinity or a
  // pseudo-NaN, which the unit rejects as operands.
  if ((significand & kIntegerBit) == 0) return Kind::kUnsupported;
  if (exponent != kSpecialExponent) return Kind::kFinite;
  if (significand == kIntegerBit) return Kind::kInfinity;
  return (significand & kQuietBit) != 0 ? Kind::kQuietNaN : Kind::kSignallingNaN;
}

constexpr bool IsInvalidOperand(Kind kind) {
  return kind == Kind::kUnsupported || kind == Kind::kSignallingNaN;
}

// A finite non-zero value as significand * 2^(exponent - kBias - 63) with
// the significand's top bit set; denormals get exponents below 1.
struct Unpacked {
  bool negative;
  int exponent;
  uint64_t significand;
};

constexpr Unpacked Unpack(SoftExtended x) {
  const bool negative = SignOf(x.SignAndExponent());
  const auto exponent = static_cast<int>(ExponentOf(x.SignAndExponent()));
  const uint64_t significand = x.Significand();
  if (exponent != 0) return {negative, exponent, significand};
  const int shift = std::countl_zero(significand);
  return {negative, 1 - shift, significand << shift};
}

[[noreturn]] inline void RaiseInvalid() {
  throw EInvalidOp();
}
[[noreturn]] inline void RaiseOverflow() {
  throw EOverflow();
}
[[noreturn]] inline void RaiseZeroDivide() {
  throw EZeroDivide();
}

constexpr SoftExtended Pack(bool negative, int exponent, uint64_t significand) {
  return SoftExtended::FromBits(
      static_cast<uint16_t>(SignField(negative) | static_cast<unsigned>(exponent)), significand);
}

constexpr SoftExtended Zero(bool negative) {
  return SoftExtended::FromBits(SignField(negative), 0);
}
constexpr SoftExtended Infinity(bool negative) {
  return SoftExtended::FromBits(static_cast<uint16_t>(SignField(negative) | kSpecialExponent),
                                kIntegerBit);
}

// The word of a result: the sign bit of sign (its other bits ignored) and
// the exponent field.
constexpr uint16_t ResultWord(uint16_t sign, int exponent) {
  return static_cast<uint16_t>((sign & kSignBit) | static_cast<unsigned>(exponent));
}

// The one rounding of every step: (hi + lo / 2^64) * 2^(exponent - kBias - 63),
// hi with its top bit set, to nearest with ties to even. A result below the
// normal range is first shifted to the denormal's scale (exponent field 0,
// the scale of exponent 1) and rounded there, once; rounding it up to 2^63
// gives the smallest normal, whose field is 1.
inline SoftExtended RoundAndPack(bool negative, int exponent, uint64_t hi, uint64_t lo) {
  if (exponent >= 1) [[likely]] {
    if (exponent > kMaxFiniteExponent) RaiseOverflow();
    hi += uint64_t{lo > kHalf || (lo == kHalf && (hi & 1) != 0)};
    if (hi == 0) {  // carried out of the top bit: 2^64 = 2^63 at the next exponent
      hi = kIntegerBit;
      if (++exponent > kMaxFiniteExponent) RaiseOverflow();
    }
    return Pack(negative, exponent, hi);
  }
  const Wide tiny = ShiftRightSticky({hi, lo}, 1 - exponent);
  const uint64_t rounded =
      tiny.hi + uint64_t{tiny.lo > kHalf || (tiny.lo == kHalf && (tiny.hi & 1) != 0)};
  return Pack(negative, static_cast<int>(rounded >> 63), rounded);
}

// x * 2^(exponent - kBias - 63) for a whole number x of up to 128 bits.
inline SoftExtended RoundAndPackWide(bool negative, int exponent, Wide x) {
  if (x.hi == 0 && x.lo == 0) return Zero(negative);
  const int shift = x.hi != 0 ? std::countl_zero(x.hi) : 64 + std::countl_zero(x.lo);
  if (shift >= 64) {
    x = {x.lo << (shift - 64), 0};
  } else if (shift > 0) {
    x = {(x.hi << shift) | (x.lo >> (64 - shift)), x.lo << shift};
  }
  return RoundAndPack(negative, exponent + 64 - shift, x.hi, x.lo);
}

// A number the unit passes through unchanged in value (x + 0, x * 1 in
// effect) comes out canonical: a pseudo-denormal becomes the normal it
// stands for.
inline SoftExtended Canonical(SoftExtended x) {
  if (ExponentOf(x.SignAndExponent()) == 0 && (x.Significand() & kIntegerBit) != 0) {
    return Pack(SignOf(x.SignAndExponent()), 1, x.Significand());
  }
  return x;
}

// ---------------------------------------------------------------------------
// Short divisors

// Divisors with at most 11 significant bits: d = t * 2^z with t odd,
// 3 <= t <= 2047, bit length L. With M = ceil(2^(127+L) / t), a 128-bit
// constant, W = s * M for the dividend's significand s gives
// floor(W / 2^(127+L-j)) = floor(s * 2^j / t) exactly for j <= L + 1: the
// error s * 2^j * (M*t - 2^(127+L)) / (t * 2^(127+L)) stays below 1/t, far
// less than the distance from s * 2^j / t to the next whole number. So the
// top 65 bits of W are the 64-bit quotient and its rounding bit, exactly;
// and since t is odd the quotient is never a tie, so adding that bit
// rounds to nearest even. No correction step is needed.
struct Reciprocal {
  uint64_t hi;
  uint64_t lo;
};

constexpr int kTableBits = 11;
constexpr std::size_t kTableSize = std::size_t{1} << (kTableBits - 1);  // top 11 bits 1xxxxxxxxxx

constexpr Reciprocal ReciprocalOf(uint64_t t) {
  // 2^(127+L) in 32-bit digits, most significant first, divided by t.
  const int power = 127 + static_cast<int>(std::bit_width(t));
  uint64_t digits[5] = {};
  digits[4 - power / 32] = uint64_t{1} << (power % 32);
  uint64_t remainder = 0;
  uint64_t quotient[5] = {};
  for (int i = 0; i < 5; ++i) {
    const uint64_t current = (remainder << 32) | digits[i];
    quotient[i] = current / t;
    remainder = current % t;
  }
  // t is odd and above 1, so the division is never exact: round up.
  Reciprocal r{(quotient[1] << 32) | quotient[2], (quotient[3] << 32) | quotient[4]};
  if (++r.lo == 0) ++r.hi;
  return r;
}

// Indexed by the divisor's top 11 bits, 1024 + i, each entry for the odd
// part t of its index. For t = 1 (a power of two) the entry is 2^128 - 1:
// then w = s * 2^64 - 1, which the rounding below turns back into s,
// except for s = 2^63, whose quotient "wraps" and goes the general way.
constexpr std::array<Reciprocal, kTableSize> MakeReciprocalTable() {
  std::array<Reciprocal, kTableSize> table{};
  for (std::size_t i = 0; i < kTableSize; ++i) {
    const uint64_t top = kTableSize + i;
    const uint64_t t = top >> std::countr_zero(top);
    table[i] = t == 1 ? Reciprocal{~uint64_t{0}, ~uint64_t{0}} : ReciprocalOf(t);
  }
  return table;
}

inline constexpr std::array<Reciprocal, kTableSize> kReciprocals = MakeReciprocalTable();

static_assert(kReciprocals[1536 - kTableSize].hi == 0xAAAAAAAAAAAAAAAAULL &&
                  kReciprocals[1536 - kTableSize].lo == 0xAAAAAAAAAAAAAAABULL,
              "3 * 2^9: 2^129 / 3 rounded up");

constexpr bool HasShortSignificand(uint64_t significand) {
  return (significand << kTableBits) == 0;
}

// The significand of s / d by d's reciprocal m (s normal, d short), and
// whether its exponent is one above the plain difference: the top bit of
// the product says whether it is shifted up by one, and a quotient that
// rounds up to 2^64 becomes 2^63 of the next binade. Written without
// branches, since those bits follow the dividends and would be mispredicted
// half the time.
struct ShortQuotient {
  uint64_t significand;
  int exponentGain;
};

inline ShortQuotient DivideSignificand(uint64_t s, const Reciprocal& m) {
  Wide w = MultiplyWide(s, m.hi);
  const uint64_t carry = MultiplyHigh(s, m.lo);
  w.lo += carry;
  w.hi += uint64_t{w.lo < carry};
  const uint64_t top = w.hi >> 63;
  const uint64_t asIs = w.hi + (w.lo >> 63);
  const uint64_t shifted = ((w.hi << 1) | (w.lo >> 63)) + ((w.lo >> 62) & 1);
  const uint64_t keep = 0 - top;
  const uint64_t rounded = (asIs & keep) | (shifted & ~keep);
  const uint64_t carried = uint64_t{rounded == 0};
  return {rounded | (carried << 63), static_cast<int>(top + carried)};
}

// a / b for a normal b with a short significand, by b's reciprocal m: true
// with the quotient where a is normal and the quotient is a normal number;
// false, leaving the case to the full division, otherwise.
inline bool DivideByShortReciprocal(SoftExtended a, const Reciprocal& m, unsigned bExponent,
                                    uint16_t bSign, SoftExtended* quotientOut) {
  const unsigned aExponent = ExponentOf(a.SignAndExponent());
  const uint64_t s = a.Significand();
  const ShortQuotient q = DivideSignificand(s, m);
  const int exponent =
      static_cast<int>(aExponent) + q.exponentGain - static_cast<int>(bExponent) + kBias - 1;
  const bool usual = ((s >> 63) != 0) & (aExponent - 1 < 0x7FFEU) & InNormalRange(exponent);
  if (!usual) [[unlikely]]
    return false;
  *quotientOut = SoftExtended::FromBits(
      ResultWord(static_cast<uint16_t>(a.SignAndExponent() ^ bSign), exponent), q.significand);
  return true;
}

}  // namespace combcalc::soft_extended_words
