/*
 * Converts the box texts to integers, calls the routine through its first non-null pointer and
 * formats the result.
 */
#include "window/text/block_road.h"

#include "engine/arithmetic_mode.h"
#include "window/text/number_text.h"

namespace combcalc {

std::string ResultText(const CountingRoutine& routine, InputInteger n, InputInteger k) {
  EnterArithmeticMode();
  if (routine.exact != nullptr) return ExactIntegerToText(routine.exact(n, k));
  if (routine.real != nullptr) return ExtendedRealToText(routine.real(n, k));
  // Reached without a null check, so a routine lacking exact and real must set realOfN.
  return ExtendedRealToText(routine.realOfN(n));
}

std::string ComputeResultText(const CountingRoutine& routine, std::string_view kText,
                              std::string_view nText) {
  const InputInteger k = routine.TakesK() ? TextToInputInteger(kText) : 0;
  const InputInteger n = TextToInputInteger(nText);
  return ResultText(routine, n, k);
}

std::string MessageWithPeriod(std::string_view message) {
  std::string text(message);
  // Compared unsigned, so a last byte of 0x80 or more, as in UTF-8 Cyrillic, counts as above "."
  // (0x2E).
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
    text.push_back('.');
  }
  return text;
}

}  // namespace combcalc
