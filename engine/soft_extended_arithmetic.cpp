// The steps of the software extended real (soft_extended.h): each
// operator's fast path for normal operands and a normal result, the full
// step behind it for every other pair, the comparisons and the roundings.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/platform.h"
#include "engine/soft_extended.h"
#include "engine/soft_extended_words.h"

namespace combcalc {

using soft_extended_words::Canonical;
using soft_extended_words::Classify;
using soft_extended_words::DivideByShortReciprocal;
using soft_extended_words::DivideWide;
using soft_extended_words::ExponentOf;
using soft_extended_words::HasShortSignificand;
using soft_extended_words::Infinity;
using soft_extended_words::InNormalRange;
using soft_extended_words::IsInvalidOperand;
using soft_extended_words::IsNormal;
using soft_extended_words::kBias;
using soft_extended_words::kHalf;
using soft_extended_words::Kind;
using soft_extended_words::kIntegerBit;
using soft_extended_words::kMaxFiniteExponent;
using soft_extended_words::kQuietBit;
using soft_extended_words::kReciprocals;
using soft_extended_words::kSignBit;
using soft_extended_words::kTableSize;
using soft_extended_words::MultiplyWide;
using soft_extended_words::RaiseInvalid;
using soft_extended_words::RaiseZeroDivide;
using soft_extended_words::ResultWord;
using soft_extended_words::RoundAndPack;
using soft_extended_words::RoundAndPackWide;
using soft_extended_words::RoundingCarry;
using soft_extended_words::ShiftRightSticky;
using soft_extended_words::SignField;
using soft_extended_words::SignOf;
using soft_extended_words::Unpack;
using soft_extended_words::Unpacked;
using soft_extended_words::Wide;
using soft_extended_words::Zero;

namespace {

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

}  // namespace combcalc
