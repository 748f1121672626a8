// The window's reader of the user's decimal separator (QLocale) and
// combcalc-cli's (the C library, or Windows' regional settings) on the
// settings this process was started with: both must give the separator
// named on the command line.
//
//   locale_separator_probe EXPECTED
//
// Exit status 0 when both give it, 1 when one does not, 77 (a skip for
// ctest) when a locale the settings name is not generated on this machine.
#include "engine/platform.h"

#if COMBCALC_POSIX
#include <locale.h>
#endif

#include <cstdlib>
#include <iostream>
#include <string>

#include "text/c_locale_separator.h"
#include "text/locale_separator.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: locale_separator_probe EXPECTED\n";
    return 2;
  }
#if COMBCALC_POSIX
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* name = std::getenv(variable);
    if (name == nullptr || *name == '\0') continue;
    const locale_t named = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    if (named == static_cast<locale_t>(nullptr)) {
      std::cout << "skipped: " << variable << "=" << name
                << " is not a generated locale here (tools/install-deps.sh test generates it)\n";
      return 77;
    }
    freelocale(named);
  }
#endif
  const std::string expected = argv[1];
  const std::string cLibrary = combcalc::CLibraryDecimalSeparator();
  const std::string qt = combcalc::ReadLocaleDecimalSeparator();
  std::cout << "C library: '" << cLibrary << "', QLocale: '" << qt << "', expected: '" << expected
            << "'\n";
  return cLibrary == expected && qt == expected ? 0 : 1;
}
