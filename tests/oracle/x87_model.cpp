/*
 * Arithmetic runs through one template, which narrows MPFR's exponent range, performs a single
 * rounded operation and turns MPFR's flags into a thrown ModelFault. Values enter from integers or
 * from the 80-bit pattern and leave through ToLongDouble, which takes them apart into sign,
 * exponent and significand again. The exponent range and the flags are MPFR's own shared state, so
 * they are set and restored around each operation, while the conversions work in the range MPFR
 * already has.
 */
#include "tests/oracle/x87_model.h"

#include <array>
#include <cstdio>

namespace combcalc::oracle {

namespace {

constexpr mpfr_prec_t kPrecision = 64;
// MPFR writes a value as 0.1xxx * 2^exp. The largest extended real is
// 0.11...1 * 2^16384; the smallest denormal, 2^-16445, is 0.1 * 2^-16444,
// and mpfr_subnormalize takes emin to be that exponent.
constexpr mpfr_exp_t kMinExponent = -16444;
constexpr mpfr_exp_t kMaxExponent = 16384;
// Stored exponent 0 scales the significand by 2^(1 - 16383 - 63).
constexpr long kDenormalScale = -16445;

// One rounding as the unit does it: to 64 bits with unbounded exponent,
// then to the extended range, then to the precision a denormal has left.
template <typename Operation>
Real Rounded(Operation operation) {
  Real result;
  const mpfr_exp_t savedMin = mpfr_get_emin();
  const mpfr_exp_t savedMax = mpfr_get_emax();
  mpfr_set_emin(kMinExponent);
  mpfr_set_emax(kMaxExponent);
  // Flags are sticky, so one left by an earlier MPFR call would otherwise be taken for a fault of
  // this operation.
  mpfr_clear_flags();
  int ternary = operation(result.get());
  ternary = mpfr_check_range(result.get(), ternary, MPFR_RNDN);
  // The ternary value tells which way the first rounding went. Subnormalize needs it to round a
  // denormal as if once from the exact result, where a second plain rounding could break a false
  // tie.
  mpfr_subnormalize(result.get(), ternary, MPFR_RNDN);
  const bool invalid = mpfr_nanflag_p() != 0;
  const bool zeroDivide = mpfr_divby0_p() != 0;
  const bool overflow = mpfr_overflow_p() != 0;
  // The range is restored before any throw, so that a fault does not leave later MPFR work in the
  // narrow range. Underflow is not read as a fault: a tiny result simply comes back as a denormal
  // or zero.
  mpfr_set_emin(savedMin);
  mpfr_set_emax(savedMax);
  mpfr_clear_flags();
  if (invalid) throw ModelFault{Fault::kInvalidOp};
  if (zeroDivide) throw ModelFault{Fault::kZeroDivide};
  if (overflow) throw ModelFault{Fault::kOverflow};
  return result;
}

}  // namespace

Real::Real() {
  mpfr_init2(value_, kPrecision);
  // mpfr_init2 leaves a NaN, so the zero has to be set.
  mpfr_set_zero(value_, +1);
}

Real::Real(std::int64_t exact) {
  mpfr_init2(value_, kPrecision);
  // Negating in unsigned arithmetic gives the magnitude even of INT64_MIN, 2^63, which a signed
  // negation cannot represent.
  SetUint64(value_,
            exact < 0 ? 0 - static_cast<std::uint64_t>(exact) : static_cast<std::uint64_t>(exact));
  if (exact < 0) mpfr_neg(value_, value_, MPFR_RNDN);
}

Real::Real(const Real& other) {
  mpfr_init2(value_, kPrecision);
  mpfr_set(value_, other.value_, MPFR_RNDN);
}

Real::Real(Real&& other) noexcept {
  // The source receives this fresh NaN in the swap and stays initialized, so its destructor can
  // still clear it.
  mpfr_init2(value_, kPrecision);
  mpfr_swap(value_, other.value_);
}

Real& Real::operator=(const Real& other) {
  if (this != &other) mpfr_set(value_, other.value_, MPFR_RNDN);
  return *this;
}

Real& Real::operator=(Real&& other) noexcept {
  mpfr_swap(value_, other.value_);
  return *this;
}

Real::~Real() {
  mpfr_clear(value_);
}

void SetUint64(mpfr_ptr target, std::uint64_t value) {
  if constexpr (sizeof(unsigned long) >= sizeof value) {
    mpfr_set_ui(target, value, MPFR_RNDN);
  } else {
    // With a 32-bit unsigned long the value goes in as two halves: 0x123456789 is 1 * 2^32 +
    // 0x23456789. Each step is exact if the target has 64 bits.
    mpfr_set_ui(target, static_cast<unsigned long>(value >> 32), MPFR_RNDN);
    mpfr_mul_2ui(target, target, 32, MPFR_RNDN);
    mpfr_add_ui(target, target, static_cast<unsigned long>(value & 0xFFFFFFFFU), MPFR_RNDN);
  }
}

std::uint64_t GetUint64(mpfr_srcptr integer) {
  if constexpr (sizeof(unsigned long) >= sizeof(std::uint64_t)) {
    return mpfr_get_ui(integer, MPFR_RNDN);
  } else {
    mpz_t exact;
    mpz_init(exact);
    mpfr_get_z(exact, integer, MPFR_RNDN);
    std::uint64_t value = 0;  // mpz_export writes no word for 0
    mpz_export(&value, nullptr, 1, sizeof value, 0, 0, exact);
    mpz_clear(exact);
    return value;
  }
}

ExtendedBits BitsOf(ExtendedReal value) {
  // The significand comes first here, following the member order of ExtendedBits, whereas
  // ExtendedFromBits takes the sign and exponent first.
  return {ExtendedSignificand(value), ExtendedSignAndExponent(value)};
}

ExtendedReal FromBits(ExtendedBits bits) {
  return ExtendedFromBits(bits.signAndExponent, bits.significand);
}

std::string DescribeBits(ExtendedBits bits) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%04x:%016llx", bits.signAndExponent,
                static_cast<unsigned long long>(bits.significand));
  return text.data();
}

Real Real::FromLongDouble(ExtendedReal value) {
  const ExtendedBits bits = BitsOf(value);
  Real result;
  const int stored = bits.StoredExponent();
  if (stored == 0x7FFF) {
    // The shift drops the integer bit, so only the fraction decides between infinity and NaN.
    if ((bits.significand << 1) == 0) {
      mpfr_set_inf(result.value_, bits.Negative() ? -1 : +1);
    } else {
      mpfr_set_nan(result.value_);
    }
    return result;
  }
  // Exact: the significand has 64 bits and MPFR's own range is far wider.
  SetUint64(result.value_, bits.significand);
  // The significand is read as an integer, hence the extra 63. For 1.0 the stored exponent is
  // 16383 and the significand 2^63, so the scale is -63. Stored exponent 0 shares the scale of
  // stored exponent 1.
  const long scale = stored == 0 ? kDenormalScale : stored - 16383L - 63L;
  mpfr_mul_2si(result.value_, result.value_, scale, MPFR_RNDN);
  if (bits.Negative()) mpfr_neg(result.value_, result.value_, MPFR_RNDN);
  return result;
}

Real Real::NearestTo(mpz_srcptr integer) {
  // Used for powers of ten up to 10^4608, inside the extended range, where
  // rounding to 64 bits in MPFR's own range is the x87 rounding.
  Real result;
  mpfr_set_z(result.value_, integer, MPFR_RNDN);
  return result;
}

ExtendedReal Real::ToLongDouble() const {
  ExtendedBits bits;
  if (mpfr_signbit(value_) != 0) bits.signAndExponent = 0x8000;
  if (mpfr_nan_p(value_) != 0) {
    // Assigned rather than combined, so a NaN loses its sign and always leaves as the same
    // pattern.
    bits.signAndExponent = 0x7FFF;
    bits.significand = 0xC000000000000000ULL;
    return FromBits(bits);
  }
  if (mpfr_inf_p(value_) != 0) {
    bits.signAndExponent |= 0x7FFF;
    bits.significand = 0x8000000000000000ULL;
    return FromBits(bits);
  }
  // The sign bit is already set, so -0 keeps its sign.
  if (mpfr_zero_p(value_) != 0) return FromBits(bits);
  const long binaryExponent = mpfr_get_exp(value_) - 1;  // 2^e <= |v| < 2^(e+1)
  mpfr_t scaled;
  mpfr_init2(scaled, kPrecision);
  mpfr_abs(scaled, value_, MPFR_RNDN);
  if (binaryExponent >= -16382) {
    // For 1.0 the binary exponent is 0, stored as 0x3FFF, and scaling by 2^63 puts the leading bit
    // at bit 63.
    bits.signAndExponent |= static_cast<std::uint16_t>(binaryExponent + 16383);
    mpfr_mul_2si(scaled, scaled, 63 - binaryExponent, MPFR_RNDN);
  } else {
    // The stored exponent stays 0 and the significand counts units of 2^-16445, so the smallest
    // denormal gives 1.
    mpfr_mul_2si(scaled, scaled, -kDenormalScale, MPFR_RNDN);
  }
  bits.significand = GetUint64(scaled);
  mpfr_clear(scaled);
  return FromBits(bits);
}

std::string Real::Describe() const {
  return DescribeBits(BitsOf(ToLongDouble()));
}

Real Add(const Real& a, const Real& b) {
  return Rounded([&](mpfr_ptr r) { return mpfr_add(r, a.get(), b.get(), MPFR_RNDN); });
}

Real Sub(const Real& a, const Real& b) {
  return Rounded([&](mpfr_ptr r) { return mpfr_sub(r, a.get(), b.get(), MPFR_RNDN); });
}

Real Mul(const Real& a, const Real& b) {
  return Rounded([&](mpfr_ptr r) { return mpfr_mul(r, a.get(), b.get(), MPFR_RNDN); });
}

Real Div(const Real& a, const Real& b) {
  return Rounded([&](mpfr_ptr r) { return mpfr_div(r, a.get(), b.get(), MPFR_RNDN); });
}

Real RoundToInteger(const Real& a) {
  // mpfr_roundeven takes no rounding mode because ties to even is built in: 2.5 gives 2 and 3.5
  // gives 4.
  return Rounded([&](mpfr_ptr r) { return mpfr_roundeven(r, a.get()); });
}

}  // namespace combcalc::oracle
