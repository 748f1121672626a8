// Bounds of log2 of a count in integer fixed point (64 fraction bits), for
// the digit estimates beyond the limits: no floating point, so every build
// gives the same digits. The arithmetic wraps as two's complement, so a
// difference may pass below 0 on its way.
#pragma once

#include <cstdint>
#include <optional>

namespace combcalc::exact_detail {

struct Lg {
  std::uint64_t whole = 0;
  std::uint64_t fraction = 0;  // in units of 2^-64
};

// low <= log2(count) <= high.
struct LgRange {
  Lg low;
  Lg high;
};

// log2(x) for x >= 1 (0 for x = 0, which no caller passes).
LgRange LgOf(std::uint64_t x);
// log2(m!), by Stirling's series and its error bounds.
LgRange LgFactorial(std::uint64_t m);
// log2(round(m!/e)) = log2(!m), m >= 2.
LgRange LgSubfactorial(std::uint64_t m);

LgRange operator+(const LgRange& a, const LgRange& b);
LgRange operator-(const LgRange& a, const LgRange& b);
LgRange operator*(const LgRange& a, std::uint64_t factor);
// A known factor within [2^low, 2^high] for low <= high <= 0, given as
// the bits below 0: lo = -low, hi = -high in units of 2^-64 (at most 1 bit).
LgRange ShiftDown(const LgRange& a, std::uint64_t lowBelow, std::uint64_t highBelow);

// The count's number of decimal digits where the range fixes it; where it
// holds a power of ten, the digits of its middle (within one digit either
// way); nullopt where it spans more. An exact power of ten is the caller's
// to know: DigitsOf(LgOf(1000)) may give 3 or 4.
std::optional<std::uint64_t> DigitsOf(const LgRange& range);

// Whether a <= b, read as signed.
bool LgAtMost(const Lg& a, const Lg& b);

}  // namespace combcalc::exact_detail
