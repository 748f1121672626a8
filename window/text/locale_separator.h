// Reads the decimal separator from the user's locale (not from the C
// library's locale, which the program keeps at "C" for numbers).
#pragma once

#include <string>

namespace combcalc {

// The separator the user's default locale gives, by SeparatorFromLocaleItem.
std::string ReadLocaleDecimalSeparator();

// Makes that the program's decimal separator.
void UpdateDecimalSeparatorFromLocale();

}  // namespace combcalc
