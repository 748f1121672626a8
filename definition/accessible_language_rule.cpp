#include "definition/accessible_language_rule.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace combcalc {

namespace {
constexpr std::array<std::string_view, 3> kNoLanguage{"", "c", "posix"};
constexpr AccessibleLanguageRule kRule{"ru", "en", kNoLanguage, "-_.@"};

bool Contains(std::span<const std::string_view> list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The primary subtag in lower case: "en-Latn-US", "en_US" and "EN" give "en".
std::string PrimaryLanguage(std::string_view uiLanguage) {
  std::string language(uiLanguage.substr(0, uiLanguage.find_first_of(kRule.subtagEnds)));
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return language;
}
}  // namespace

const AccessibleLanguageRule& TheAccessibleLanguageRule() {
  return kRule;
}

std::string ChooseAccessibleLanguage(std::span<const std::string> uiLanguages,
                                     std::span<const std::string> translated) {
  bool namesALanguage = false;
  for (const std::string& uiLanguage : uiLanguages) {
    std::string language = PrimaryLanguage(uiLanguage);
    // A Russian user who also reads English hears Russian: the first
    // language the user names wins, not the first that has a translation.
    if (language == kRule.source ||
        std::find(translated.begin(), translated.end(), language) != translated.end()) {
      return language;
    }
    namesALanguage = namesALanguage || !Contains(kRule.noLanguage, language);
  }
  const bool speaksForeign =
      std::find(translated.begin(), translated.end(), kRule.foreign) != translated.end();
  return std::string(namesALanguage && speaksForeign ? kRule.foreign : kRule.source);
}

}  // namespace combcalc
