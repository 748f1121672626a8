// The other hosts' floating formats, decoded and encoded in integers: what
// SoftExtended's conversions from and to double and long double do on a
// host whose long double is IEEE binary128 (aarch64, wasm32) or binary64.
// Declared here so that every host's branch can be tested on any host.
#pragma once

#include <cstdint>

#include "engine/soft_extended.h"

namespace combcalc {

// The value of an IEEE binary64 bit pattern, exact; a signalling NaN is an
// invalid operand (EInvalidOp), as loading one is on the x87 unit.
SoftExtended FromBinary64Bits(std::uint64_t bits);
// The nearest binary64 (ties to even; an infinity beyond its range, a
// denormal or zero below it): SoftExtended::FromBits(0x3FFF, 0xFFFFFFFFFFFFFC00),
// 2 - 2^-54, is a tie and gives the bits of 2.0.
std::uint64_t ToBinary64Bits(SoftExtended x);

struct Binary128Bits {
  std::uint64_t high;  // sign, 15-bit exponent, top 48 fraction bits
  std::uint64_t low;
};
// The value of an IEEE binary128 bit pattern rounded once to 64 significant
// bits (ties to even, gradual underflow, EOverflow past the largest finite
// value). NaNs keep their sign, their quiet bit and the top of their payload.
SoftExtended FromBinary128Bits(Binary128Bits bits);
// Exact: every extended value is a binary128 value. NaNs and unsupported
// encodings give NaNs.
Binary128Bits ToBinary128Bits(SoftExtended x);

}  // namespace combcalc
