/*
 * Keeps the separator in one static string and tests whether a locale's text is a single UTF-8
 * character. SetDecimalSeparator stores what it gets unchecked; only SeparatorFromLocaleItem
 * applies the test.
 */
#include "text/decimal_separator.h"

#include <algorithm>

namespace combcalc {

namespace {
std::string& CurrentSeparator() {
  static std::string separator = ".";
  return separator;
}

bool IsOneUtf8Character(std::string_view text) {
  if (text.empty()) return false;
  const auto lead = static_cast<unsigned char>(text.front());
  // The lead byte's high bits give the length: 0xD9 starts with 110, so two bytes; a stray
  // continuation byte gives 0 and is refused.
  std::size_t length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
  if (length == 0 || text.size() != length) return false;
  return std::all_of(text.begin() + 1, text.end(),
                     [](char c) { return (static_cast<unsigned char>(c) >> 6) == 0x2; });
}
}  // namespace

const std::string& DecimalSeparator() {
  return CurrentSeparator();
}

void SetDecimalSeparator(std::string_view separator) {
  CurrentSeparator() = separator;
}

std::string SeparatorFromLocaleItem(std::string_view item) {
  return IsOneUtf8Character(item) ? std::string(item) : std::string(".");
}

}  // namespace combcalc
