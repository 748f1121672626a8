/*
 * Puts an exact count into words for the result's description, the announcement, the error box and
 * the command line. A click's arguments first become a plan, the plan becomes a count, and the
 * line builders then fill translated patterns with it. ShownNumberIsTheCount decides whether the
 * description adds a remark and whether the announcement speaks the exact value as well. The two
 * noexcept functions turn an exception into a plan or count that says nothing was computed, so the
 * text builders need no error path for it.
 */
#include "text/exact_text.h"

#include <initializer_list>

#include "text/translatable.h"

namespace combcalc {

namespace {

// The Russian sources. lupdate reads them from here, so each stays a
// literal inside COMBCALC_TRANSLATABLE with the literal context.
constexpr const char* kValueLine = COMBCALC_TRANSLATABLE("ExactCount", "Точное значение: %1");
constexpr const char* kLongCount = COMBCALC_TRANSLATABLE("ExactCount", "%1…%2, число цифр: %3");
constexpr const char* kNegative =
    COMBCALC_TRANSLATABLE("ExactCount", "нет (отрицательный аргумент)");
constexpr const char* kNotComputedWithDigits =
    COMBCALC_TRANSLATABLE("ExactCount", "не вычислено, число цифр: около %1");
constexpr const char* kNotComputed = COMBCALC_TRANSLATABLE("ExactCount", "не вычислено");
constexpr const char* kPending = COMBCALC_TRANSLATABLE("ExactCount", "вычисляется…");
constexpr const char* kCopyExactValue =
    COMBCALC_TRANSLATABLE("ExactCount", "Копировать точное значение");
constexpr const char* kStepsGiveForZero = COMBCALC_TRANSLATABLE(
    "ExactCount", "Показанное число — то, что дают шаги вычисления; точное значение равно 0.");
constexpr const char* kStepsGiveOther = COMBCALC_TRANSLATABLE(
    "ExactCount",
    "Показанное число — то, что дают шаги вычисления; это не точное значение, округлённое до 15 "
    "значащих цифр.");

// Between the result text and the exact value on the description's first line.
constexpr std::string_view kResultSeparator = " / ";
// Between the result text and the exact value in the announcement, which a
// screen reader speaks as two sentences.
constexpr std::string_view kAnnouncementSeparator = ". ";

constexpr std::string_view kNoBreakSpace = "\u00A0";
constexpr std::string_view kWordJoiner = "\u2060";
constexpr std::string_view kEllipsis = "\u2026";

// The context passed here has to match the literal "ExactCount" in the sources above, or a lookup
// by context and source finds no translation.
std::string Tr(const Translator& translate, const char* source) {
  return translate(kExactTextContext, source);
}

// How a line may break: anywhere a translation has a space, or (the error
// box's line) only before the number of digits of a shortened count.
enum class Breaks { kAtSpaces, kBeforeTheNumberOfDigits };

// The pattern as one unit of layout: its spaces made no-break spaces but
// for the first one after breakAfter (when given and found), and a word
// joiner after each ellipsis, after which a line may break too.
std::string Unbroken(std::string_view pattern, std::string_view breakAfter = {}) {
  // Stays npos when no break is asked for or the marker is missing, and then every space becomes a
  // no-break space.
  std::size_t breakable = std::string_view::npos;
  if (!breakAfter.empty()) {
    const std::size_t after = pattern.find(breakAfter);
    if (after != std::string_view::npos) breakable = pattern.find(' ', after);
  }
  std::string text;
  text.reserve(pattern.size() + 8);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == ' ' && i != breakable) {
      text += kNoBreakSpace;
    } else if (pattern.substr(i).starts_with(kEllipsis)) {
      text += kEllipsis;
      text += kWordJoiner;
      // Skips all but the last byte of the ellipsis; the loop's own step passes that one.
      i += kEllipsis.size() - 1;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

std::string Pattern(const Translator& translate, const char* source, Breaks breaks,
                    std::string_view breakAfter = {}) {
  const std::string pattern = Tr(translate, source);
  // Runs before the pattern is filled, so a break left inside the inserted count survives in the
  // finished line.
  return breaks == Breaks::kAtSpaces ? pattern : Unbroken(pattern, breakAfter);
}

std::string ShownCount(const std::string& digits, const Translator& translate, Breaks breaks) {
  // The longest count shown whole must not be shorter than kShownCountEnds, or the start of the
  // last digits below would wrap around.
  if (digits.size() <= kLongestShownCount) return digits;
  // The "%2" marks where to look for the one breakable space: in the Russian pattern it is the one
  // after the comma, before "число цифр".
  return FilledText(Pattern(translate, kLongCount, breaks, "%2"),
                    {std::string_view(digits).substr(0, kShownCountEnds),
                     std::string_view(digits).substr(digits.size() - kShownCountEnds),
                     std::to_string(digits.size())});
}

std::string CountWords(const ExactCount& count, const Translator& translate, Breaks breaks) {
  switch (count.kind) {
    case ExactCount::Kind::kValue:
      return ShownCount(count.digits, translate, breaks);
    // These wordings ignore breaks, which does no harm in the error box: ErrorBoxExactLine lets
    // only a computed value through.
    case ExactCount::Kind::kNegativeArgument:
      return Tr(translate, kNegative);
    case ExactCount::Kind::kNotComputed:
      if (count.approximateDigits) {
        return FilledText(Tr(translate, kNotComputedWithDigits),
                          {std::to_string(*count.approximateDigits)});
      }
      return Tr(translate, kNotComputed);
  }
  return {};
}

// The decimal form of the count rounded half up to 15 significant digits,
// without trailing zeros.
DecimalForm RoundedCount(const std::string& digits) {
  constexpr std::size_t kShownDigits = 15;
  DecimalForm form;
  // Zero leaves before the exponent is set, since its single digit would otherwise give exponent
  // 1.
  if (digits == "0") return form;
  // The value reads as 0.digits times ten to the exponent, so "10" becomes digits "1" with
  // exponent 2, as in the shown form it is compared with.
  form.exponent = static_cast<int>(digits.size());
  form.digits = digits.substr(0, kShownDigits);
  // The sixteenth digit alone decides. For 1999999999999996 it is 6: the trailing nines turn to
  // zeros, the leading 1 becomes 2, and the result is "2" with exponent 16.
  if (digits.size() > kShownDigits && digits[kShownDigits] >= '5') {
    std::size_t i = form.digits.size();
    while (i > 0 && form.digits[i - 1] == '9') form.digits[--i] = '0';
    // All fifteen digits were nines and are now zeros: sixteen nines become "1" with exponent 17.
    // Dropping the last zero keeps the length at fifteen.
    if (i == 0) {
      form.digits.insert(form.digits.begin(), '1');
      form.digits.pop_back();
      ++form.exponent;
    } else {
      ++form.digits[i - 1];
    }
  }
  while (!form.digits.empty() && form.digits.back() == '0') form.digits.pop_back();
  return form;
}

std::string WithoutTrailingZeros(std::string digits) {
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return digits;
}

std::string ValueLine(const ExactCount& count, const Translator& translate, Breaks breaks) {
  return FilledText(Pattern(translate, kValueLine, breaks), {CountWords(count, translate, breaks)});
}

std::string PendingValueLine(const Translator& translate, Breaks breaks) {
  return FilledText(Pattern(translate, kValueLine, breaks), {Tr(translate, kPending)});
}

}  // namespace

ExactCountPlan ExactCountPlanForClick(const CountingRoutine& routine,
                                      const ClickArguments& arguments) noexcept {
  try {
    return PlanExactCount(routine.id, arguments.n, arguments.k);
  } catch (...) {
    // The zero arguments are only placeholders. This kind makes ErrorBoxTakesCount refuse the
    // plan, so a failed planning step adds no line to the error box.
    return {.kind = ExactCountPlan::Kind::kBeyondLimit,
            .routine = routine.id,
            .n = 0,
            .k = 0,
            .approximateDigits = std::nullopt};
  }
}

ExactCount ExactCountForClick(const ExactCountPlan& plan) noexcept {
  try {
    return ExactCountOf(plan);
  } catch (...) {
    // Without approximate digits the wording falls back to the plain "not computed".
    return {ExactCount::Kind::kNotComputed, {}, {}};
  }
}

bool ErrorBoxTakesCount(const ClickAnswer& answer, const ExactCountPlan& plan) {
  // Judged from the plan alone, so it can be asked before the count has been computed.
  return answer.ErrorBoxTakesExactLine() && plan.kind != ExactCountPlan::Kind::kBeyondLimit;
}

bool ShownNumberIsTheCount(const ClickAnswer& answer, const ExactCount& count) {
  // True also means there is nothing to compare, here and after an error, where shown is empty;
  // callers then add no remark.
  if (count.kind != ExactCount::Kind::kValue) return true;
  if (const auto* integer = std::get_if<ExactInteger>(&answer.shown)) {
    // Compared as text because the count may have more digits than ExactInteger can hold.
    return ExactIntegerToText(*integer) == count.digits;
  }
  if (const auto* shown = std::get_if<DecimalForm>(&answer.shown)) {
    if (shown->kind != DecimalForm::Kind::kFinite) return false;
    const DecimalForm rounded = RoundedCount(count.digits);
    // RoundedCount strips its trailing zeros, so the shown digits must lose theirs too, or "10"
    // and "1" with equal exponents would differ.
    const std::string shownDigits = WithoutTrailingZeros(shown->digits);
    // A shown zero has no digits left and matches only a count of zero; its sign and exponent are
    // not looked at.
    if (shownDigits.empty()) return rounded.digits.empty();
    return !shown->negative && shownDigits == rounded.digits && shown->exponent == rounded.exponent;
  }
  return true;
}

std::string ExactValueLine(const ExactCount& count, const Translator& translate) {
  return ValueLine(count, translate, Breaks::kAtSpaces);
}

std::string ResultDescription(const ClickAnswer& answer, const ExactCount& count,
                              const Translator& translate) {
  std::string text = answer.text;
  text += kResultSeparator;
  text += ExactValueLine(count, translate);
  // A mismatch is possible only for a computed value, so count.digits is filled when it is
  // compared with "0".
  if (!ShownNumberIsTheCount(answer, count)) {
    text += '\n';
    text += Tr(translate, count.digits == "0" ? kStepsGiveForZero : kStepsGiveOther);
  }
  return text;
}

std::string AnnouncementText(const ClickAnswer& answer, const ExactCount& count,
                             const Translator& translate) {
  // The exact value is spoken only when it differs from the shown number; otherwise the result
  // text is enough.
  if (ShownNumberIsTheCount(answer, count)) return answer.text;
  std::string text = answer.text;
  text += kAnnouncementSeparator;
  text += ExactValueLine(count, translate);
  return text;
}

std::string PendingExactValueLine(const Translator& translate) {
  // The pending pattern has no number of digits to break before, so this mode keeps the pattern's
  // own spaces from breaking.
  return PendingValueLine(translate, Breaks::kBeforeTheNumberOfDigits);
}

std::string PendingResultDescription(const ClickAnswer& answer, const Translator& translate) {
  std::string text = answer.text;
  text += kResultSeparator;
  text += PendingValueLine(translate, Breaks::kAtSpaces);
  return text;
}

std::string ErrorBoxExactLine(const ClickAnswer& answer, const ExactCount& count,
                              const Translator& translate) {
  // An empty string means that the error box gets no extra line.
  if (!answer.ErrorBoxTakesExactLine() || count.kind != ExactCount::Kind::kValue) return {};
  return ValueLine(count, translate, Breaks::kBeforeTheNumberOfDigits);
}

std::string CopyExactValueText(const Translator& translate) {
  return Tr(translate, kCopyExactValue);
}

// Takes no translator: the words are fixed English, and the digits are written in full, however
// many there are, where the window's lines shorten them.
std::string CommandLineExactField(const ExactCount& count) {
  switch (count.kind) {
    case ExactCount::Kind::kValue:
      return count.digits;
    case ExactCount::Kind::kNegativeArgument:
      return "none (negative argument)";
    case ExactCount::Kind::kNotComputed:
      if (count.approximateDigits) {
        return "not computed (about " + std::to_string(*count.approximateDigits) + " digits)";
      }
      return "not computed";
  }
  return {};
}

}  // namespace combcalc
