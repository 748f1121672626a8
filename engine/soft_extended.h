// The 80-bit extended real in software: sign, 15-bit exponent (bias 16383)
// and a 64-bit significand with its explicit integer bit, the fields of the
// x87 unit's encoding. They are read with Significand() and
// SignAndExponent(), never from the bytes of a value: those are two host
// words, in the host's byte order.
//
// Every operation rounds its exact result once to 64 significant bits, to
// nearest with ties to even, as the x87 unit does at full precision:
// gradual underflow to denormals and zero, infinities, NaNs and signed zeros
// included. Overflow, division of a non-zero value by zero and invalid
// operations (0/0, inf-inf, 0*inf, inf/inf, a signalling NaN or an
// unsupported encoding as operand) raise EOverflow, EZeroDivide and
// EInvalidOp at the step, as an x87 unit with those faults unmasked does.
// Only integer arithmetic is used: the host's floating point plays no part
// in any rounding.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <limits>

namespace combcalc {

class SoftExtended {
 public:
  constexpr SoftExtended() = default;  // +0

  // Exact: every 64-bit integer fits the significand. Inline (a few
  // instructions), so that constants fold and a loop's real stays in
  // registers.
  constexpr SoftExtended(int value)  // NOLINT(google-explicit-constructor)
      : SoftExtended(static_cast<long long>(value)) {}
  constexpr SoftExtended(long value)  // NOLINT(google-explicit-constructor)
      : SoftExtended(static_cast<long long>(value)) {}
  constexpr SoftExtended(long long value)  // NOLINT(google-explicit-constructor)
      : SoftExtended(FromMagnitude(value < 0, Magnitude(value))) {}
  constexpr SoftExtended(unsigned value)  // NOLINT(google-explicit-constructor)
      : SoftExtended(FromMagnitude(false, value)) {}
  constexpr SoftExtended(unsigned long value)  // NOLINT(google-explicit-constructor)
      : SoftExtended(FromMagnitude(false, value)) {}
  constexpr SoftExtended(unsigned long long value)  // NOLINT(google-explicit-constructor)
      : SoftExtended(FromMagnitude(false, value)) {}

  // The host's own floating types, decoded from their bits: exact for every
  // double and for every long double of at most 64 significant bits (all of
  // the x87 format, the test constants and tables on any host); wider
  // long doubles (binary128) are rounded to nearest even in integers, and
  // the few beyond the extended range raise EOverflow. A signalling double
  // NaN raises EInvalidOp, as loading one does on the x87 unit.
  SoftExtended(double value);       // NOLINT(google-explicit-constructor)
  SoftExtended(long double value);  // NOLINT(google-explicit-constructor)

  static constexpr SoftExtended FromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
    SoftExtended v;
    v.significand_ = significand;
    v.signAndExponent_ = signAndExponent;
    return v;
  }
  constexpr std::uint16_t SignAndExponent() const {
    return static_cast<std::uint16_t>(signAndExponent_);
  }
  constexpr std::uint64_t Significand() const { return significand_; }

  friend SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  // Divisors whose significand has at most 11 significant bits (the
  // integers 2..2047 and their multiples by powers of two, the divisors of
  // every factorial run) take a reciprocal table instead of a long division.
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  // Flips the sign bit; never faults, also for NaNs.
  constexpr SoftExtended operator-() const {
    return FromBits(static_cast<std::uint16_t>(signAndExponent_ ^ 0x8000U), significand_);
  }

  SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  // IEEE comparisons: +0 == -0, a NaN is unordered with everything (== and
  // the orderings are false, != is true). Never fault.
  friend bool operator==(SoftExtended a, SoftExtended b);
  friend bool operator!=(SoftExtended a, SoftExtended b) { return !(a == b); }
  friend bool operator<(SoftExtended a, SoftExtended b);
  friend bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
  friend bool operator<=(SoftExtended a, SoftExtended b);
  friend bool operator>=(SoftExtended a, SoftExtended b) { return b <= a; }

  // The host's long double nearest to the value: the same bits where it is
  // the x87 format. For tests and printing only.
  explicit operator long double() const;
  explicit operator double() const { return static_cast<double>(static_cast<long double>(*this)); }

 private:
  static constexpr std::uint64_t Magnitude(long long value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  }
  static constexpr SoftExtended FromMagnitude(bool negative, std::uint64_t magnitude) {
    if (magnitude == 0) return {};
    const int shift = std::countl_zero(magnitude);
    return FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (16383 + 63 - shift)),
                    magnitude << shift);
  }

  std::uint64_t significand_ = 0;
  // The 16 bits zero-extended: a value is two whole words, so that copies
  // through memory are two whole-word stores and loads.
  std::uint64_t signAndExponent_ = 0;
};

bool IsNaN(SoftExtended x);       // unnormals, pseudo-NaNs and pseudo-infinities count as NaN
bool IsInfinite(SoftExtended x);  // either sign
bool IsFinite(SoftExtended x);
SoftExtended Abs(SoftExtended x);  // clears the sign bit
// The neighbour of x towards zero (x itself for 0 and NaN): for
// x = 1 that is 1 - 2^-64.
SoftExtended NextTowardZero(SoftExtended x);
// x * 2^exponent, exact unless the result leaves the normal range, where it
// rounds like a product (so it can raise EOverflow, and underflows quietly).
// A signalling NaN or an unsupported encoding raises EInvalidOp, here and
// in RoundToInteger, as on the x87 unit.
SoftExtended ScaleByPowerOfTwo(SoftExtended x, int exponent);
// To the nearest integer, ties to even (nearbyint): RoundToInteger(2.5) == 2.
SoftExtended RoundToInteger(SoftExtended x);
// The integer part of x, for 0 <= x < 2^64; below that range and for NaNs
// 0, above it 2^64 - 1.
std::uint64_t TruncateToUint64(SoftExtended x);

std::ostream& operator<<(std::ostream& out, SoftExtended x);

// values[i] = values[i] / divisor for every i < count: the same bits and
// faults as operator/, with the divisor's reciprocal looked up once; the
// rows of the binomial coefficients are long runs of such steps.
void DivideEachByInteger(SoftExtended* values, std::size_t count, std::uint32_t divisor);

// values[i] divided by the run 2..i for every i < count: value i by 2, then
// by 3, ..., then by i, each quotient rounded once, as the steps of
// operator/ give it. Faster than those steps where every quotient stays
// normal (rows of positive values well above the denormals, as binomial
// rows are).
void DivideByOwnRuns(SoftExtended* values, std::size_t count);

}  // namespace combcalc

template <>
class std::numeric_limits<combcalc::SoftExtended> {
 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr bool has_signaling_NaN = true;
  static constexpr std::float_denorm_style has_denorm = std::denorm_present;
  static constexpr bool has_denorm_loss = false;
  static constexpr std::float_round_style round_style = std::round_to_nearest;
  static constexpr bool is_iec559 = true;
  static constexpr bool is_bounded = true;
  static constexpr bool is_modulo = false;
  static constexpr bool traps = true;  // overflow, zero divide, invalid: see above
  static constexpr bool tinyness_before = true;
  static constexpr int radix = 2;
  static constexpr int digits = 64;
  static constexpr int digits10 = 18;
  static constexpr int max_digits10 = 21;
  static constexpr int min_exponent = -16381;
  static constexpr int min_exponent10 = -4931;
  static constexpr int max_exponent = 16384;
  static constexpr int max_exponent10 = 4932;

  static constexpr combcalc::SoftExtended min() noexcept {
    return combcalc::SoftExtended::FromBits(0x0001, 0x8000000000000000ULL);
  }
  static constexpr combcalc::SoftExtended lowest() noexcept {
    return combcalc::SoftExtended::FromBits(0xFFFE, 0xFFFFFFFFFFFFFFFFULL);
  }
  static constexpr combcalc::SoftExtended max() noexcept {
    return combcalc::SoftExtended::FromBits(0x7FFE, 0xFFFFFFFFFFFFFFFFULL);
  }
  static constexpr combcalc::SoftExtended epsilon() noexcept {  // 2^-63
    return combcalc::SoftExtended::FromBits(16383 - 63, 0x8000000000000000ULL);
  }
  static constexpr combcalc::SoftExtended round_error() noexcept {  // 0.5
    return combcalc::SoftExtended::FromBits(16382, 0x8000000000000000ULL);
  }
  static constexpr combcalc::SoftExtended infinity() noexcept {
    return combcalc::SoftExtended::FromBits(0x7FFF, 0x8000000000000000ULL);
  }
  static constexpr combcalc::SoftExtended quiet_NaN() noexcept {
    return combcalc::SoftExtended::FromBits(0x7FFF, 0xC000000000000000ULL);
  }
  static constexpr combcalc::SoftExtended signaling_NaN() noexcept {
    return combcalc::SoftExtended::FromBits(0x7FFF, 0xA000000000000000ULL);
  }
  static constexpr combcalc::SoftExtended denorm_min() noexcept {
    return combcalc::SoftExtended::FromBits(0x0000, 1);
  }
};
