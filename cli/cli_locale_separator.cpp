// combcalc-cli's decimal separator, from the system's own locale settings
// (text/c_locale_separator.h): the tool links no Qt.
#include "text/c_locale_separator.h"
#include "text/decimal_separator.h"
#include "text/locale_separator.h"

namespace combcalc {

std::string ReadLocaleDecimalSeparator() {
  return CLibraryDecimalSeparator();
}

void UpdateDecimalSeparatorFromLocale() {
  SetDecimalSeparator(ReadLocaleDecimalSeparator());
}

}  // namespace combcalc
