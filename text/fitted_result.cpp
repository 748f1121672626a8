#include "text/fitted_result.h"

#include <cstddef>

namespace combcalc {

namespace {

constexpr std::string_view kEllipsis = "…";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string FittedResultText(std::string_view text, int available,
                             const std::function<int(std::string_view)>& width) {
  const std::size_t exponentAt = text.find('E');
  if (exponentAt == std::string_view::npos || width(text) <= available) return std::string(text);
  const std::string_view significand = text.substr(0, exponentAt);
  const std::string_view exponent = text.substr(exponentAt);
  // What always stays: the sign, the first digit and the separator that
  // follows it (one or more bytes, whatever the locale's is); the rest of
  // the significand is digits, which may be cut anywhere.
  std::size_t kept = 0;
  while (kept < significand.size() && !IsDigit(significand[kept])) ++kept;
  if (kept < significand.size()) ++kept;
  while (kept < significand.size() && !IsDigit(significand[kept])) ++kept;
  const std::string_view head = significand.substr(0, kept);
  const std::string_view digits = significand.substr(kept);
  if (digits.empty()) return std::string(text);

  // Most digits first, the leading ones given the odd one: the first
  // candidate that fits is the longest.
  for (std::size_t shown = digits.size(); shown-- > 0;) {
    const std::size_t trailing = shown / 2;
    const std::size_t leading = shown - trailing;
    std::string candidate(head);
    candidate.append(digits.substr(0, leading))
        .append(kEllipsis)
        .append(digits.substr(digits.size() - trailing))
        .append(exponent);
    if (width(candidate) <= available || shown == 0) return candidate;
  }
  return std::string(head).append(kEllipsis).append(exponent);
}

}  // namespace combcalc
