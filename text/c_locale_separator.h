// The user's decimal separator as the system's own C interfaces read it, for
// programs without Qt (combcalc-cli): the C library's locale on Unix, the
// user's regional settings on Windows. The window reads the same setting
// through QLocale; both give the same separator for every locale that is
// generated on the machine.
#pragma once

#include <string>

namespace combcalc {

// On Unix, the separator of the locale that LC_ALL, LC_NUMERIC or LANG
// names, the first that is set and not empty, by SeparatorFromLocaleItem. The locale is
// loaded beside the program's own, which stays "C" for numbers. "C", an
// unset environment and a locale that is named but not generated (not in
// `locale -a`) give "."; LC_ALL=de_DE.UTF-8 gives ",". On Windows, the
// separator of the user's regional format (GetLocaleInfoEx's LOCALE_SDECIMAL),
// by the same rule.
std::string CLibraryDecimalSeparator();

}  // namespace combcalc
