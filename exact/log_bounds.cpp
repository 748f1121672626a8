#include "exact/log_bounds.h"

#include <bit>

namespace combcalc::exact_detail {

namespace {

constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
// lg(e) = 1 + this, lg(2 pi) = 2 + this, log10(2) = this, all 2^-64 units
// rounded down (the bounds below allow for the rounding).
constexpr Lg kLgE{1, 0x71547652b82fe177};
constexpr Lg kLgTwoPi{2, 0xa6c873498ddf75b0};
constexpr std::uint64_t kLog10Two = 0x4d104d427de7fbcc;
// lg(e)/2 in 2^-64 units, rounded down.
constexpr std::uint64_t kHalfLgE = 0xb8aa3b295c17f0bb;
// Margin of the rounded steps, far above their sum.
constexpr std::uint64_t kSlack = 1024;

// The high and low words of a * b.
Lg Multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t aLow = a & 0xffffffffu;
  const std::uint64_t aHigh = a >> 32;
  const std::uint64_t bLow = b & 0xffffffffu;
  const std::uint64_t bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xffffffffu) + (lowHigh & 0xffffffffu);
  return {aHigh * bHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & 0xffffffffu)};
}

Lg Add(Lg a, Lg b) {
  const std::uint64_t fraction = a.fraction + b.fraction;
  return {a.whole + b.whole + (fraction < a.fraction ? 1 : 0), fraction};
}
Lg Subtract(Lg a, Lg b) {
  return {a.whole - b.whole - (a.fraction < b.fraction ? 1 : 0), a.fraction - b.fraction};
}
Lg Scale(Lg a, std::uint64_t factor) {
  const Lg product = Multiply(a.fraction, factor);
  return {a.whole * factor + product.whole, product.fraction};
}
Lg Units(std::uint64_t units) {
  return {0, units};
}
bool Negative(Lg a) {
  return (a.whole & kHalf) != 0;
}

// log2(x) from below: the mantissa squared bit by bit, each square
// truncated; the shortfall stays below a few units.
Lg LgDownOf(std::uint64_t x) {
  const int exponent = static_cast<int>(std::bit_width(x)) - 1;
  std::uint64_t mantissa = x << (63 - exponent);  // [1, 2) as 1.63
  std::uint64_t fraction = 0;
  for (int bit = 63; bit >= 0; --bit) {
    const std::uint64_t square = Multiply(mantissa, mantissa).whole;  // v^2 as 2.62
    if (square >= kHalf) {
      mantissa = square;
      fraction |= std::uint64_t{1} << bit;
    } else {
      mantissa = square << 1;
    }
  }
  return {static_cast<std::uint64_t>(exponent), fraction};
}

}  // namespace

LgRange LgOf(std::uint64_t x) {
  if (x <= 1) return {};
  const Lg low = LgDownOf(x);
  return {low, Add(low, Units(kSlack))};
}

LgRange operator+(const LgRange& a, const LgRange& b) {
  return {Add(a.low, b.low), Add(a.high, b.high)};
}
LgRange operator-(const LgRange& a, const LgRange& b) {
  return {Subtract(a.low, b.high), Subtract(a.high, b.low)};
}
LgRange operator*(const LgRange& a, std::uint64_t factor) {
  return {Scale(a.low, factor), Scale(a.high, factor)};
}
LgRange ShiftDown(const LgRange& a, std::uint64_t lowBelow, std::uint64_t highBelow) {
  return {Subtract(a.low, Units(lowBelow)), Subtract(a.high, Units(highBelow))};
}

// ln m! - (m ln m - m + ln(2 pi m)/2) lies in (1/(12m + 1), 1/(12m)).
LgRange LgFactorial(std::uint64_t m) {
  if (m <= 1) return {};
  const LgRange lgM = LgOf(m);
  const LgRange e{kLgE, Add(kLgE, Units(1))};
  const LgRange twoPi{kLgTwoPi, Add(kLgTwoPi, Units(1))};
  LgRange sum = lgM * m - e * m;
  // (lg(2 pi) + lg m) / 2, halved after the sum, rounding outwards.
  const LgRange twice = twoPi + lgM;
  const auto halve = [](Lg a) { return Lg{a.whole >> 1, (a.fraction >> 1) | (a.whole << 63)}; };
  sum = sum + LgRange{halve(twice.low), Add(halve(twice.high), Units(1))};
  // lg(e) / (12 m) is (lg(e)/2) / (6 m); over 12 m + 1 it is above
  // (lg(e)/2) / (6 m + 1).
  const std::uint64_t below = kHalfLgE / (6 * m + 1);
  const std::uint64_t above = kHalfLgE / (6 * m) + 2;
  return {Add(sum.low, Units(below)), Add(sum.high, Units(above))};
}

// !m = round(m!/e): for m >= 2, m!/e +- 1/2 lies within a factor
// (1 +- 1/m!) of m!/e, a fraction of a unit once m!/e exceeds 2^64; the
// small ones are exact.
LgRange LgSubfactorial(std::uint64_t m) {
  if (m <= 20) {
    std::uint64_t value = 1;  // !0
    for (std::uint64_t j = 1; j <= m; ++j) value = j * value + (j % 2 == 0 ? 1 : 0) - (j % 2);
    return LgOf(value);
  }
  const LgRange e{kLgE, Add(kLgE, Units(1))};
  const LgRange divided = LgFactorial(m) - e;
  return {Subtract(divided.low, Units(2)), Add(divided.high, Units(2))};
}

bool LgAtMost(const Lg& a, const Lg& b) {
  return !Negative(Subtract(b, a));
}

std::optional<std::uint64_t> DigitsOf(const LgRange& range) {
  // log10 = log2 * log10(2); the whole part of that, plus one.
  const auto digits = [](Lg lg, bool up) -> std::uint64_t {
    if (Negative(lg)) return 1;
    const Lg whole = Multiply(lg.whole, kLog10Two);
    Lg value = Add(whole, Units(Multiply(lg.fraction, kLog10Two).whole));
    // log10(2) rounded down loses less than a unit per whole bit.
    if (up) value = Add(value, Units(lg.whole + kSlack));
    return value.whole + 1;
  };
  const std::uint64_t low = digits(range.low, false);
  const std::uint64_t high = digits(range.high, true);
  if (high - low > 1) return std::nullopt;
  if (high == low) return low;
  const Lg width = Subtract(range.high, range.low);
  return digits(Add(range.low, {width.whole >> 1, (width.fraction >> 1) | (width.whole << 63)}),
                false);
}

}  // namespace combcalc::exact_detail
