// One arithmetic step done twice, by SoftExtended and (on x86) by the x87
// unit, reduced to what must agree: the fault raised, or else all ten bytes
// of the result. Also the operand source of the random sweeps, shared by
// the unit test and the long sweep tool.
#pragma once

#include <cstdint>
#include <random>

#include "engine/errors.h"
#include "engine/platform.h"
#include "engine/soft_extended.h"
#include "tests/support/outcome.h"

namespace combcalc::soft_check {

enum class Step { kAdd, kSubtract, kMultiply, kDivide };
inline constexpr Step kSteps[] = {Step::kAdd, Step::kSubtract, Step::kMultiply, Step::kDivide};

inline const char* StepName(Step step) {
  switch (step) {
    case Step::kAdd:
      return "add";
    case Step::kSubtract:
      return "subtract";
    case Step::kMultiply:
      return "multiply";
    case Step::kDivide:
      return "divide";
  }
  return "?";
}

// The steps' outcomes are the shared ones (a fault, or the result's bits).
using combcalc::Fault;
using combcalc::Outcome;
using combcalc::PrintBits;

inline Outcome InSoftware(Step step, SoftExtended a, SoftExtended b) {
  return OutcomeOf([&] {
    switch (step) {
      case Step::kAdd:
        return a + b;
      case Step::kSubtract:
        return a - b;
      case Step::kMultiply:
        return a * b;
      case Step::kDivide:
        break;
    }
    return a / b;
  });
}

#if COMBCALC_X86

// The x87 unit at 64-bit precision, rounding to nearest, with every fault
// masked: it completes each step and records in its status word what an
// unmasked unit would have trapped on.
namespace x87 {

inline long double Load(SoftExtended x) {
  return static_cast<long double>(x);
}

inline void Prepare() {
  const std::uint16_t control = 0x037F;
  asm volatile("fldcw %0\n\tfnclex" : : "m"(control));
}

// Invalid operation comes before division by zero and overflow, as in the
// unit's own order of checks.
inline Outcome Finish(long double result) {
  std::uint16_t status = 0;
  asm volatile("fnstsw %0" : "=m"(status));
  if ((status & 0x01) != 0) return {Fault::kInvalidOp};
  if ((status & 0x04) != 0) return {Fault::kZeroDivide};
  if ((status & 0x08) != 0) return {Fault::kOverflow};
  return Outcome::Of(SoftExtended(result));
}

// a in st(0), b in st(1): st(0) = st(0) op st(1).
inline Outcome Do(Step step, SoftExtended a, SoftExtended b) {
  const long double x = Load(a);
  const long double y = Load(b);
  long double r = 0;
  Prepare();
  switch (step) {
    case Step::kAdd:
      asm volatile("fadd %%st(1), %%st" : "=t"(r) : "0"(x), "u"(y));
      break;
    case Step::kSubtract:
      asm volatile("fsub %%st(1), %%st" : "=t"(r) : "0"(x), "u"(y));
      break;
    case Step::kMultiply:
      asm volatile("fmul %%st(1), %%st" : "=t"(r) : "0"(x), "u"(y));
      break;
    case Step::kDivide:
      asm volatile("fdiv %%st(1), %%st" : "=t"(r) : "0"(x), "u"(y));
      break;
  }
  return Finish(r);
}

inline Outcome Scale(SoftExtended a, int exponent) {
  const long double x = Load(a);
  const auto e = static_cast<long double>(exponent);
  long double r = 0;
  Prepare();
  asm volatile("fscale" : "=t"(r) : "0"(x), "u"(e));
  return Finish(r);
}

// Loading a binary64 (fld m64): exact, but invalid for a signalling NaN.
// The bits are loaded from memory: a double passed by value may already
// have gone through an x87 register (the i386 ABI), which quiets a
// signalling NaN.
inline Outcome FromBinary64(std::uint64_t bits) {
  long double r = 0;
  Prepare();
  asm volatile("fldl %1" : "=t"(r) : "m"(bits));
  return Finish(r);
}

inline Outcome RoundToInteger(SoftExtended a) {
  const long double x = Load(a);
  long double r = 0;
  Prepare();
  asm volatile("frndint" : "=t"(r) : "0"(x));
  return Finish(r);
}

}  // namespace x87
#endif

// Operands that reach every path of the four steps: all exponents, sparse
// and dense significands, denormals, pseudo-denormals, the special values
// and unsupported encodings, and pairs built to land on or next to a
// rounding halfway point.
class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Bits() { return random_(); }
  std::uint64_t Below(std::uint64_t bound) { return random_() % bound; }
  bool Chance(unsigned percent) { return Below(100) < percent; }

  // 1 to 64 significant bits at the top, the integer bit set; the bits in
  // between random, all ones or all zeros.
  std::uint64_t Significand() {
    // One or two set bits: sparse products and exact quotients put set
    // bits right at the rounding position.
    if (Chance(10)) return (std::uint64_t{1} << 63) | (std::uint64_t{1} << Below(64));
    const auto width = static_cast<int>(1 + Below(64));
    std::uint64_t bits = 0;
    switch (Below(4)) {
      case 0:
        bits = ~std::uint64_t{0};
        break;
      case 1:
        bits = Bits() & Bits();  // sparse
        break;
      default:
        bits = Bits();
        break;
    }
    bits |= std::uint64_t{1} << 63;
    if (width < 64) bits &= ~((std::uint64_t{1} << (64 - width)) - 1);
    if (Chance(10)) bits |= 1;  // a lone low bit: just off a halfway point
    return bits;
  }

  // A biased exponent field, mostly normal, now and then at the edges.
  unsigned Exponent() {
    switch (Below(10)) {
      case 0:
        return static_cast<unsigned>(1 + Below(80));  // just above the denormals
      case 1:
        return static_cast<unsigned>(0x7FFE - Below(80));  // just below the largest
      case 2:
      case 3:
        return static_cast<unsigned>(16383 - 70 + Below(140));  // around 1
      default:
        return static_cast<unsigned>(1 + Below(0x7FFE));
    }
  }

  SoftExtended Any() {
    const std::uint16_t sign = Chance(50) ? 0x8000 : 0;
    const auto with = [sign](unsigned exponent, std::uint64_t significand) {
      return SoftExtended::FromBits(static_cast<std::uint16_t>(sign | exponent), significand);
    };
    const std::uint64_t pick = Below(1000);
    if (pick < 880) return with(Exponent(), Significand());
    if (pick < 940) return with(0, Significand() >> (1 + Below(63)));  // denormal
    if (pick < 955) return with(0, Significand());                     // pseudo-denormal
    if (pick < 970) return with(0, 0);
    if (pick < 980) return with(0x7FFF, std::uint64_t{1} << 63);
    if (pick < 990) return with(0x7FFF, 0xC000000000000000ULL | (Bits() >> (2 + Below(62))));
    if (pick < 994) return with(0x7FFF, 0x8000000000000000ULL | (Bits() >> (2 + Below(62)) | 1));
    return with(Below(2) == 0 ? 0x7FFF : Exponent(),
                Significand() >> (1 + Below(63)));  // unsupported
  }

  SoftExtended Normal(unsigned exponent) {
    const std::uint16_t sign = Chance(50) ? 0x8000 : 0;
    return SoftExtended::FromBits(static_cast<std::uint16_t>(sign | exponent), Significand());
  }

  // A pair of operands for one step: mostly normal numbers whose exponents
  // put the exact result where rounding is delicate.
  void Pair(Step step, SoftExtended* a, SoftExtended* b) {
    if (Chance(8)) {
      *a = Any();
      *b = Any();
      // Two NaNs with one significand: the unit chooses by sign.
      if (Chance(5)) *b = SoftExtended::FromBits(a->SignAndExponent() ^ 0x8000, a->Significand());
      return;
    }
    const unsigned ea = Exponent();
    *a = Normal(ea);
    switch (step) {
      case Step::kAdd:
      case Step::kSubtract: {
        // Exponent gaps around the width of the significand decide the
        // rounding bit; small gaps cancel.
        const int gap =
            Chance(50) ? static_cast<int>(Below(7)) - 3 : static_cast<int>(Below(140)) - 70;
        *b = Normal(Clamp(static_cast<int>(ea) + gap));
        if (Chance(20)) *b = SoftExtended::FromBits(b->SignAndExponent(), std::uint64_t{1} << 63);
        break;
      }
      case Step::kMultiply: {
        // The product's exponent is ea + eb - 16383: aim it at the
        // denormals, at the overflow edge, or anywhere.
        int target = static_cast<int>(Exponent());
        if (Chance(30)) target = static_cast<int>(Below(130)) - 66;
        *b = Normal(Clamp(target - static_cast<int>(ea) + 16383));
        if (Chance(10)) *b = SoftExtended(static_cast<long long>(Bits() >> Below(64)));
        if (Chance(10)) *b = SoftExtended::FromBits(b->SignAndExponent(), std::uint64_t{1} << 63);
        break;
      }
      case Step::kDivide: {
        int target = static_cast<int>(Exponent());
        if (Chance(30)) target = static_cast<int>(Below(130)) - 66;
        const unsigned eb = Clamp(static_cast<int>(ea) - target + 16383);
        *b = Normal(eb);
        if (Chance(10)) {
          *b = SoftExtended::FromBits(b->SignAndExponent(), std::uint64_t{1} << 63);
        } else if (Chance(30)) {
          // The short divisors: 2..2047 times a power of two.
          const std::uint64_t t = 2 + Below(2046);
          const int shift = std::countl_zero(t);
          *b = SoftExtended::FromBits(b->SignAndExponent(), t << shift);
        } else if (Chance(30)) {
          // a = b * (q + 1/2) cut to 64 bits: the quotient lies within an
          // ulp's fraction of a halfway point.
          *a = NearHalfwayDividend(*a, *b);
        }
        break;
      }
    }
  }

 private:
  static unsigned Clamp(int exponent) {
    return static_cast<unsigned>(exponent < 1 ? 1 : exponent > 0x7FFE ? 0x7FFE : exponent);
  }

  // a = b * (q + 1/2) cut to 64 bits and nudged by at most one unit: the
  // quotient lies a tiny fraction of an ulp from a halfway point.
  SoftExtended NearHalfwayDividend(SoftExtended a, SoftExtended b) {
    const std::uint64_t q = Bits() | (std::uint64_t{1} << 63);
    const std::uint64_t d = b.Significand();
    // (2q + 1) d = 2 q d + d, in [2^127, 2^129): carry, high and low words.
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    MultiplyWide(q, d, &high, &low);
    std::uint64_t carry = high >> 63;
    high = (high << 1) | (low >> 63);
    low = (low << 1) + d;
    if (low < d && ++high == 0) ++carry;
    std::uint64_t significand = carry != 0 ? (std::uint64_t{1} << 63) | (high >> 1) : high;
    significand += Below(3) - 1;
    significand |= std::uint64_t{1} << 63;
    return SoftExtended::FromBits(a.SignAndExponent(), significand);
  }

  static void MultiplyWide(std::uint64_t a, std::uint64_t b, std::uint64_t* high,
                           std::uint64_t* low) {
    const std::uint64_t mask = 0xFFFFFFFFULL;
    const std::uint64_t p00 = (a & mask) * (b & mask);
    const std::uint64_t p01 = (a & mask) * (b >> 32);
    const std::uint64_t p10 = (a >> 32) * (b & mask);
    const std::uint64_t p11 = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (p00 >> 32) + (p01 & mask) + (p10 & mask);
    *low = (middle << 32) | (p00 & mask);
    *high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
  }

  std::mt19937_64 random_;
};

}  // namespace combcalc::soft_check
