/*
 * Turns the two box texts into a result text in three steps: the texts become integers, the
 * routine runs on them, and its integer or real result is formatted. Nothing is caught here, so an
 * error from any step reaches the caller.
 */
#include "text/block_road.h"

#include "engine/arithmetic_mode.h"
#include "text/number_text.h"

namespace combcalc {

RoutineResult CallRoutine(const CountingRoutine& routine, InputInteger n, InputInteger k) {
  EnterArithmeticMode();
  RoutineResult result;
  result.kind = routine.Kind();
  if (routine.exact != nullptr) {
    result.integer = routine.exact(n, k);
  } else {
    // A routine with neither exact nor real set must have realOfN, which is called unchecked.
    result.real = routine.real != nullptr ? routine.real(n, k) : routine.realOfN(n);
  }
  return result;
}

std::string ResultTextOf(const RoutineResult& result) {
  if (result.kind == ResultKind::kExactInteger) return ExactIntegerToText(result.integer);
  return ExtendedRealToText(result.real);
}

std::string ResultText(const CountingRoutine& routine, InputInteger n, InputInteger k) {
  return ResultTextOf(CallRoutine(routine, n, k));
}

ClickArguments ConvertArguments(const CountingRoutine& routine, std::string_view kText,
                                std::string_view nText) {
  // Separate statements fix the order: with both texts bad, the error is the one for k.
  const InputInteger k = routine.TakesK() ? TextToInputInteger(kText) : 0;
  const InputInteger n = TextToInputInteger(nText);
  return {n, k};
}

std::string ComputeResultText(const CountingRoutine& routine, std::string_view kText,
                              std::string_view nText) {
  const ClickArguments arguments = ConvertArguments(routine, kText, nText);
  return ResultText(routine, arguments.n, arguments.k);
}

std::string MessageWithPeriod(std::string_view message) {
  std::string text(message);
  // Compared unsigned, since the bytes of non-ASCII UTF-8 letters would be negative as signed
  // chars and get no period.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
    text.push_back('.');
  }
  return text;
}

}  // namespace combcalc
