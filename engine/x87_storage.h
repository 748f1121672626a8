// The x87 unit's ten-byte storage, in a host floating type that holds it
// (a long double of 64 significand bits): significand, integer bit
// included, in bytes 0..7, sign and biased exponent in bytes 8..9,
// little-endian. These three functions are the only code that touches
// those bytes:
//   X87Significand(-1.5L) == 0xC000000000000000,
//   X87SignAndExponent(-1.5L) == 0xBFFF.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace combcalc {

// Only a little-endian host holds the unit's storage as it is; a host of
// the other byte order is refused where the code asks for these bytes.
template <typename Host>
concept X87Storage = std::numeric_limits<Host>::digits == 64 &&
                     sizeof(Host) >= 10 && std::endian::native == std::endian::little;

template <X87Storage Host>
Host X87FromFields(std::uint16_t signAndExponent, std::uint64_t significand) {
  Host value = 0;
  std::memcpy(&value, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &signAndExponent,
              sizeof signAndExponent);
  return value;
}

template <X87Storage Host>
std::uint64_t X87Significand(Host value) {
  std::uint64_t significand = 0;
  std::memcpy(&significand, &value, sizeof significand);
  return significand;
}

template <X87Storage Host>
std::uint16_t X87SignAndExponent(Host value) {
  std::uint16_t signAndExponent = 0;
  std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8,
              sizeof signAndExponent);
  return signAndExponent;
}

}  // namespace combcalc
