// Everything said about the exact count beside a click's answer, composed
// in one place for the window, the page and the command-line tool. The
// texts are Russian sources filed under kExactTextContext for Qt's
// translation tools (COMBCALC_TRANSLATABLE); a front end passes a
// translator, or Untranslated for the sources. Placeholders are %1, %2, %3,
// filled in after translation. The command-line field is never translated.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "exact/exact_count.h"
#include "text/click_answer.h"
#include "text/translatable.h"

namespace combcalc {

inline constexpr char kExactTextContext[] = "ExactCount";

// A count of up to kLongestShownCount digits is shown whole; a longer one
// as its first and last kShownCountEnds digits and its number of digits.
inline constexpr std::size_t kLongestShownCount = 40;
inline constexpr std::size_t kShownCountEnds = 20;

// What the exact count of the click's routine at its converted arguments
// will be (Derangements with k = 0): one decision, which every front end
// asks once a click. Beyond the limit where even that fails.
ExactCountPlan ExactCountPlanForClick(const CountingRoutine& routine,
                                      const ClickArguments& arguments) noexcept;
// The count the plan leads to; not computed where computing it fails
// (memory running out), so every front end may call it anywhere.
ExactCount ExactCountForClick(const ExactCountPlan& plan) noexcept;

// Whether the error box after this click adds the count under its message:
// ClickAnswer::ErrorBoxTakesExactLine, with the count within its limit.
bool ErrorBoxTakesCount(const ClickAnswer& answer, const ExactCountPlan& plan);

// Whether the shown number is the count rounded to 15 significant digits,
// half up (an integer result must be the count itself). Shown 6 for the
// count 0 is not; shown DecimalForm{"895014631192902", 18} for the count
// 895014631192902121 is.
bool ShownNumberIsTheCount(const ClickAnswer& answer, const ExactCount& count);

// "Точное значение: 895014631192902121"; for a long count
// "Точное значение: 12345678901234567890…12345678901234567890, число цифр: 65";
// "Точное значение: нет (отрицательный аргумент)";
// "Точное значение: не вычислено, число цифр: около 646456993".
std::string ExactValueLine(const ExactCount& count, const Translator& translate);

// The result box's tooltip and accessible description after a result:
// "8,95014631192902E17 / Точное значение: 895014631192902121", and on a
// second line, where the shown number is not the count rounded, a note in
// plain words saying so.
std::string ResultDescription(const ClickAnswer& answer, const ExactCount& count,
                              const Translator& translate);

// What a screen reader is told of a new result: its text, followed by the
// ExactValueLine where the shown number is not the count rounded:
// "6. Точное значение: 0" for Arrangements(3, 5), "10" for
// Combinations(2, 5).
std::string AnnouncementText(const ClickAnswer& answer, const ExactCount& count,
                             const Translator& translate);

// The same while the count is being computed:
// "8,95014631192902E17 / Точное значение: вычисляется…".
std::string PendingResultDescription(const ClickAnswer& answer, const Translator& translate);

// "Точное значение: вычисляется…", for the error box while its count is
// being computed; laid out as ErrorBoxExactLine is.
std::string PendingExactValueLine(const Translator& translate);

// The error box's second line: ExactValueLine where the box takes one
// (ClickAnswer::ErrorBoxTakesExactLine) and the count is within its limit;
// "" otherwise. It is one unit of layout, which may break only before the
// number of digits of a shortened count: no-break spaces join the label's
// words and the count, a word joiner follows the ellipsis, and no-break
// spaces join "число цифр: 93".
// "Точное значение: 1";
// "Точное значение: <20 digits>…⁠<20 digits>, число цифр: 93".
std::string ErrorBoxExactLine(const ClickAnswer& answer, const ExactCount& count,
                              const Translator& translate);

// The result box's menu entry that copies every digit of the count:
// "Копировать точное значение". There is something to copy only for kValue.
std::string CopyExactValueText(const Translator& translate);

// The command-line field: "118264581564861424", "none (negative argument)",
// "not computed (about 646456993 digits)" or "not computed".
std::string CommandLineExactField(const ExactCount& count);

}  // namespace combcalc
