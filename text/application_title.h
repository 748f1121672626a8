// The application title: the program file's name without its folder and
// without everything from its first full stop on, every character after the
// first in lower case. A folder ends in "/" or "\" and a drive letter
// ("C:") ends a name's prefix too, so that Windows paths give the same. In UTF-16 units, as the
// toolkit's strings count; the lower case is the front end's own (the toolkit's case mapping),
// handed in as `lower`, and the first character stays whole when it is a surrogate pair.
// "/usr/bin/CombCalc.x86_64" gives "Combcalc", and "C:\Apps\combcalc 1.0\combcalc.exe" gives
// "combcalc".
#pragma once

#include <string>
#include <string_view>

namespace combcalc {

using LowerCase = std::u16string (*)(std::u16string_view);

std::u16string ApplicationTitleFromFileName(std::u16string_view path, LowerCase lower);

}  // namespace combcalc
