// How the window and the page choose the language of what assistive
// technology hears, from the user's languages. No toolkit: the Qt window
// calls it with QLocale's UI languages, and the page with the browser's
// (web/page_rules.cpp).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace combcalc {

struct AccessibleLanguageRule {
  // The language of the tables' texts, the window's own.
  std::string_view source;
  // For a user who names languages, none of which the window speaks.
  std::string_view foreign;
  // Primary subtags that name no language (an empty name, the C and POSIX
  // locales): a user who names only these hears the source language.
  std::span<const std::string_view> noLanguage;
  // Where a UI language's primary subtag ends: "en-US", "en_US.UTF-8",
  // "en@euro".
  std::string_view subtagEnds;
};

const AccessibleLanguageRule& TheAccessibleLanguageRule();

// The language to speak for the user's UI languages, most wanted first: the
// first whose primary subtag is the source language or a translated one;
// otherwise the foreign language if the user names any language at all and
// the window speaks it, and the source language if not.
// {"de-DE", "en-US"} -> "en"; {"ru", "en"} -> "ru"; {"de-DE", "fr-FR"} -> "en";
// {"C"} -> "ru"; {} -> "ru".
std::string ChooseAccessibleLanguage(std::span<const std::string> uiLanguages,
                                     std::span<const std::string> translated);

}  // namespace combcalc
