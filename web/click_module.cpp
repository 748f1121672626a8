// The page's WebAssembly module: the road of one click and the exact count
// beside it, for the Web Workers that run the page's computations. A
// worker writes its input into the input buffer (the routine's name and
// the k and n texts, UTF-8, one after the other) and calls a function; the
// answer, a text, stays in the answer buffer until the next call. No
// exception leaves the module.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "engine/arithmetic_mode.h"
#include "engine/routine_table.h"
#include "window/text/click_answer.h"
#include "window/text/decimal_separator.h"
#include "window/text/exact_text.h"

namespace {

std::string& InputBuffer() {
  static std::string buffer;
  return buffer;
}

std::string& Answer() {
  static std::string answer;
  return answer;
}

// The texts about the exact count in the page's accessible language: Russian
// source -> translation; a source without one stays as it is.
std::map<std::string, std::string, std::less<>>& Translations() {
  static std::map<std::string, std::string, std::less<>> translations;
  return translations;
}

std::string Translated(std::string_view /*context*/, std::string_view source) {
  const auto found = Translations().find(source);
  return found != Translations().end() ? found->second : std::string(source);
}

// The last click's routine and answer, which the pending texts are made of.
const combcalc::CountingRoutine*& LastRoutine() {
  static const combcalc::CountingRoutine* routine = nullptr;
  return routine;
}

combcalc::ClickAnswer& LastClick() {
  static combcalc::ClickAnswer answer;
  return answer;
}

enum ClickOutcome : int { kResult = 0, kError = 1, kNoSuchRoutine = 2 };

// The routine named at the start of the input buffer, and the k and n texts
// after it.
struct ClickInput {
  const combcalc::CountingRoutine* routine;
  std::string_view name;
  std::string_view kText;
  std::string_view nText;
};

ClickInput ReadClickInput(std::size_t nameLength, std::size_t kLength, std::size_t nLength) {
  const std::string_view input = InputBuffer();
  const std::string_view name = input.substr(0, nameLength);
  return {combcalc::FindCountingRoutine(name), name, input.substr(nameLength, kLength),
          input.substr(nameLength + kLength, nLength)};
}

// Keeps the answer buffer valid when even a text could not be made.
template <typename Make>
int Answering(Make make) {
  try {
    return make();
  } catch (...) {
    Answer().clear();
    return kError;
  }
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

// The translations of the page's accessible language, in place of the ones
// before: the first `length` bytes of the input buffer hold source and
// translation after source and translation, each ended by a NUL.
EMSCRIPTEN_KEEPALIVE void CombcalcTranslations(std::size_t length) {
  Answering([length] {
    Translations().clear();
    std::string_view rest(InputBuffer().data(), length);
    while (true) {
      const std::size_t sourceEnd = rest.find('\0');
      if (sourceEnd == std::string_view::npos) break;
      const std::size_t translationEnd = rest.find('\0', sourceEnd + 1);
      if (translationEnd == std::string_view::npos) break;
      Translations().insert_or_assign(
          std::string(rest.substr(0, sourceEnd)),
          std::string(rest.substr(sourceEnd + 1, translationEnd - sourceEnd - 1)));
      rest.remove_prefix(translationEnd + 1);
    }
    return kResult;
  });
}

// One click: the answer is the result text or the error box's message.
// Texts may hold any byte, NUL included.
EMSCRIPTEN_KEEPALIVE int CombcalcClick(std::size_t nameLength, std::size_t kLength,
                                       std::size_t nLength) {
  return Answering([=] {
    const ClickInput input = ReadClickInput(nameLength, kLength, nLength);
    LastRoutine() = input.routine;
    if (input.routine == nullptr) {
      LastClick() = {};
      Answer() = "no routine '" + std::string(input.name) + "'";
      return kNoSuchRoutine;
    }
    LastClick() = combcalc::AnswerClick(*input.routine, input.kText, input.nText);
    Answer() = LastClick().text;
    return LastClick().ok ? kResult : kError;
  });
}

// What the page shows of the last click's exact count while it is on its
// way: the result box's description after a result; after an error the
// error box's pending second line where the box will take one; else empty.
EMSCRIPTEN_KEEPALIVE int CombcalcPendingDescription() {
  return Answering([] {
    const combcalc::ClickAnswer& click = LastClick();
    if (click.ok) {
      Answer() = combcalc::PendingResultDescription(click, Translated);
    } else if (LastRoutine() != nullptr && click.ErrorBoxTakesExactLine() &&
               combcalc::ExactCountWithinLimit(LastRoutine()->name, click.arguments->n,
                                               click.arguments->k)) {
      Answer() = combcalc::PendingExactValueLine(Translated);
    } else {
      Answer().clear();
    }
    return kResult;
  });
}

// The exact count beside the click on this input: after a result the
// result box's description (kResult), after an error the error box's second
// line, empty where it has none (kError). The click itself is answered
// again here, so that a worker of its own can take the counts.
EMSCRIPTEN_KEEPALIVE int CombcalcExact(std::size_t nameLength, std::size_t kLength,
                                       std::size_t nLength) {
  return Answering([=] {
    const ClickInput input = ReadClickInput(nameLength, kLength, nLength);
    if (input.routine == nullptr) {
      Answer().clear();
      return kNoSuchRoutine;
    }
    const combcalc::ClickAnswer click =
        combcalc::AnswerClick(*input.routine, input.kText, input.nText);
    if (!click.arguments) {
      Answer().clear();
      return click.ok ? kResult : kError;
    }
    const combcalc::ExactCount count =
        combcalc::ExactCountForClick(*input.routine, *click.arguments);
    if (click.ok) {
      Answer() = combcalc::ResultDescription(click, count, Translated);
      return kResult;
    }
    Answer() = combcalc::ErrorBoxExactLine(click, count, Translated);
    return kError;
  });
}

EMSCRIPTEN_KEEPALIVE const char* CombcalcAnswer() {
  return Answer().data();
}

EMSCRIPTEN_KEEPALIVE std::size_t CombcalcAnswerLength() {
  return Answer().size();
}

}  // extern "C"
