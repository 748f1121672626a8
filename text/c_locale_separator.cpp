#include "text/c_locale_separator.h"

#include <langinfo.h>
#include <locale.h>

#include "text/decimal_separator.h"

namespace combcalc {

std::string CLibraryDecimalSeparator() {
  // The name "" makes the C library itself pick LC_ALL, then LC_NUMERIC, then
  // LANG: the same order QLocale::system() follows.
  const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return SeparatorFromLocaleItem(".");
  std::string separator = SeparatorFromLocaleItem(nl_langinfo_l(RADIXCHAR, user));
  freelocale(user);
  return separator;
}

}  // namespace combcalc
