// Reads the decimal separator from the user's locale (not from the C
// library's global locale, which the program keeps at "C" for numbers).
// Each program links one form: the window's reads QLocale
// (locale_separator.cpp), combcalc-cli's the C library
// (tools/cli_locale_separator.cpp), combcalc-cli.js Node's Intl
// (web/locale_separator_node.cpp).
#pragma once

#include <string>

namespace combcalc {

// The separator the user's default locale gives, by SeparatorFromLocaleItem.
std::string ReadLocaleDecimalSeparator();

// Makes that the program's decimal separator.
void UpdateDecimalSeparatorFromLocale();

}  // namespace combcalc
