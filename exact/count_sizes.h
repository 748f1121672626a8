// Sizes of counts, for the limits and the digit estimates: logarithms in
// 16-bit fixed point from integers alone, so that every machine draws a
// limit at the same place, and the decimal estimates beyond the limits.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace combcalc::exact_detail {

using Count = std::uint64_t;  // n and k once they are known to be >= 0

// A work figure beyond any limit.
inline constexpr std::uint64_t kBeyond = std::numeric_limits<std::uint64_t>::max();

// log2(x) for x >= 1 in 16-bit fixed point: LgDown never above the true
// value and less than 4 units below it, LgUp never below it.
std::uint64_t LgDown(std::uint64_t x);
std::uint64_t LgUp(std::uint64_t x);
// Whole bits from a fixed-point figure, from above.
std::uint64_t FixedToBits(std::uint64_t fixed);

// Bits of base^exponent, from above; 0 where the power is 0 or 1.
std::uint64_t PowerBits(Count base, Count exponent);
// Bits of C(n, k), from above; 0 where k > n or the count is 1.
std::uint64_t BinomialBits(Count n, Count k);
// Bits of m!, from above, by Stirling's series; 0 for m <= 1.
std::uint64_t FactorialBits(Count m);

// log10(n!), for the partition counts' estimates; the others bound their
// logs in integers alone (exact/log_bounds.h).
double Log10Factorial(Count n);
// The number of digits of a count whose log10 is about this; nothing for
// a negative or non-finite figure.
std::optional<std::uint64_t> DigitsOfLog10(double log10);

}  // namespace combcalc::exact_detail
