#include "text/c_locale_separator.h"

#include <iterator>
#include <string>

#include "engine/platform.h"
#include "text/decimal_separator.h"

#if COMBCALC_WINDOWS
#include <windows.h>
#else
#include <langinfo.h>
#include <locale.h>
#endif

namespace combcalc {

#if COMBCALC_WINDOWS
std::string CLibraryDecimalSeparator() {
  // Windows keeps the separator in the user's regional settings, where
  // QLocale::system() reads it too; the C library's locales there are a
  // separate, older table.
  wchar_t item[16];
  const int units = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, item,
                                    static_cast<int>(std::size(item)));
  if (units <= 1) return SeparatorFromLocaleItem(".");
  char utf8[64];
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, item, units - 1, utf8,
                                        static_cast<int>(std::size(utf8)), nullptr, nullptr);
  if (bytes <= 0) return SeparatorFromLocaleItem(".");
  return SeparatorFromLocaleItem(std::string(utf8, static_cast<std::size_t>(bytes)));
}
#else
std::string CLibraryDecimalSeparator() {
  // The name "" makes the C library itself pick LC_ALL, then LC_NUMERIC, then
  // LANG: the same order QLocale::system() follows.
  const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return SeparatorFromLocaleItem(".");
  std::string separator = SeparatorFromLocaleItem(nl_langinfo_l(RADIXCHAR, user));
  freelocale(user);
  return separator;
}
#endif

}  // namespace combcalc
