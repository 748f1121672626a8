/*
 * Cuts the middle out of an overlong UTF-16 message, dropping whole a surrogate pair that either
 * cut would split.
 */
#include "text/shown_error_ends.h"

namespace combcalc {

namespace {
bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}
}  // namespace

std::u16string ShownErrorEnds(std::u16string_view message) {
  const auto size = static_cast<std::ptrdiff_t>(message.size());
  // From 802 units on, the tail starts at 402 or later, so the ends cannot overlap and both
  // indexes stay in range.
  if (size <= 2 * kShownEnds + 1) return std::u16string(message);
  auto head = static_cast<std::size_t>(kShownEnds);
  if (IsHighSurrogate(message[head - 1])) --head;
  auto tail = static_cast<std::size_t>(size - kShownEnds);
  if (IsLowSurrogate(message[tail])) ++tail;
  std::u16string shown(message.substr(0, head));
  shown += kShownCut;
  shown += message.substr(tail);
  return shown;
}

}  // namespace combcalc
