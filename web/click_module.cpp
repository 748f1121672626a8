// The page's WebAssembly module: the road of one click, for the Web Worker
// that runs the page's computations. The worker writes the routine's name
// and the k and n texts (UTF-8) into the input buffer and calls
// CombcalcClick; the answer, a result text or the error box's message,
// stays in the answer buffer until the next call. No exception leaves the
// module.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

#include "engine/arithmetic_mode.h"
#include "engine/routine_table.h"
#include "window/text/block_road.h"
#include "window/text/click_answer.h"
#include "window/text/decimal_separator.h"

namespace {

std::string& InputBuffer() {
  static std::string buffer;
  return buffer;
}

std::string& Answer() {
  static std::string answer;
  return answer;
}

enum ClickOutcome : int { kResult = 0, kError = 1, kNoSuchRoutine = 2 };

// The message the desktop window's error box shows for an error in flight.
std::string ErrorBoxMessage(const std::exception_ptr& error) {
  return combcalc::ErrorBoxText(error);
}

}  // namespace

extern "C" {

// Room for `bytes` bytes of input; its address, valid until the next call.
EMSCRIPTEN_KEEPALIVE char* CombcalcInputBuffer(std::size_t bytes) {
  InputBuffer().resize(bytes);
  return InputBuffer().data();
}

// The calculator's start-up: a clean arithmetic unit, and the separator the
// page has read from the browser's language (SeparatorFromLocaleItem decides
// what becomes of an item that is not one character). The separator is
// taken from the first `length` bytes of the input buffer.
EMSCRIPTEN_KEEPALIVE void CombcalcStart(std::size_t length) {
  combcalc::ResetFloatingPointUnit();
  const std::string_view item(InputBuffer().data(), length);
  combcalc::SetDecimalSeparator(combcalc::SeparatorFromLocaleItem(item));
}

// One click: the input buffer holds the routine's name, the k text and the
// n text, of the given byte lengths, one after the other. Texts may hold
// any byte, NUL included.
EMSCRIPTEN_KEEPALIVE int CombcalcClick(std::size_t nameLength, std::size_t kLength,
                                       std::size_t nLength) {
  try {
    const std::string_view input = InputBuffer();
    const std::string_view name = input.substr(0, nameLength);
    const std::string_view kText = input.substr(nameLength, kLength);
    const std::string_view nText = input.substr(nameLength + kLength, nLength);
    const combcalc::CountingRoutine* routine = combcalc::FindCountingRoutine(name);
    if (routine == nullptr) {
      Answer() = "no routine '" + std::string(name) + "'";
      return kNoSuchRoutine;
    }
    Answer() = combcalc::ComputeResultText(*routine, kText, nText);
    return kResult;
  } catch (...) {
    try {
      Answer() = ErrorBoxMessage(std::current_exception());
    } catch (...) {
      Answer().clear();
    }
    return kError;
  }
}

EMSCRIPTEN_KEEPALIVE const char* CombcalcAnswer() {
  return Answer().data();
}

EMSCRIPTEN_KEEPALIVE std::size_t CombcalcAnswerLength() {
  return Answer().size();
}

}  // extern "C"
