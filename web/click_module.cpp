// The page's WebAssembly module: the road of one click and the exact count
// beside it, for the Web Workers that run the page's computations. A
// worker writes its input into the input buffer (UTF-8 texts one after the
// other: the routine's name and the k and n texts for a click) and calls a
// function; the answer, a text, stays in the answer buffer until the next
// call. A count is made from the click's converted arguments and record, so
// that the click's road runs once, in whichever worker took the click. No
// exception leaves the module.
#include <emscripten/emscripten.h>

#include <charconv>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/arithmetic_mode.h"
#include "engine/routine_table.h"
#include "text/click_answer.h"
#include "text/decimal_separator.h"
#include "text/exact_text.h"
#include "text/number_text.h"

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

// The plan of the last click's exact count, decided once with the click.
combcalc::ExactCountPlan& LastPlan() {
  static combcalc::ExactCountPlan plan;
  return plan;
}

combcalc::ExactCount& LastCount() {
  static combcalc::ExactCount count;
  return count;
}

// A click's record: the plan of its exact count, whether it gave a result,
// its error, and the number the result box shows, as the plan's kind digit
// and the count's approximate digits ('-' for none) before a '|', then "R"
// or "E", the error's digit, the shown number's sort (N none, I integer, F
// finite decimal, O infinite, A not a number), its sign ('-' or '+'), and
// then the integer's text or the decimal's exponent, ':' and digits. Only
// this module writes and reads it.
std::string ClickRecord(const combcalc::ClickAnswer& click, const combcalc::ExactCountPlan& plan) {
  std::string record;
  record += static_cast<char>('0' + static_cast<int>(plan.kind));
  record += plan.approximateDigits ? std::to_string(*plan.approximateDigits) : "-";
  record += '|';
  record += click.ok ? 'R' : 'E';
  record += static_cast<char>('0' + static_cast<int>(click.error));
  if (const auto* integer = std::get_if<combcalc::ExactInteger>(&click.shown)) {
    record += "I+" + combcalc::ExactIntegerToText(*integer);
  } else if (const auto* decimal = std::get_if<combcalc::DecimalForm>(&click.shown)) {
    using Kind = combcalc::DecimalForm::Kind;
    record += decimal->kind == Kind::kFinite ? 'F' : decimal->kind == Kind::kInfinite ? 'O' : 'A';
    record += decimal->negative ? '-' : '+';
    record += std::to_string(decimal->exponent) + ":" + decimal->digits;
  } else {
    record += "N+";
  }
  return record;
}

template <typename Number>
Number RecordNumber(std::string_view text) {
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::invalid_argument("not a click record");
  }
  return number;
}

// The plan that a record carries, for the click's routine and arguments;
// the record is left with the click's own part.
combcalc::ExactCountPlan PlanFromClickRecord(std::string_view& record,
                                             const combcalc::CountingRoutine& routine,
                                             const combcalc::ClickArguments& arguments) {
  using Kind = combcalc::ExactCountPlan::Kind;
  const std::size_t bar = record.find('|');
  if (bar == std::string_view::npos || bar < 2 || record[0] < '0' ||
      record[0] > '0' + static_cast<int>(Kind::kSlow)) {
    throw std::invalid_argument("not a click record");
  }
  combcalc::ExactCountPlan plan{.kind = static_cast<Kind>(record[0] - '0'),
                                .routine = routine.id,
                                .n = arguments.n,
                                .k = routine.TakesK() ? arguments.k : 0,
                                .approximateDigits = std::nullopt};
  const std::string_view digits = record.substr(1, bar - 1);
  if (digits != "-") plan.approximateDigits = RecordNumber<std::uint64_t>(digits);
  record.remove_prefix(bar + 1);
  return plan;
}

combcalc::ClickAnswer FromClickRecord(std::string_view record) {
  if (record.size() < 4 || (record[0] != 'R' && record[0] != 'E') || record[1] < '0' ||
      record[1] > '0' + static_cast<int>(combcalc::ClickError::kOther)) {
    throw std::invalid_argument("not a click record");
  }
  combcalc::ClickAnswer click;
  click.ok = record[0] == 'R';
  click.error = static_cast<combcalc::ClickError>(record[1] - '0');
  const char sort = record[2];
  const std::string_view rest = record.substr(4);
  if (sort == 'I') {
    click.shown = RecordNumber<combcalc::ExactInteger>(rest);
  } else if (sort == 'F' || sort == 'O' || sort == 'A') {
    using Kind = combcalc::DecimalForm::Kind;
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) throw std::invalid_argument("not a click record");
    combcalc::DecimalForm decimal;
    decimal.kind = sort == 'F' ? Kind::kFinite : sort == 'O' ? Kind::kInfinite : Kind::kNotANumber;
    decimal.negative = record[3] == '-';
    decimal.exponent = RecordNumber<int>(rest.substr(0, colon));
    decimal.digits = std::string(rest.substr(colon + 1));
    click.shown = std::move(decimal);
  }
  return click;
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
    LastPlan() =
        LastClick().arguments
            ? combcalc::ExactCountPlanForClick(*input.routine, *LastClick().arguments)
            : combcalc::ExactCountPlan{.kind = combcalc::ExactCountPlan::Kind::kBeyondLimit,
                                       .routine = input.routine->id,
                                       .n = 0,
                                       .k = 0,
                                       .approximateDigits = std::nullopt};
    Answer() = LastClick().text;
    return LastClick().ok ? kResult : kError;
  });
}

// What the page shows of the last click's exact count while it is on its
// way: the result box's description after a result; after an error the
// error box's pending second line where the box will take one; else empty,
// and then no count follows the click.
EMSCRIPTEN_KEEPALIVE int CombcalcPendingDescription() {
  return Answering([] {
    const combcalc::ClickAnswer& click = LastClick();
    if (click.ok) {
      Answer() = combcalc::PendingResultDescription(click, Translated);
    } else if (LastRoutine() != nullptr && combcalc::ErrorBoxTakesCount(click, LastPlan())) {
      Answer() = combcalc::PendingExactValueLine(Translated);
    } else {
      Answer().clear();
    }
    return kResult;
  });
}

// The last click's converted arguments, for the count that follows it;
// 0 where a conversion failed.
EMSCRIPTEN_KEEPALIVE combcalc::InputInteger CombcalcClickN() {
  return LastClick().arguments ? LastClick().arguments->n : 0;
}

EMSCRIPTEN_KEEPALIVE combcalc::InputInteger CombcalcClickK() {
  return LastClick().arguments ? LastClick().arguments->k : 0;
}

// What the count's texts need of the last click besides its arguments and
// its text, as the answer: the record that CombcalcCount takes back.
EMSCRIPTEN_KEEPALIVE int CombcalcClickRecord() {
  return Answering([] {
    Answer() = ClickRecord(LastClick(), LastPlan());
    return kResult;
  });
}

// The exact count of a click already answered (by this worker or another):
// the input buffer holds the routine's name, the click's text and its
// record (CombcalcClickRecord); n and k are its converted arguments. The
// answer is the result box's description after a result (kResult), the
// error box's second line after an error, empty where it has none
// (kError); the count's digits follow from CombcalcCountDigits.
EMSCRIPTEN_KEEPALIVE int CombcalcCount(std::size_t nameLength, std::size_t textLength,
                                       std::size_t recordLength, combcalc::InputInteger n,
                                       combcalc::InputInteger k) {
  return Answering([=] {
    LastCount() = {};
    const std::string_view input = InputBuffer();
    const combcalc::CountingRoutine* routine =
        combcalc::FindCountingRoutine(input.substr(0, nameLength));
    if (routine == nullptr) {
      Answer().clear();
      return kNoSuchRoutine;
    }
    const combcalc::ClickArguments arguments{n, k};
    std::string_view record = input.substr(nameLength + textLength, recordLength);
    const combcalc::ExactCountPlan plan = PlanFromClickRecord(record, *routine, arguments);
    combcalc::ClickAnswer click = FromClickRecord(record);
    click.text = input.substr(nameLength, textLength);
    click.arguments = arguments;
    LastCount() = combcalc::ExactCountForClick(plan);
    if (click.ok) {
      Answer() = combcalc::ResultDescription(click, LastCount(), Translated);
      return kResult;
    }
    Answer() = combcalc::ErrorBoxExactLine(click, LastCount(), Translated);
    return kError;
  });
}

// Every digit of the last count, as the answer; empty where it has no value.
EMSCRIPTEN_KEEPALIVE int CombcalcCountDigits() {
  return Answering([] {
    const combcalc::ExactCount& count = LastCount();
    Answer() = count.kind == combcalc::ExactCount::Kind::kValue ? count.digits : std::string();
    return kResult;
  });
}

EMSCRIPTEN_KEEPALIVE const char* CombcalcAnswer() {
  return Answer().data();
}

EMSCRIPTEN_KEEPALIVE std::size_t CombcalcAnswerLength() {
  return Answer().size();
}

}  // extern "C"
