// Reads the decimal separator from the user's locale (not from the C
// library's global locale, which the program keeps at "C" for numbers).
// The seam between the text rules and the platform: each program links one
// form, the window combcalc_qt_locale (QLocale, window/locale_separator.cpp),
// combcalc-cli combcalc_cli_locale (the C library,
// cli/cli_locale_separator.cpp), combcalc-cli.js combcalc_node_locale
// (Node's Intl, web/locale_separator_node.cpp).
#pragma once

#include <string>

namespace combcalc {

// The separator the user's default locale gives, by SeparatorFromLocaleItem.
std::string ReadLocaleDecimalSeparator();

// Makes that the program's decimal separator.
void UpdateDecimalSeparatorFromLocale();

}  // namespace combcalc
