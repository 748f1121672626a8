// The program's one decimal separator, written at start-up and whenever the
// user's locale settings change, read by every conversion of a real.
#pragma once

#include <string>
#include <string_view>

namespace combcalc {

// "." until the first SetDecimalSeparator.
const std::string& DecimalSeparator();
void SetDecimalSeparator(std::string_view separator);

// The separator a locale item gives: the item itself when it is exactly one
// character (one UTF-8 code point, so "٫" counts as one), otherwise ".".
std::string SeparatorFromLocaleItem(std::string_view item);

}  // namespace combcalc
