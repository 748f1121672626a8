// An independent model of the engine's real arithmetic: GNU MPFR at a 64-bit
// significand, restricted to the exponent range of the x87 extended format
// with gradual underflow, rounding to nearest with ties to even. Every
// operation rounds once, like one x87 instruction, and a fault the unit would
// raise (overflow, invalid operation, division by zero) is thrown as
// ModelFault instead of producing an infinity or a NaN.
#pragma once

#include <gmp.h>
#include <mpfr.h>

#include <cstdint>
#include <string>

#include "engine/numeric_types.h"
#include "tests/support/outcome.h"

namespace combcalc::oracle {

struct ModelFault {
  Fault fault;
};

// One extended real. Values always lie in the extended range: they come from
// exact conversions or from the rounded operations below.
class Real {
 public:
  Real();  // +0
  explicit Real(std::int64_t exact);
  Real(const Real& other);
  Real(Real&& other) noexcept;
  Real& operator=(const Real& other);
  Real& operator=(Real&& other) noexcept;
  ~Real();

  mpfr_srcptr get() const { return value_; }
  mpfr_ptr get() { return value_; }

  bool IsZero() const { return mpfr_zero_p(value_) != 0; }
  // The 80-bit pattern of this value as the x87 unit stores it.
  ExtendedReal ToLongDouble() const;
  static Real FromLongDouble(ExtendedReal value);
  // The extended real nearest to an integer of any size (ties to even).
  static Real NearestTo(mpz_srcptr integer);
  std::string Describe() const;  // hexadecimal significand and binary exponent

 private:
  mpfr_t value_;
};

Real Add(const Real& a, const Real& b);
Real Sub(const Real& a, const Real& b);
Real Mul(const Real& a, const Real& b);
Real Div(const Real& a, const Real& b);
// Round to an integer, ties to even (the x87 FRNDINT in the default mode).
Real RoundToInteger(const Real& a);

// The 10 significant bytes of an extended real, on either type.
struct ExtendedBits {
  std::uint64_t significand = 0;  // explicit integer bit at the top
  std::uint16_t signAndExponent = 0;
  bool Negative() const { return (signAndExponent & 0x8000U) != 0; }
  int StoredExponent() const { return signAndExponent & 0x7FFF; }
  bool operator==(const ExtendedBits&) const = default;
};
ExtendedBits BitsOf(ExtendedReal value);
// MPFR's own integer functions take an unsigned long, which has 32 bits on
// some targets; 64-bit integers pass through these, exactly (the target has
// at least 64 bits of precision; the integer read lies in 0 .. 2^64 - 1).
void SetUint64(mpfr_ptr target, std::uint64_t value);
std::uint64_t GetUint64(mpfr_srcptr integer);
ExtendedReal FromBits(ExtendedBits bits);
std::string DescribeBits(ExtendedBits bits);

}  // namespace combcalc::oracle
