// Whole rows of software extended reals divided at once (soft_extended.h):
// the same bits as the steps of operator/, each divisor's reciprocal looked up once.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/soft_extended.h"
#include "engine/soft_extended_words.h"

namespace combcalc {

using soft_extended_words::DivideByShortReciprocal;
using soft_extended_words::DivideSignificand;
using soft_extended_words::ExponentOf;
using soft_extended_words::HasShortSignificand;
using soft_extended_words::kBias;
using soft_extended_words::kReciprocals;
using soft_extended_words::kTableSize;
using soft_extended_words::Reciprocal;
using soft_extended_words::ShortQuotient;

void DivideEachByInteger(SoftExtended* values, std::size_t count, std::uint32_t divisor) {
  const SoftExtended d(divisor);
  // One reciprocal for the whole row; the loop body is the division's short
  // path inline, and the values are independent, so their multiplications
  // overlap.
  if (divisor == 0 || !HasShortSignificand(d.Significand())) {
    for (std::size_t i = 0; i < count; ++i) values[i] = values[i] / d;
    return;
  }
  const Reciprocal m = kReciprocals[(d.Significand() >> 53) - kTableSize];
  const unsigned dExponent = ExponentOf(d.SignAndExponent());
  for (std::size_t i = 0; i < count; ++i) {
    if (!DivideByShortReciprocal(values[i], m, dExponent, 0, &values[i])) [[unlikely]] {
      values[i] = values[i] / d;
    }
  }
}

void DivideByOwnRuns(SoftExtended* values, std::size_t count) {
  // The short form keeps the values as significands and exponents and
  // needs every quotient to stay normal: positive normal values whose
  // exponents stay above the bits the runs take away (bit_width(j) at
  // most for each j). Any other row is divided step by step.
  constexpr std::size_t kLongestShortRow = 2048;
  bool shortForm = count <= kLongestShortRow;
  int runBits = 0;
  for (std::size_t i = 0; i < count && shortForm; ++i) {
    if (i >= 2) runBits += static_cast<int>(std::bit_width(i));
    const uint16_t word = values[i].SignAndExponent();
    shortForm = word < 0x7FFF && (values[i].Significand() >> 63) != 0 &&
                static_cast<int>(word) - runBits >= 1;
  }
  if (!shortForm) {
    for (std::size_t j = 2; j < count; ++j) {
      DivideEachByInteger(values + j, count - j, static_cast<std::uint32_t>(j));
    }
    return;
  }
  std::array<uint64_t, kLongestShortRow> significands{};
  std::array<int, kLongestShortRow> exponents{};
  for (std::size_t i = 0; i < count; ++i) {
    significands[i] = values[i].Significand();
    exponents[i] = values[i].SignAndExponent();
  }
  // Step j divides every value from i = j on, so value i sees 2, 3, ..., i
  // in this order; the values of a step are independent, so their
  // multiplications overlap.
  for (std::size_t j = 2; j < count; ++j) {
    const SoftExtended divisor(static_cast<std::uint64_t>(j));
    const Reciprocal m = kReciprocals[(divisor.Significand() >> 53) - kTableSize];
    const int drop = static_cast<int>(divisor.SignAndExponent()) - kBias + 1;
    for (std::size_t i = j; i < count; ++i) {
      const ShortQuotient q = DivideSignificand(significands[i], m);
      significands[i] = q.significand;
      exponents[i] += q.exponentGain - drop;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    values[i] = SoftExtended::FromBits(static_cast<uint16_t>(exponents[i]), significands[i]);
  }
}

}  // namespace combcalc
