/*
 * Provides the pass-through translator and fills numbered placeholders in a pattern.
 */
#include "text/translatable.h"

namespace combcalc {

std::string Untranslated(std::string_view /*context*/, std::string_view source) {
  return std::string(source);
}

std::string FilledText(std::string_view pattern,
                       std::initializer_list<std::string_view> arguments) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9') {
      // A single digit is read, so "%12" gives the first argument followed by "2".
      const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (index < arguments.size()) {
        text += *(arguments.begin() + index);
        ++i;
        continue;
      }
    }
    // An index beyond the arguments also lands here: '%' is copied now, its digit next turn.
    text += pattern[i];
  }
  return text;
}

}  // namespace combcalc
