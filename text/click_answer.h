// One click's answer without the toolkit: the result text or the error
// box's message, and what the exact count beside it needs (the converted
// arguments, the number the result box shows, the error that ended the
// click). The window, the command-line tool and the page all read it.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/numeric_types.h"
#include "engine/routine_table.h"
#include "text/block_road.h"
#include "text/number_text.h"

namespace combcalc {

// The error that ended a click, as far as the exact count cares.
enum class ClickError {
  kNone,
  kIntegerOverflow,        // "Integer overflow."
  kFloatingPointOverflow,  // "Floating point overflow."
  kStackOverflow,          // "Stack overflow."
  kOther,
};

struct ClickAnswer {
  bool ok = false;
  // The result text, or the error box's message with the period rule.
  std::string text;
  // n and k once both are converted; empty when a conversion failed.
  std::optional<ClickArguments> arguments;
  ClickError error = ClickError::kNone;
  // The number the result box shows: the integer of an exact routine, the
  // decimal form of a real one; empty after an error.
  std::variant<std::monostate, ExactInteger, DecimalForm> shown;

  // Whether the error box adds the exact count under the message: only
  // after the three overflows, whose arguments still have a count.
  bool ErrorBoxTakesExactLine() const {
    return !ok && arguments.has_value() &&
           (error == ClickError::kIntegerOverflow || error == ClickError::kFloatingPointOverflow ||
            error == ClickError::kStackOverflow);
  }
};

// The road of ComputeResultText, with every error caught:
// AnswerClick(Combinations, "2", "5") gives {ok, "10", {5, 2}, kNone,
// DecimalForm{"1", 2}};
// AnswerClick(Stirling2, "16", "16") gives {!ok, "Integer overflow.", {16, 16},
// kIntegerOverflow}.
ClickAnswer AnswerClick(const CountingRoutine& routine, std::string_view kText,
                        std::string_view nText) noexcept;

// Whether the click's own computation may take long enough (some
// milliseconds up to a few tenths of a second) that a window should not
// wait for it on its event loop: the partition tables, whose cost grows as
// n min(n, k) below the recursion limit. Cheap, and false for texts that
// are no integers: AnswerClickIsSlow(PartitionsExactly, "4833", "28999")
// is true, AnswerClickIsSlow(PartitionsAtMost, "100", "20000") false.
bool AnswerClickIsSlow(const CountingRoutine& routine, std::string_view kText,
                       std::string_view nText) noexcept;

// The error box's message for an error in flight: the calculator's message
// with the period rule, or "Unknown error." for anything else.
std::string ErrorBoxText(const std::exception_ptr& error) noexcept;

}  // namespace combcalc
