#include "engine/soft_extended.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <ostream>
#include <utility>

#include "engine/errors.h"
#include "engine/platform.h"
#include "engine/soft_extended_formats.h"

namespace combcalc {

namespace {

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
// 128-bit words. The rounding code works on (hi, lo) pairs; only the wide
// product and the 128-by-64 division differ between the native and the
// portable form (COMBCALC_SOFT_EXTENDED_NO_INT128 forces the portable one).

struct Wide {
  uint64_t hi;
  uint64_t lo;
};

#if COMBCALC_INT128

__extension__ typedef unsigned __int128 Native128;  // NOLINT(modernize-use-using)

constexpr Wide MultiplyWide(uint64_t a, uint64_t b) {
  const Native128 product = static_cast<Native128>(a) * b;
  return {static_cast<uint64_t>(product >> 64), static_cast<uint64_t>(product)};
}

constexpr uint64_t MultiplyHigh(uint64_t a, uint64_t b) {
  return static_cast<uint64_t>((static_cast<Native128>(a) * b) >> 64);
}

// (n.hi, n.lo) / d for n.hi < d: the quotient, and the remainder in *rem.
inline uint64_t DivideWide(Wide n, uint64_t d, uint64_t* rem) {
  const Native128 numerator = (static_cast<Native128>(n.hi) << 64) | n.lo;
  const auto quotient = static_cast<uint64_t>(numerator / d);
  *rem = n.lo - quotient * d;  // the true remainder is below d, so the low word is exact
  return quotient;
}

#else

constexpr uint64_t kLow32 = 0xFFFFFFFFULL;

constexpr Wide MultiplyWide(uint64_t a, uint64_t b) {
  const uint64_t a0 = a & kLow32;
  const uint64_t a1 = a >> 32;
  const uint64_t b0 = b & kLow32;
  const uint64_t b1 = b >> 32;
  const uint64_t p00 = a0 * b0;
  const uint64_t p01 = a0 * b1;
  const uint64_t p10 = a1 * b0;
  const uint64_t p11 = a1 * b1;
  // Three 32-bit terms and a carry: cannot exceed 64 bits.
  const uint64_t middle = (p00 >> 32) + (p01 & kLow32) + (p10 & kLow32);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & kLow32)};
}

constexpr uint64_t MultiplyHigh(uint64_t a, uint64_t b) {
  return MultiplyWide(a, b).hi;
}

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

[[noreturn]] void RaiseInvalid() {
  throw EInvalidOp();
}
[[noreturn]] void RaiseOverflow() {
  throw EOverflow();
}
[[noreturn]] void RaiseZeroDivide() {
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

// The one rounding of every step: (hi + lo / 2^64) * 2^(exponent - kBias - 63),
// hi with its top bit set, to nearest with ties to even. A result below the
// normal range is first shifted to the denormal's scale (exponent field 0,
// the scale of exponent 1) and rounded there, once; rounding it up to 2^63
// gives the smallest normal, whose field is 1.
SoftExtended RoundAndPack(bool negative, int exponent, uint64_t hi, uint64_t lo) {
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
SoftExtended RoundAndPackWide(bool negative, int exponent, Wide x) {
  if (x.hi == 0 && x.lo == 0) return Zero(negative);
  const int shift = x.hi != 0 ? std::countl_zero(x.hi) : 64 + std::countl_zero(x.lo);
  if (shift >= 64) {
    x = {x.lo << (shift - 64), 0};
  } else if (shift > 0) {
    x = {(x.hi << shift) | (x.lo >> (64 - shift)), x.lo << shift};
  }
  return RoundAndPack(negative, exponent + 64 - shift, x.hi, x.lo);
}

// The unit's choice between two NaN operands, neither of them signalling:
// the larger significand, and of two equal ones the positive NaN. A NaN
// and a number give the NaN, unchanged.
SoftExtended PropagateNaN(SoftExtended a, SoftExtended b) {
  const bool aIsNaN = Classify(a) == Kind::kQuietNaN;
  const bool bIsNaN = Classify(b) == Kind::kQuietNaN;
  if (aIsNaN && bIsNaN) {
    if (a.Significand() != b.Significand()) return a.Significand() > b.Significand() ? a : b;
    return a.SignAndExponent() <= b.SignAndExponent() ? a : b;
  }
  return aIsNaN ? a : b;
}

// A number the unit passes through unchanged in value (x + 0, x * 1 in
// effect) comes out canonical: a pseudo-denormal becomes the normal it
// stands for.
SoftExtended Canonical(SoftExtended x) {
  if (ExponentOf(x.SignAndExponent()) == 0 && (x.Significand() & kIntegerBit) != 0) {
    return Pack(SignOf(x.SignAndExponent()), 1, x.Significand());
  }
  return x;
}

// ---------------------------------------------------------------------------
// The arithmetic on finite non-zero operands (unpacked, so denormals too).

SoftExtended AddFinite(Unpacked a, Unpacked b) {
  if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
    std::swap(a, b);
  }
  const Wide smaller = ShiftRightSticky({b.significand, 0}, a.exponent - b.exponent);
  if (a.negative == b.negative) {
    uint64_t hi = a.significand + smaller.hi;
    uint64_t lo = smaller.lo;
    int exponent = a.exponent;
    if (hi < a.significand) {  // the sum reached 2^64
      lo = (hi << 63) | (lo >> 1) | (lo & 1);
      hi = (hi >> 1) | kIntegerBit;
      ++exponent;
    }
    return RoundAndPack(a.negative, exponent, hi, lo);
  }
  // |a| >= |b|. An exponent gap of 2 or more loses at most one leading bit,
  // so the sticky bit of the shifted operand stays below the rounding bit;
  // with a gap of 0 or 1 nothing was shifted out and the difference is exact.
  const uint64_t lo = 0 - smaller.lo;
  const uint64_t hi = a.significand - smaller.hi - uint64_t{smaller.lo != 0};
  if (hi == 0 && lo == 0) return Zero(false);  // x - x is +0 when rounding to nearest
  return RoundAndPackWide(a.negative, a.exponent - 64, {hi, lo});
}

SoftExtended MultiplyFinite(bool negative, int aExponent, uint64_t aSignificand, int bExponent,
                            uint64_t bSignificand) {
  Wide product = MultiplyWide(aSignificand, bSignificand);  // in [2^126, 2^128)
  int exponent = aExponent + bExponent - kBias + 1;
  if ((product.hi & kIntegerBit) == 0) {
    product = {(product.hi << 1) | (product.lo >> 63), product.lo << 1};
    --exponent;
  }
  return RoundAndPack(negative, exponent, product.hi, product.lo);
}

// The general quotient: 64 quotient bits from one 128-by-64 division; the
// remainder, against half the divisor, gives the rounding bit and whether
// anything lies below it.
SoftExtended DivideFinite(bool negative, int aExponent, uint64_t aSignificand, int bExponent,
                          uint64_t bSignificand) {
  int exponent = aExponent - bExponent + kBias;
  Wide numerator{aSignificand >> 1, aSignificand << 63};
  if (aSignificand < bSignificand) {
    numerator = {aSignificand, 0};
    --exponent;
  }
  uint64_t remainder = 0;
  const uint64_t quotient = DivideWide(numerator, bSignificand, &remainder);
  uint64_t below = 0;
  if (remainder != 0) {
    const uint64_t rest = bSignificand - remainder;
    below = remainder > rest ? 0xC000000000000000ULL : remainder == rest ? kHalf : kQuietBit;
  }
  return RoundAndPack(negative, exponent, quotient, below);
}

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

constexpr std::array<Reciprocal, kTableSize> kReciprocals = MakeReciprocalTable();

static_assert(kReciprocals[1536 - kTableSize].hi == 0xAAAAAAAAAAAAAAAAULL &&
                  kReciprocals[1536 - kTableSize].lo == 0xAAAAAAAAAAAAAAABULL,
              "3 * 2^9: 2^129 / 3 rounded up");

constexpr bool HasShortSignificand(uint64_t significand) {
  return (significand << kTableBits) == 0;
}

// ---------------------------------------------------------------------------
// Operands that are not both normal.

SoftExtended AddSpecial(SoftExtended a, SoftExtended b, bool subtract) {
  const Kind aKind = Classify(a);
  const Kind bKind = Classify(b);
  if (IsInvalidOperand(aKind) || IsInvalidOperand(bKind)) RaiseInvalid();
  if (aKind == Kind::kQuietNaN || bKind == Kind::kQuietNaN) return PropagateNaN(a, b);
  if (subtract) b = -b;
  const bool aNegative = SignOf(a.SignAndExponent());
  const bool bNegative = SignOf(b.SignAndExponent());
  if (aKind == Kind::kInfinity) {
    if (bKind == Kind::kInfinity && aNegative != bNegative) RaiseInvalid();
    return a;
  }
  if (bKind == Kind::kInfinity) return b;
  if (aKind == Kind::kZero) {
    if (bKind == Kind::kZero) return Zero(aNegative && bNegative);
    return Canonical(b);
  }
  if (bKind == Kind::kZero) return Canonical(a);
  return AddFinite(Unpack(a), Unpack(b));
}

SoftExtended MultiplySpecial(SoftExtended a, SoftExtended b) {
  const Kind aKind = Classify(a);
  const Kind bKind = Classify(b);
  if (IsInvalidOperand(aKind) || IsInvalidOperand(bKind)) RaiseInvalid();
  if (aKind == Kind::kQuietNaN || bKind == Kind::kQuietNaN) return PropagateNaN(a, b);
  const bool negative = SignOf(a.SignAndExponent() ^ b.SignAndExponent());
  if (aKind == Kind::kInfinity || bKind == Kind::kInfinity) {
    if (aKind == Kind::kZero || bKind == Kind::kZero) RaiseInvalid();
    return Infinity(negative);
  }
  if (aKind == Kind::kZero || bKind == Kind::kZero) return Zero(negative);
  const Unpacked x = Unpack(a);
  const Unpacked y = Unpack(b);
  return MultiplyFinite(negative, x.exponent, x.significand, y.exponent, y.significand);
}

SoftExtended DivideSpecial(SoftExtended a, SoftExtended b) {
  const Kind aKind = Classify(a);
  const Kind bKind = Classify(b);
  if (IsInvalidOperand(aKind) || IsInvalidOperand(bKind)) RaiseInvalid();
  if (aKind == Kind::kQuietNaN || bKind == Kind::kQuietNaN) return PropagateNaN(a, b);
  const bool negative = SignOf(a.SignAndExponent() ^ b.SignAndExponent());
  if (aKind == Kind::kInfinity) {
    if (bKind == Kind::kInfinity) RaiseInvalid();
    return Infinity(negative);  // also inf / 0, which is no division by zero
  }
  if (bKind == Kind::kInfinity) return Zero(negative);
  if (bKind == Kind::kZero) {
    if (aKind == Kind::kZero) RaiseInvalid();
    RaiseZeroDivide();
  }
  if (aKind == Kind::kZero) return Zero(negative);
  const Unpacked x = Unpack(a);
  const Unpacked y = Unpack(b);
  return DivideFinite(negative, x.exponent, x.significand, y.exponent, y.significand);
}

// The whole of each step, for every pair of operands: what the fast paths
// below leave over. Kept out of line, so that the fast paths stay short.
// The operands come as their words, in the registers in which the
// operators receive them, so that the fast paths end in a plain jump here.
// (Passed as objects, GCC keeps them in memory across the fast path.)
COMBCALC_NOINLINE SoftExtended AddInFull(uint64_t aSignificand, uint64_t aWord,
                                         uint64_t bSignificand, uint64_t bWord) {
  const auto a = SoftExtended::FromBits(static_cast<uint16_t>(aWord), aSignificand);
  const auto b = SoftExtended::FromBits(static_cast<uint16_t>(bWord), bSignificand);
  if (IsNormal(a) && IsNormal(b)) return AddFinite(Unpack(a), Unpack(b));
  return AddSpecial(a, b, false);
}

COMBCALC_NOINLINE SoftExtended SubtractInFull(uint64_t aSignificand, uint64_t aWord,
                                              uint64_t bSignificand, uint64_t bWord) {
  const auto a = SoftExtended::FromBits(static_cast<uint16_t>(aWord), aSignificand);
  const auto b = SoftExtended::FromBits(static_cast<uint16_t>(bWord), bSignificand);
  if (IsNormal(a) && IsNormal(b)) return AddFinite(Unpack(a), Unpack(-b));
  return AddSpecial(a, b, true);
}

COMBCALC_NOINLINE SoftExtended MultiplyInFull(uint64_t aSignificand, uint64_t aWord,
                                              uint64_t bSignificand, uint64_t bWord) {
  const auto a = SoftExtended::FromBits(static_cast<uint16_t>(aWord), aSignificand);
  const auto b = SoftExtended::FromBits(static_cast<uint16_t>(bWord), bSignificand);
  if (IsNormal(a) && IsNormal(b)) {
    return MultiplyFinite(SignOf(a.SignAndExponent() ^ b.SignAndExponent()),
                          static_cast<int>(ExponentOf(a.SignAndExponent())), a.Significand(),
                          static_cast<int>(ExponentOf(b.SignAndExponent())), b.Significand());
  }
  return MultiplySpecial(a, b);
}

COMBCALC_NOINLINE SoftExtended DivideInFull(uint64_t aSignificand, uint64_t aWord,
                                            uint64_t bSignificand, uint64_t bWord) {
  const auto a = SoftExtended::FromBits(static_cast<uint16_t>(aWord), aSignificand);
  const auto b = SoftExtended::FromBits(static_cast<uint16_t>(bWord), bSignificand);
  if (IsNormal(a) && IsNormal(b)) {
    return DivideFinite(SignOf(a.SignAndExponent() ^ b.SignAndExponent()),
                        static_cast<int>(ExponentOf(a.SignAndExponent())), a.Significand(),
                        static_cast<int>(ExponentOf(b.SignAndExponent())), b.Significand());
  }
  return DivideSpecial(a, b);
}

// The fast paths: both operands normal and the rounded result normal. The
// choices between two roundings stay plain ?: (compilers make branches of
// them): measured, a predicted branch takes the choice off the chain of
// dependent steps and beats a branch-free mask, mispredictions included.

constexpr bool BothNormal(unsigned aExponent, uint64_t aSignificand, unsigned bExponent,
                          uint64_t bSignificand) {
  return ((aSignificand & bSignificand) >> 63) != 0 && aExponent - 1 < 0x7FFEU &&
         bExponent - 1 < 0x7FFEU;
}

constexpr uint16_t ResultWord(uint16_t sign, int exponent) {
  return static_cast<uint16_t>((sign & kSignBit) | static_cast<unsigned>(exponent));
}

// a + original, or a - original. The common cases (equal signs
// with an exponent gap below 64, unequal signs with a gap from 2 to 63)
// keep every bit of the smaller operand in a second word, so the sum is
// exact before its one rounding; the rest (cancellation, far smaller
// operands, results out of range) go the general way.
template <bool kSubtract>
COMBCALC_ALWAYS_INLINE SoftExtended AddQuickly(SoftExtended a, SoftExtended original) {
  const SoftExtended b = kSubtract ? -original : original;
  const unsigned aExponent = ExponentOf(a.SignAndExponent());
  const unsigned bExponent = ExponentOf(b.SignAndExponent());
  if (BothNormal(aExponent, a.Significand(), bExponent, b.Significand())) [[likely]] {
    // The larger magnitude first.
    const bool swap =
        aExponent < bExponent || (aExponent == bExponent && a.Significand() < b.Significand());
    const uint64_t large = swap ? b.Significand() : a.Significand();
    const uint64_t small = swap ? a.Significand() : b.Significand();
    const unsigned largeExponent = swap ? bExponent : aExponent;
    const unsigned gap = largeExponent - (swap ? aExponent : bExponent);
    const uint16_t sign = swap ? b.SignAndExponent() : a.SignAndExponent();
    if (gap < 64) {
      const uint64_t hiSmall = small >> gap;
      const uint64_t loSmall = (small << 1) << (63 - gap);  // the bits shifted out
      uint64_t hi = 0;
      uint64_t lo = 0;
      auto exponent = static_cast<int>(largeExponent);
      if (((a.SignAndExponent() ^ b.SignAndExponent()) & kSignBit) == 0) {
        const uint64_t sum = large + hiSmall;
        const uint64_t carry = uint64_t{sum < large};
        hi = carry != 0 ? (sum >> 1) | kIntegerBit : sum;
        lo = carry != 0 ? (sum << 63) | (loSmall >> 1) : loSmall;  // loSmall's bit 0 is 0
        exponent += static_cast<int>(carry);
      } else if (gap >= 2) {
        // Above 2^62: at most one leading zero.
        lo = 0 - loSmall;
        const uint64_t difference = large - hiSmall - uint64_t{loSmall != 0};
        const uint64_t shift = (difference >> 63) ^ 1;
        hi = (difference << shift) | ((lo >> 63) & shift);
        lo <<= shift;
        exponent -= static_cast<int>(shift);
      }
      const uint64_t significand = hi + RoundingCarry(hi & 1, lo);
      if (significand != 0 && InNormalRange(exponent)) [[likely]] {
        return SoftExtended::FromBits(ResultWord(sign, exponent), significand);
      }
    }
  }
  if constexpr (kSubtract) {
    return SubtractInFull(a.Significand(), a.SignAndExponent(), original.Significand(),
                          original.SignAndExponent());
  } else {
    return AddInFull(a.Significand(), a.SignAndExponent(), original.Significand(),
                     original.SignAndExponent());
  }
}

// ---------------------------------------------------------------------------
// Conversions

// A binary NaN with its sign and the top of its payload; the quiet bit lands
// on bit 62. A signalling payload that would vanish keeps its lowest bit.
SoftExtended NaNFromPayload(bool negative, uint64_t topPayload) {
  uint64_t significand = kIntegerBit | topPayload;
  if (significand == kIntegerBit) significand |= 1;
  return SoftExtended::FromBits(static_cast<uint16_t>(SignField(negative) | kSpecialExponent),
                                significand);
}

}  // namespace

// ---------------------------------------------------------------------------
// Host formats

SoftExtended FromBinary64Bits(std::uint64_t bits) {
  const bool negative = (bits >> 63) != 0;
  const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & 0x000FFFFFFFFFFFFFULL;
  if (exponent == 0x7FF) {
    if (fraction == 0) return Infinity(negative);
    // Loading a signalling NaN of the short formats is an invalid operation
    // on the unit.
    if ((fraction & 0x0008000000000000ULL) == 0) RaiseInvalid();
    return NaNFromPayload(negative, fraction << 11);
  }
  if (exponent == 0) {
    if (fraction == 0) return Zero(negative);
    const int shift = std::countl_zero(fraction);
    return Pack(negative, kBias - 1023 + 1 + 11 - shift, fraction << shift);
  }
  return Pack(negative, exponent - 1023 + kBias, kIntegerBit | (fraction << 11));
}

// IEEE binary128 (sign, 15-bit exponent of the same bias, 112-bit fraction)
// rounded to 64 significant bits; its range is the extended range, but it
// reaches further into the denormals.
SoftExtended FromBinary128Bits(Binary128Bits bits) {
  const uint64_t hi = bits.high;
  const uint64_t lo = bits.low;
  const bool negative = (hi >> 63) != 0;
  const auto exponent = static_cast<int>((hi >> 48) & 0x7FFF);
  const uint64_t fractionHi = hi & 0x0000FFFFFFFFFFFFULL;
  if (exponent == 0x7FFF) {
    if (fractionHi == 0 && lo == 0) return Infinity(negative);
    return NaNFromPayload(negative, (fractionHi << 15) | (lo >> 49));
  }
  // significand * 2^(exponent - kBias - 112), the significand 113 bits wide
  // (112 for denormals, whose exponent counts as 1).
  const uint64_t integerBit = exponent != 0 ? 0x0001000000000000ULL : 0;
  return RoundAndPackWide(negative, std::max(exponent, 1) - 112 + 63,
                          {integerBit | fractionHi, lo});
}

// Every extended value is a binary128 value: the same exponent field for
// normals, infinities and NaNs, and the 63 fraction bits on top of its 112.
// A denormal (integer bit clear, exponent field 0) is a binary128 denormal
// with the same fraction bits.
Binary128Bits ToBinary128Bits(SoftExtended x) {
  x = Canonical(x);
  const uint64_t sign = uint64_t{SignOf(x.SignAndExponent())} << 63;
  uint64_t exponent = ExponentOf(x.SignAndExponent());
  uint64_t fraction = x.Significand() & ~kIntegerBit;
  if (IsNaN(x)) {  // unsupported encodings too
    exponent = kSpecialExponent;
    if (fraction == 0) fraction = kQuietBit;
  }
  return {sign | (exponent << 48) | (fraction >> 15), fraction << 49};
}

// The nearest binary64, to nearest even in integers; beyond its range an
// infinity, below it a denormal or zero.
std::uint64_t ToBinary64Bits(SoftExtended x) {
  const uint64_t sign = uint64_t{SignOf(x.SignAndExponent())} << 63;
  switch (Classify(x)) {
    case Kind::kZero:
      return sign;
    case Kind::kInfinity:
      return sign | 0x7FF0000000000000ULL;
    case Kind::kQuietNaN:
    case Kind::kSignallingNaN:
    case Kind::kUnsupported: {
      const uint64_t payload = (x.Significand() & ~kIntegerBit) >> 11;
      return sign | 0x7FF0000000000000ULL | (payload != 0 ? payload : 0x0008000000000000ULL);
    }
    case Kind::kFinite:
      break;
  }
  const Unpacked u = Unpack(x);
  const int exponent = u.exponent - kBias;  // of the significand's top bit
  if (exponent > 1023) return sign | 0x7FF0000000000000ULL;
  // Keep 53 bits, fewer in binary64's denormal range.
  const int dropped = exponent >= -1022 ? 11 : 11 + (-1022 - exponent);
  const Wide kept = ShiftRightSticky({u.significand, 0}, dropped);
  const uint64_t rounded =
      kept.hi + uint64_t{kept.lo > kHalf || (kept.lo == kHalf && (kept.hi & 1) != 0)};
  // Adding the significand with its integer bit to the exponent field one
  // below lets a rounding carry step the exponent (up to infinity); a
  // denormal that rounds up to 2^52 becomes the smallest normal.
  if (exponent < -1022) return sign | rounded;
  return sign | ((static_cast<uint64_t>(exponent + 1022) << 52) + rounded);
}

// ---------------------------------------------------------------------------

SoftExtended::SoftExtended(double value) {
  static_assert(sizeof(double) == 8 && std::numeric_limits<double>::digits == 53,
                "double must be IEEE binary64");
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);  // std::bit_cast is missing from some targets' libraries
  *this = FromBinary64Bits(bits);
}

namespace {

// The host's long double is one of three formats, told apart by its
// significand width. Templates, so that only the host's own branch is
// instantiated (the others would read past a shorter object).
template <typename Host>
constexpr int kHostDigits = std::numeric_limits<Host>::digits;

static_assert(kHostDigits<long double> == 64 || kHostDigits<long double> == 113 ||
                  kHostDigits<long double> == 53,
              "long double must be the x87 format, IEEE binary128 or IEEE binary64");

// The unit's own format: the first ten bytes are the value.
template <typename Host>
SoftExtended FromHost(Host value) {
  if constexpr (kHostDigits<Host> == 64) {
    uint64_t significand = 0;
    uint16_t signAndExponent = 0;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8,
                sizeof signAndExponent);
    return SoftExtended::FromBits(signAndExponent, significand);
  } else if constexpr (kHostDigits<Host> == 113) {
    static_assert(sizeof(Host) == 16);
    uint64_t words[2] = {};
    std::memcpy(words, &value, sizeof words);
    if constexpr (std::endian::native == std::endian::little) {
      return FromBinary128Bits({words[1], words[0]});
    } else {
      return FromBinary128Bits({words[0], words[1]});
    }
  } else {
    return SoftExtended(static_cast<double>(value));
  }
}

template <typename Host>
Host ToHost(SoftExtended x) {
  Host result = 0;
  if constexpr (kHostDigits<Host> == 64) {
    const uint64_t significand = x.Significand();
    const uint16_t signAndExponent = x.SignAndExponent();
    std::memcpy(&result, &significand, sizeof significand);
    std::memcpy(reinterpret_cast<unsigned char*>(&result) + 8, &signAndExponent,
                sizeof signAndExponent);
  } else if constexpr (kHostDigits<Host> == 113) {
    static_assert(sizeof(Host) == 16);
    const Binary128Bits bits = ToBinary128Bits(x);
    uint64_t words[2] = {bits.low, bits.high};
    if constexpr (std::endian::native == std::endian::big) std::swap(words[0], words[1]);
    std::memcpy(&result, words, sizeof words);
  } else {
    const uint64_t bits = ToBinary64Bits(x);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    result = value;
  }
  return result;
}

}  // namespace

SoftExtended::SoftExtended(long double value) {
  *this = FromHost(value);
}

SoftExtended::operator long double() const {
  return ToHost<long double>(*this);
}

SoftExtended operator+(SoftExtended a, SoftExtended b) {
  return AddQuickly<false>(a, b);
}

SoftExtended operator-(SoftExtended a, SoftExtended b) {
  return AddQuickly<true>(a, b);
}

SoftExtended operator*(SoftExtended a, SoftExtended b) {
  const unsigned aExponent = ExponentOf(a.SignAndExponent());
  const unsigned bExponent = ExponentOf(b.SignAndExponent());
  if (BothNormal(aExponent, a.Significand(), bExponent, b.Significand())) [[likely]] {
    const Wide p = MultiplyWide(a.Significand(), b.Significand());  // in [2^126, 2^128)
    // Rounded as it stands or shifted up by one, as the top bit says. The
    // first cannot carry out (the product is at most (2^64 - 1)^2); the
    // second can, to 0.
    const uint64_t top = p.hi >> 63;
    const uint64_t asIs = p.hi + RoundingCarry(p.hi & 1, p.lo);
    const uint64_t shifted = (p.hi << 1) | (p.lo >> 63);
    const uint64_t shiftedRounded = shifted + RoundingCarry(shifted & 1, p.lo << 1);
    const uint64_t significand = top != 0 ? asIs : shiftedRounded;
    const int exponent = static_cast<int>(aExponent + bExponent + top) - kBias;
    if (significand != 0 && InNormalRange(exponent)) [[likely]] {
      return SoftExtended::FromBits(
          ResultWord(static_cast<uint16_t>(a.SignAndExponent() ^ b.SignAndExponent()), exponent),
          significand);
    }
  }
  return MultiplyInFull(a.Significand(), a.SignAndExponent(), b.Significand(), b.SignAndExponent());
}

namespace {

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

}  // namespace

SoftExtended operator/(SoftExtended a, SoftExtended b) {
  const unsigned bExponent = ExponentOf(b.SignAndExponent());
  const uint64_t d = b.Significand();
  SoftExtended quotient;
  if ((d >> 63) != 0 && bExponent - 1 < 0x7FFEU && HasShortSignificand(d) &&
      DivideByShortReciprocal(a, kReciprocals[(d >> 53) - kTableSize], bExponent,
                              b.SignAndExponent(), &quotient)) [[likely]] {
    return quotient;
  }
  return DivideInFull(a.Significand(), a.SignAndExponent(), d, b.SignAndExponent());
}

void DivideEachByInteger(SoftExtended* values, std::size_t count, std::uint32_t divisor) {
  const SoftExtended d(divisor);
  // One reciprocal for the whole row; the loop body is the division's short
  // path inline, and the values are independent, so their multiplications
  // overlap.
  if (divisor == 0 || !HasShortSignificand(d.Significand())) {
    for (std::size_t i = 0; i < count; ++i) values[i] = values[i] / d;
    return;
  }
  const Reciprocal m = kReciprocals[(d.Significand() >> 53) - kTableSize];
  const unsigned dExponent = ExponentOf(d.SignAndExponent());
  for (std::size_t i = 0; i < count; ++i) {
    if (!DivideByShortReciprocal(values[i], m, dExponent, 0, &values[i])) [[unlikely]] {
      values[i] = values[i] / d;
    }
  }
}

void DivideByOwnRuns(SoftExtended* values, std::size_t count) {
  // The short form keeps the values as significands and exponents and
  // needs every quotient to stay normal: positive normal values whose
  // exponents stay above the bits the runs take away (bit_width(j) at
  // most for each j). Any other row is divided step by step.
  constexpr std::size_t kLongestShortRow = 2048;
  bool shortForm = count <= kLongestShortRow;
  int runBits = 0;
  for (std::size_t i = 0; i < count && shortForm; ++i) {
    if (i >= 2) runBits += static_cast<int>(std::bit_width(i));
    const uint16_t word = values[i].SignAndExponent();
    shortForm = word < 0x7FFF && (values[i].Significand() >> 63) != 0 &&
                static_cast<int>(word) - runBits >= 1;
  }
  if (!shortForm) {
    for (std::size_t j = 2; j < count; ++j) {
      DivideEachByInteger(values + j, count - j, static_cast<std::uint32_t>(j));
    }
    return;
  }
  std::array<uint64_t, kLongestShortRow> significands{};
  std::array<int, kLongestShortRow> exponents{};
  for (std::size_t i = 0; i < count; ++i) {
    significands[i] = values[i].Significand();
    exponents[i] = values[i].SignAndExponent();
  }
  // Step j divides every value from i = j on, so value i sees 2, 3, ..., i
  // in this order; the values of a step are independent, so their
  // multiplications overlap.
  for (std::size_t j = 2; j < count; ++j) {
    const SoftExtended divisor(static_cast<std::uint64_t>(j));
    const Reciprocal m = kReciprocals[(divisor.Significand() >> 53) - kTableSize];
    const int drop = static_cast<int>(divisor.SignAndExponent()) - kBias + 1;
    for (std::size_t i = j; i < count; ++i) {
      const ShortQuotient q = DivideSignificand(significands[i], m);
      significands[i] = q.significand;
      exponents[i] += q.exponentGain - drop;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    values[i] = SoftExtended::FromBits(static_cast<uint16_t>(exponents[i]), significands[i]);
  }
}

namespace {

// |x| in an order that needs no unpacking: a pseudo-denormal weighs what
// the normal of exponent 1 with its significand weighs.
struct Magnitude {
  unsigned exponent;
  uint64_t significand;
  friend constexpr bool operator==(const Magnitude&, const Magnitude&) = default;
  friend constexpr bool operator<(Magnitude a, Magnitude b) {
    return a.exponent != b.exponent ? a.exponent < b.exponent : a.significand < b.significand;
  }
};

constexpr Magnitude MagnitudeOf(SoftExtended x) {
  return {std::max(ExponentOf(x.SignAndExponent()), 1U), x.Significand()};
}

constexpr bool IsZero(SoftExtended x) {
  return ExponentOf(x.SignAndExponent()) == 0 && x.Significand() == 0;
}

}  // namespace

bool operator==(SoftExtended a, SoftExtended b) {
  if (IsNaN(a) || IsNaN(b)) return false;
  if (IsZero(a) && IsZero(b)) return true;
  return SignOf(a.SignAndExponent()) == SignOf(b.SignAndExponent()) &&
         MagnitudeOf(a) == MagnitudeOf(b);
}

bool operator<(SoftExtended a, SoftExtended b) {
  if (IsNaN(a) || IsNaN(b)) return false;
  if (IsZero(a) && IsZero(b)) return false;
  const bool aNegative = SignOf(a.SignAndExponent());
  const bool bNegative = SignOf(b.SignAndExponent());
  if (aNegative != bNegative) return aNegative;
  return aNegative ? MagnitudeOf(b) < MagnitudeOf(a) : MagnitudeOf(a) < MagnitudeOf(b);
}

bool operator<=(SoftExtended a, SoftExtended b) {
  return a < b || a == b;
}

bool IsNaN(SoftExtended x) {
  const Kind kind = Classify(x);
  return kind == Kind::kQuietNaN || kind == Kind::kSignallingNaN || kind == Kind::kUnsupported;
}

bool IsInfinite(SoftExtended x) {
  return Classify(x) == Kind::kInfinity;
}

bool IsFinite(SoftExtended x) {
  const Kind kind = Classify(x);
  return kind == Kind::kZero || kind == Kind::kFinite;
}

SoftExtended Abs(SoftExtended x) {
  return SoftExtended::FromBits(static_cast<uint16_t>(x.SignAndExponent() & 0x7FFFU),
                                x.Significand());
}

SoftExtended NextTowardZero(SoftExtended x) {
  const Kind kind = Classify(x);
  const uint16_t sign = SignField(SignOf(x.SignAndExponent()));
  const unsigned exponent = ExponentOf(x.SignAndExponent());
  if (kind == Kind::kInfinity) {
    return SoftExtended::FromBits(static_cast<uint16_t>(sign | kMaxFiniteExponent), ~uint64_t{0});
  }
  if (kind != Kind::kFinite) return x;
  // Exponent 0 (denormals, pseudo-denormals) steps within the denormal scale.
  if (exponent == 0 || x.Significand() != kIntegerBit) {
    return SoftExtended::FromBits(x.SignAndExponent(), x.Significand() - 1);
  }
  if (exponent == 1) return SoftExtended::FromBits(sign, kIntegerBit - 1);
  return SoftExtended::FromBits(static_cast<uint16_t>(sign | (exponent - 1)), ~uint64_t{0});
}

SoftExtended ScaleByPowerOfTwo(SoftExtended x, int exponent) {
  const Kind kind = Classify(x);
  if (IsInvalidOperand(kind)) RaiseInvalid();
  if (kind != Kind::kFinite) return x;
  const Unpacked u = Unpack(x);
  // Past these bounds every result overflows or rounds to zero alike.
  constexpr long long kReach = 4LL * 16384;
  const long long scaled =
      std::clamp(static_cast<long long>(u.exponent) + exponent, -kReach, kReach);
  return RoundAndPack(u.negative, static_cast<int>(scaled), u.significand, 0);
}

SoftExtended RoundToInteger(SoftExtended x) {
  const Kind kind = Classify(x);
  if (IsInvalidOperand(kind)) RaiseInvalid();
  if (kind != Kind::kFinite) return x;
  const Unpacked u = Unpack(x);
  const int fractionBits = kBias + 63 - u.exponent;
  if (fractionBits <= 0) return x;                 // already a whole number
  if (fractionBits > 64) return Zero(u.negative);  // below one half
  // 0.5 <= |x| < 2^63: round the significand at the binary point.
  const Wide parts = ShiftRightSticky({u.significand, 0}, fractionBits);
  const uint64_t whole =
      parts.hi + uint64_t{parts.lo > kHalf || (parts.lo == kHalf && (parts.hi & 1) != 0)};
  if (whole == 0) return Zero(u.negative);
  return u.negative ? -SoftExtended(whole) : SoftExtended(whole);
}

std::uint64_t TruncateToUint64(SoftExtended x) {
  if (IsNaN(x) || SignOf(x.SignAndExponent()) || IsZero(x)) return 0;
  if (IsInfinite(x)) return ~uint64_t{0};
  const Unpacked u = Unpack(x);
  const int fractionBits = kBias + 63 - u.exponent;
  if (fractionBits < 0) return ~uint64_t{0};
  if (fractionBits > 63) return 0;
  return u.significand >> fractionBits;
}

std::ostream& operator<<(std::ostream& out, SoftExtended x) {
  return out << static_cast<long double>(x);
}

}  // namespace combcalc
