#include "text/click_answer.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/errors.h"
#include "engine/partitions.h"
#include "text/block_road.h"
#include "text/number_text.h"

namespace combcalc {

namespace {
// Which of the overflows the error is, if any.
ClickError ClickErrorOf(const std::exception_ptr& error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const EIntOverflow&) {
    return ClickError::kIntegerOverflow;
  } catch (const EOverflow&) {
    return ClickError::kFloatingPointOverflow;
  } catch (const EStackOverflow&) {
    return ClickError::kStackOverflow;
  } catch (...) {
    return ClickError::kOther;
  }
}
}  // namespace

bool AnswerClickIsSlow(const CountingRoutine& routine, std::string_view kText,
                       std::string_view nText) noexcept {
  // Table steps from which a click takes some milliseconds natively.
  constexpr std::int64_t kSlowTableSteps = 20'000'000;
  try {
    const ClickArguments arguments = ConvertArguments(routine, kText, nText);
    std::int64_t n = arguments.n;
    const std::int64_t k = arguments.k;
    if (routine.id == RoutineId::kPartitionsExactly) {
      if (k >= n) return false;
      n -= k;
    } else if (routine.id != RoutineId::kPartitionsAtMost) {
      return false;
    }
    // Below two parts, or from the recursion limit on, the answer is at once.
    if (k < 2 || n < 2 || n >= kPartitionRecursionLimit) return false;
    return n * std::min(n, k) > kSlowTableSteps;
  } catch (...) {
    return false;
  }
}

std::string ErrorBoxText(const std::exception_ptr& error) noexcept {
  try {
    try {
      std::rethrow_exception(error);
    } catch (const Exception& e) {
      return MessageWithPeriod(e.Message());
    } catch (const std::exception& e) {
      return MessageWithPeriod(e.what());
    } catch (...) {
      return "Unknown error.";
    }
  } catch (...) {
    // Not even the message could be copied.
    return {};
  }
}

ClickAnswer AnswerClick(const CountingRoutine& routine, std::string_view kText,
                        std::string_view nText) noexcept {
  ClickAnswer answer;
  try {
    answer.arguments = ConvertArguments(routine, kText, nText);
    const RoutineResult result = CallRoutine(routine, answer.arguments->n, answer.arguments->k);
    if (result.kind == ResultKind::kExactInteger) {
      answer.text = ExactIntegerToText(result.integer);
      answer.shown = result.integer;
    } else {
      DecimalForm form = ToDecimalForm(result.real);
      answer.text = DecimalFormToText(form);
      answer.shown = std::move(form);
    }
    answer.ok = true;
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    answer.ok = false;
    answer.error = ClickErrorOf(error);
    // Empty where not even the message could be copied: the box opens empty.
    answer.text = ErrorBoxText(error);
  }
  return answer;
}

}  // namespace combcalc
