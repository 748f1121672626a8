// Second readings of the number text rules, written for checking: the input
// integer form read plainly from the rule's wording, the two-stage decimal
// rounding of an extended real replayed on the MPFR model, and the exact
// decimal value of an extended real from GMP integers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/numeric_types.h"

namespace combcalc::oracle {

// nullopt where the rule raises the conversion error.
std::optional<std::int32_t> ReadInputInteger(std::string_view text);
// "'<text>' is not a valid integer value"
std::string NotAnIntegerMessage(std::string_view text);
// The error box's text for a message: a period appended when the last
// character codes above ".".
std::string ErrorBoxText(std::string_view message);

struct DecimalDigits {
  std::string digits;  // no trailing zero; "" for zero and denormals
  int exponent = 0;    // |v| ~ 0.digits * 10^exponent
  bool negative = false;
  bool operator==(const DecimalDigits&) const = default;
};

// The rule's two roundings (to 18 digits by the fixed power-of-ten scaling,
// then half up to 15 by the 16th digit) for a finite value whose stored
// exponent is neither 0 nor 0x7FFF. nullopt where the exponent estimate is
// one too high and the scaled value stays below 10^17, which the rule
// leaves open (only below 2^-680).
std::optional<DecimalDigits> TwoStageDigits(ExtendedReal value);

// The exact value rounded to 15 significant digits. When the exact value
// lies within one unit of the 18th digit of a 15-digit midpoint, the
// two-stage rounding may land on the other neighbour: alternative is then
// set to it.
struct ExactRounding {
  DecimalDigits nearest;
  std::optional<DecimalDigits> alternative;
};
ExactRounding RoundExactly(ExtendedReal value);

// Fixed notation for exponents -3..15, scientific otherwise.
std::string LayOut(const DecimalDigits& form, std::string_view separator);

struct RealTextTally {
  long texts = 0;
  long twoStageDiffers = 0;    // two-stage digits not the nearest 15-digit value
  long estimateCorrected = 0;  // values below 2^-680 that needed the open case
  long unnormals = 0;          // bit patterns the unit rejects; only length checked
};

// Empty when text is what ExtendedRealToText must give for value, otherwise
// a description of the difference.
std::string CheckRealText(ExtendedReal value, std::string_view text, std::string_view separator,
                          RealTextTally* tally = nullptr);

}  // namespace combcalc::oracle
