// The host formats decoded and encoded in integers
// (soft_extended_formats.h), and through them the software extended real's
// conversions from and to the host's double and long double.
#include "engine/soft_extended_formats.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <utility>

#include "engine/soft_extended.h"
#include "engine/soft_extended_words.h"
#include "engine/x87_storage.h"

namespace combcalc {

using soft_extended_words::Canonical;
using soft_extended_words::Classify;
using soft_extended_words::ExponentOf;
using soft_extended_words::Infinity;
using soft_extended_words::kBias;
using soft_extended_words::kHalf;
using soft_extended_words::Kind;
using soft_extended_words::kIntegerBit;
using soft_extended_words::kQuietBit;
using soft_extended_words::kSpecialExponent;
using soft_extended_words::Pack;
using soft_extended_words::RaiseInvalid;
using soft_extended_words::RoundAndPackWide;
using soft_extended_words::ShiftRightSticky;
using soft_extended_words::SignField;
using soft_extended_words::SignOf;
using soft_extended_words::Unpack;
using soft_extended_words::Unpacked;
using soft_extended_words::Wide;
using soft_extended_words::Zero;

namespace {

// A binary NaN with its sign and the top of its payload; the quiet bit lands
// on bit 62. A signalling payload that would vanish keeps its lowest bit.
SoftExtended NaNFromPayload(bool negative, uint64_t topPayload) {
  uint64_t significand = kIntegerBit | topPayload;
  if (significand == kIntegerBit) significand |= 1;
  return SoftExtended::FromBits(static_cast<uint16_t>(SignField(negative) | kSpecialExponent),
                                significand);
}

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
    return SoftExtended::FromBits(X87SignAndExponent(value), X87Significand(value));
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
    result = X87FromFields<Host>(x.SignAndExponent(), x.Significand());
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

SoftExtended::SoftExtended(double value) {
  static_assert(sizeof(double) == 8 && std::numeric_limits<double>::digits == 53,
                "double must be IEEE binary64");
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);  // std::bit_cast is missing from some targets' libraries
  *this = FromBinary64Bits(bits);
}

SoftExtended::SoftExtended(long double value) {
  *this = FromHost(value);
}

SoftExtended::operator long double() const {
  return ToHost<long double>(*this);
}

std::ostream& operator<<(std::ostream& out, SoftExtended x) {
  return out << static_cast<long double>(x);
}

}  // namespace combcalc
