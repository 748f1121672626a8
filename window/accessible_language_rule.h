// Which language assistive technology hears, as data that the window and
// the web page both follow. No toolkit here, so that the page writer can
// hand the page the same rule.
//
// For the user's UI languages, most wanted first:
//   1. the first whose primary subtag ("de" of "de-DE") the window speaks:
//      that language;
//   2. otherwise, when every one of them is a locale that names no language
//      (the C library's "C" or "POSIX"), or there are none: the window's own;
//   3. otherwise: the language of a user whom the window does not speak,
//      where the window speaks it.
// {"de-DE", "fr-FR"} -> "en"; {"C"} -> "ru"; {"ru-RU", "en"} -> "ru".
#pragma once

#include <array>
#include <string_view>

namespace combcalc {

struct AccessibleLanguageRule {
  // The source language of every accessible text: the captions' language.
  std::string_view sourceLanguage;
  // Primary subtags, in lower case, that stand for no language at all.
  std::array<std::string_view, 2> languagelessLocales;
  std::string_view foreignUserLanguage;
};

inline constexpr AccessibleLanguageRule kAccessibleLanguageRule{
    .sourceLanguage = "ru",
    .languagelessLocales = {"c", "posix"},
    .foreignUserLanguage = "en",
};

}  // namespace combcalc
