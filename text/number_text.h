// The conversions between box texts and numbers. They do not depend on the
// C library's locale or on any toolkit; texts are UTF-8, and only ASCII
// characters have a meaning inside a number.
#pragma once

#include <string>
#include <string_view>

#include "engine/numeric_types.h"

namespace combcalc {

// Reads a 32-bit integer: leading spaces (code 32 only), at most one sign,
// then decimal digits (magnitude up to 2147483647, 2147483648 after "-") or a
// hexadecimal prefix "$", "x", "X", "0x", "0X" and up to eight significant
// hexadecimal digits read as two's complement ("-$FFFFFFFF" == 1). Nothing
// may follow the last digit. Anything else raises EConvertError with
// "'<text>' is not a valid integer value".
InputInteger TextToInputInteger(std::string_view text);

// Plain decimal: ExactIntegerToText(-8) == "-8".
std::string ExactIntegerToText(ExactInteger value);

// General format with 15 significant digits. The digits are found in two
// roundings, to 18 digits by binary scaling and then half up to 15 by the
// 16th digit alone, so the text is not always the correctly rounded value:
// the extended real nearest 1.2345678901234549999 gives "1.23456789012346".
// Fixed notation for decimal exponents -3..15 ("0.0001", "999999999999999"),
// scientific otherwise ("1E15", "1.23E-5"); zero and denormals give "0".
std::string ExtendedRealToText(ExtendedReal value, std::string_view decimalSeparator);
// The same with the program's current decimal separator.
std::string ExtendedRealToText(ExtendedReal value);

// The decimal form behind ExtendedRealToText: |v| rounded to the digits is
// 0.digits * 10^exponent.
struct DecimalForm {
  enum class Kind { kFinite, kInfinite, kNotANumber };
  Kind kind = Kind::kFinite;
  std::string digits;  // 0 to 15 digits, empty for zero and denormals
  int exponent = 0;
  bool negative = false;
};
DecimalForm ToDecimalForm(ExtendedReal value);
// ExtendedRealToText of the value whose form this is.
std::string DecimalFormToText(const DecimalForm& form, std::string_view decimalSeparator);
std::string DecimalFormToText(const DecimalForm& form);

}  // namespace combcalc
