/*
 * Follows clicks from the k and n texts to the words each front end shows beside the result.
 * AnswerClick gives a result or an error, with the converted arguments where there are some; from
 * these a plan and then the exact count are made, and the tooltip, the announcement, the error box
 * line and the command-line field draw on that answer and count. Further tests put answers and
 * counts together by hand, so that one rule is seen at a time: rounding, shortening, line breaking
 * or translation.
 */
#include "text/exact_text.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "engine/errors.h"
#include "engine/routine_table.h"
#include "tests/support/exact_by_name.h"
#include "text/click_answer.h"

namespace combcalc {
namespace {

// Begins with a line break because it is appended to a tooltip that already holds the result and
// the exact value.
constexpr char kStepsNoteForZero[] =
    "\nПоказанное число — то, что дают шаги вычисления; точное значение равно 0.";

// One click through the whole road, and what each front end says of it.
struct ClickCase {
  const char* name;
  const char* routine;
  const char* kText;
  const char* nText;
  bool ok;
  const char* text;         // the result text or the error box's message
  const char* description;  // the result box's tooltip ("" after an error)
  const char* announced;    // what a screen reader is told ("" after an error)
  const char* errorLine;    // the error box's second line ("" for none)
  const char* field;        // the command-line field ("" where nothing was converted)
};

// kText stands before nText, so IntPower with "2" and "10" is 10 squared. Some counts can be
// checked by hand: 29000 splits into at most two parts in 29000 / 2 + 1 = 14501 ways, and 2 to the
// power 2147483647 has 646456993 digits (2147483647 * 0.30103, rounded up), of which just the
// number is reported.
const ClickCase kClickCases[] = {
    {"LongResultKeepsItsExponent", "Derangements", "", "20", true, "8.95014631192902E17",
     "8.95014631192902E17 / Точное значение: 895014631192902121", "8.95014631192902E17", "",
     "895014631192902121"},
    {"IntegerResultIsTheCount", "IntPower", "2", "10", true, "100", "100 / Точное значение: 100",
     "100", "", "100"},
    {"StepsValueAboveTheDiagonal", "Arrangements", "5", "3", true, "6", "6 / Точное значение: 0",
     "6. Точное значение: 0", "", "0"},
    {"StepsValueOfSurjections", "Surjections", "17", "15", true, "3", "3 / Точное значение: 0",
     "3. Точное значение: 0", "", "0"},
    {"CountOfMoreThanFortyDigits", "Combinations", "100", "200", true, "9.05485146561033E58",
     "9.05485146561033E58 / Точное значение: 90548514656103281165…04589675413336841320, число "
     "цифр: 59",
     "9.05485146561033E58", "", "90548514656103281165404177077484163874504589675413336841320"},
    {"NegativeArgument", "IntPower", "3", "-2", true, "-8",
     "-8 / Точное значение: нет (отрицательный аргумент)", "-8", "", "none (negative argument)"},
    {"IntegerOverflowGetsTheCount", "Stirling2", "16", "16", false, "Integer overflow.", "", "",
     "Точное\u00A0значение:\u00A01", "1"},
    {"SmallCountBehindAnIntegerOverflow", "Stirling2", "14", "17", false, "Integer overflow.", "",
     "", "Точное\u00A0значение:\u00A0249900", "249900"},
    {"FloatingPointOverflowGetsTheCount", "Combinations", "0", "1755", false,
     "Floating point overflow.", "", "", "Точное\u00A0значение:\u00A01", "1"},
    {"StackOverflowGetsTheCount", "PartitionsAtMost", "2", "29000", false, "Stack overflow.", "",
     "", "Точное\u00A0значение:\u00A014501", "14501"},
    {"CountBeyondTheLimit", "IntPower", "2147483647", "2", false, "Integer overflow.", "", "", "",
     "not computed (about 646456993 digits)"},
    {"ConversionErrorHasNoArguments", "Combinations", "x", "5", false,
     "'x' is not a valid integer value.", "", "", "", ""},
};

class ClickCaseTest : public testing::TestWithParam<ClickCase> {};

TEST_P(ClickCaseTest, EveryFrontEndSaysTheSame) {
  const ClickCase& c = GetParam();
  const CountingRoutine& routine = Routine(c.routine);
  const ClickAnswer answer = AnswerClick(routine, c.kText, c.nText);
  EXPECT_EQ(answer.ok, c.ok);
  EXPECT_EQ(answer.text, c.text);
  const std::string field = std::string(c.field);
  // An empty field in the row stands for a click whose texts were not converted. Such an answer
  // must carry no arguments, and without them there is no count to ask for, so the test ends on
  // the next line.
  ASSERT_EQ(answer.arguments.has_value(), !field.empty());
  if (!answer.arguments) return;
  // The plan is made from the arguments the click converted, not from its result, so a count can
  // be had even where the routine's own steps overflowed.
  const ExactCount count = ExactCountForClick(ExactCountPlanForClick(routine, *answer.arguments));
  EXPECT_EQ(CommandLineExactField(count), c.field);
  // Asked after successful clicks too, whose rows expect an empty line; so does the row whose
  // count is not computed.
  EXPECT_EQ(ErrorBoxExactLine(answer, count, Untranslated), c.errorLine);
  if (answer.ok) {
    std::string description = c.description;
    // The zero counts of this table stand beside shown numbers that are not zero (6 and 3), so the
    // note is due in each such row. A new row where both are 0 would not fit this condition.
    if (count.kind == ExactCount::Kind::kValue && count.digits == "0") {
      description += kStepsNoteForZero;
    }
    EXPECT_EQ(ResultDescription(answer, count, Untranslated), description);
    EXPECT_EQ(AnnouncementText(answer, count, Untranslated), c.announced);
  }
}

INSTANTIATE_TEST_SUITE_P(ExactText, ClickCaseTest, testing::ValuesIn(kClickCases),
                         [](const testing::TestParamInfo<ClickCase>& info) {
                           // gtest takes letters, digits and underscores in a test name, and each
                           // name once, so a row's name must keep to that.
                           return std::string(info.param.name);
                         });

TEST(ClickAnswerTest, RecordsTheErrorThatEndedTheClick) {
  // With k = n = 16 the count is 1, yet the click ends in an overflow: the error tells how the
  // steps ended, not how large the count is.
  EXPECT_EQ(AnswerClick(Routine("Stirling2"), "16", "16").error, ClickError::kIntegerOverflow);
  EXPECT_EQ(AnswerClick(Routine("Combinations"), "0", "1755").error,
            ClickError::kFloatingPointOverflow);
  EXPECT_EQ(AnswerClick(Routine("PartitionsAtMost"), "2", "29000").error,
            ClickError::kStackOverflow);
  const ClickAnswer conversion = AnswerClick(Routine("Combinations"), "1", "y");
  EXPECT_EQ(conversion.error, ClickError::kOther);
  // A failed conversion leaves no arguments to count from, so its error box gets no exact line.
  EXPECT_FALSE(conversion.ErrorBoxTakesExactLine());
  const ClickAnswer result = AnswerClick(Routine("Combinations"), "2", "5");
  EXPECT_EQ(result.error, ClickError::kNone);
  EXPECT_FALSE(result.ErrorBoxTakesExactLine());
}

// Which clicks a window computes off its event loop: the partition tables
// of many steps, and nothing that is quick or ends at once.
TEST(ClickAnswerTest, OnlyLargePartitionTablesAreSlow) {
  const CountingRoutine& atMost = Routine("PartitionsAtMost");
  const CountingRoutine& exactly = Routine("PartitionsExactly");
  // The rows fit a step count of n times the smaller of k and n, where "exactly" first replaces n
  // by n - k. They place the bound between 4000 * 4000 = 1.6 * 10^7 steps, still quick, and 10000
  // * 10000 = 10^8, slow. For k = 4833 and n = 28999, n - k is 24166, which gives about 1.2 *
  // 10^8. In the last row $7147 is 28999.
  const struct {
    const CountingRoutine& routine;
    const char* kText;
    const char* nText;
    bool slow;
  } cases[] = {
      {exactly, "4833", "28999", true},
      {atMost, "28998", "28999", true},
      {atMost, "10000", "10000", true},
      {atMost, "100", "20000", false},    // 2 * 10^6 steps
      {atMost, "5000", "4000", false},    // 1.6 * 10^7 steps
      {atMost, "29000", "29000", false},  // beyond the recursion limit
      {atMost, "1", "28999", false},
      {exactly, "28999", "28999", false},   // n = k
      {exactly, "25000", "28999", false},   // 3999 left: 1.6 * 10^7 steps
      {exactly, "2", "2147483647", false},  // beyond the limit after n - k
      {atMost, "x", "28999", false},
      {atMost, "28999", "  $7147", true},  // hexadecimal, as the boxes read it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnswerClickIsSlow(c.routine, c.kText, c.nText), c.slow)
        << c.routine.name << " k " << c.kText << " n " << c.nText;
  }
  // The other routines must stay quick at arguments that would make an at-most table of about 8 *
  // 10^8 steps, so a routine added to the table is checked here as well.
  for (const CountingRoutine& routine : AllCountingRoutines()) {
    if (routine.name == atMost.name || routine.name == exactly.name) continue;
    EXPECT_FALSE(AnswerClickIsSlow(routine, "28000", "28999")) << routine.name;
  }
}

TEST(ClickAnswerTest, ErrorBoxTextIsTheMessageLadder) {
  // An engine error and a standard exception show their own message with a period added; a thrown
  // int carries no message and gets the fixed text.
  EXPECT_EQ(ErrorBoxText(std::make_exception_ptr(EStackOverflow())), "Stack overflow.");
  EXPECT_EQ(ErrorBoxText(std::make_exception_ptr(std::runtime_error("odd"))), "odd.");
  EXPECT_EQ(ErrorBoxText(std::make_exception_ptr(42)), "Unknown error.");
}

// A decimal form of 15 digits at most, as ToDecimalForm gives it.
ClickAnswer ShownReal(std::string digits, int exponent, bool negative = false) {
  // The digits stand behind the decimal point and the exponent is a power of ten: "12" with 3 is
  // 0.12 * 10^3 = 120. Zero is no digits with exponent 0. The answer's text is not set, so a test
  // that reads it must fill it in.
  ClickAnswer answer;
  answer.ok = true;
  DecimalForm form;
  form.digits = std::move(digits);
  form.exponent = exponent;
  form.negative = negative;
  answer.shown = form;
  return answer;
}

// A computed count. The third member, which carries the approximate number of digits of a count
// that was not computed, stays empty.
ExactCount Value(std::string digits) {
  return {ExactCount::Kind::kValue, std::move(digits), {}};
}

TEST(ShownNumberIsTheCountTest, RoundsTheCountHalfUpToFifteenDigits) {
  // The sixteen digits 9999999999999995 round up at the last one, and the carry runs through all
  // the nines to 10^16, which is 0.1 * 10^17: digits "1", exponent 17. With a final 4 the fifteen
  // nines stay.
  EXPECT_TRUE(ShownNumberIsTheCount(ShownReal("1", 17), Value("9999999999999995")));
  EXPECT_TRUE(ShownNumberIsTheCount(ShownReal("999999999999999", 16), Value("9999999999999994")));
  EXPECT_FALSE(ShownNumberIsTheCount(ShownReal("999999999999999", 16), Value("9999999999999995")));
  EXPECT_TRUE(ShownNumberIsTheCount(ShownReal("12", 3), Value("120")));
  // The same digits with another exponent are another number: 0.12 * 10^2 is 12, not 120.
  EXPECT_FALSE(ShownNumberIsTheCount(ShownReal("12", 2), Value("120")));
  EXPECT_TRUE(ShownNumberIsTheCount(ShownReal("", 0), Value("0")));
  EXPECT_FALSE(ShownNumberIsTheCount(ShownReal("6", 1), Value("0")));
  EXPECT_FALSE(ShownNumberIsTheCount(ShownReal("", 0), Value("1")));
  // 0.5 is not the count 0, although its exponent is the one zero has.
  EXPECT_FALSE(ShownNumberIsTheCount(ShownReal("5", 0), Value("0")));
  // The digits and the exponent agree here, so the sign alone makes the difference.
  EXPECT_FALSE(ShownNumberIsTheCount(ShownReal("8", 1, true), Value("8")));
}

TEST(ShownNumberIsTheCountTest, AnIntegerMustBeTheCountItself) {
  ClickAnswer answer;
  answer.ok = true;
  // Rounded to fifteen digits, this number and 10^18 would be the same. An integer result is shown
  // whole, so it is compared in all its nineteen digits.
  answer.shown = ExactInteger{1000000000000000001};
  EXPECT_TRUE(ShownNumberIsTheCount(answer, Value("1000000000000000001")));
  EXPECT_FALSE(ShownNumberIsTheCount(answer, Value("1000000000000000000")));
}

TEST(ShownNumberIsTheCountTest, NoCountMeansNothingToCorrect) {
  // With a negative argument there is no count to differ from, and the answer is true, so that no
  // note is asked for.
  const ExactCount negative{ExactCount::Kind::kNegativeArgument, "", {}};
  EXPECT_TRUE(ShownNumberIsTheCount(ShownReal("5", 1), negative));
}

TEST(ExactTextTest, ANonZeroCountOffTheShownNumberGetsTheGeneralNote) {
  // The text and the decimal form are set separately and must name the same number: the
  // description prints the text, while the comparison with the count reads the form.
  const ClickAnswer answer = [] {
    ClickAnswer shown = ShownReal("12", 2);
    shown.text = "12";
    return shown;
  }();
  EXPECT_EQ(ResultDescription(answer, Value("13"), Untranslated),
            "12 / Точное значение: 13\nПоказанное число — то, что дают шаги вычисления; это не "
            "точное значение, округлённое до 15 значащих цифр.");
  // The announcement gives the differing count but leaves the note to the tooltip.
  EXPECT_EQ(AnnouncementText(answer, Value("13"), Untranslated), "12. Точное значение: 13");
}

// The error box's line breaks, if at all, only between a shortened count and
// its number of digits: Qt and the browsers keep words joined by U+00A0 and
// by U+2060 on one line.
TEST(ExactTextTest, TheErrorBoxLineIsOneUnitUpToTheNumberOfDigits) {
  ClickAnswer overflow;
  // n comes first here, as in CountOf below, while AnswerClick takes the k text first.
  overflow.arguments = ClickArguments{66, 0};
  overflow.error = ClickError::kIntegerOverflow;
  const std::string digits = CountOf("Derangements", 66, 0).digits;
  ASSERT_EQ(digits.size(), 93U);
  // The first and last twenty of the 93 digits are kept. U+2060 after the ellipsis holds the two
  // halves together, and the one plain space, after the comma, is where the line may break.
  EXPECT_EQ(ErrorBoxExactLine(overflow, Value(digits), Untranslated),
            "Точное\u00A0значение:\u00A020025331199231257019\u2026\u206062560960647949878145, "
            "число\u00A0цифр:\u00A093");
  const std::string forty(40, '4');
  EXPECT_EQ(ErrorBoxExactLine(overflow, Value(forty), Untranslated),
            "Точное\u00A0значение:\u00A0" + forty);
  EXPECT_EQ(PendingExactValueLine(Untranslated), "Точное\u00A0значение:\u00A0вычисляется…");
  // The rule reads the translated pattern, whatever its words.
  const Translator english = [](std::string_view, std::string_view source) -> std::string {
    // A text without a translation here comes back as it is.
    if (source == "Точное значение: %1") return "Exact value: %1";
    if (source == "%1…%2, число цифр: %3") return "%1…%2, number of digits: %3";
    return std::string(source);
  };
  // The spaces inside "number of digits" exist only in the translation and must come out as U+00A0
  // too, so the joining has to follow the translating.
  EXPECT_EQ(ErrorBoxExactLine(overflow, Value(std::string(41, '1')), english),
            "Exact\u00A0value:\u00A011111111111111111111\u2026\u206011111111111111111111, "
            "number\u00A0of\u00A0digits:\u00A041");
  // The tooltip keeps its plain spaces.
  EXPECT_EQ(ExactValueLine(Value(forty), Untranslated), "Точное значение: " + forty);
}

TEST(ExactTextTest, FortyDigitsAreShownWholeAndFortyOneAreNot) {
  const std::string forty(40, '7');
  EXPECT_EQ(ExactValueLine(Value(forty), Untranslated), "Точное значение: " + forty);
  // The two ends differ, so a head or tail cut at the wrong place would show. Of the 41 digits
  // just the middle one is dropped.
  const std::string fortyOne = "1" + std::string(39, '0') + "2";
  EXPECT_EQ(ExactValueLine(Value(fortyOne), Untranslated),
            "Точное значение: 10000000000000000000…00000000000000000002, число цифр: 41");
}

TEST(ExactTextTest, NotComputedSaysTheDigitsWhereKnown) {
  // The third member is an estimate, so the text says "около" (about) before it; without an
  // estimate that whole part is left out.
  EXPECT_EQ(ExactValueLine({ExactCount::Kind::kNotComputed, "", 646456993}, Untranslated),
            "Точное значение: не вычислено, число цифр: около 646456993");
  EXPECT_EQ(ExactValueLine({ExactCount::Kind::kNotComputed, "", {}}, Untranslated),
            "Точное значение: не вычислено");
  // This field is made without a translator, so its words are the same in every language.
  EXPECT_EQ(CommandLineExactField({ExactCount::Kind::kNotComputed, "", {}}), "not computed");
}

TEST(ExactTextTest, PendingDescriptionKeepsTheResultText) {
  ClickAnswer answer = ShownReal("1", 1);
  // The text deliberately disagrees with the decimal form, which is 0.1 * 10^1 = 1: the
  // description must take the text as it stands.
  answer.text = "1E30";
  EXPECT_EQ(PendingResultDescription(answer, Untranslated), "1E30 / Точное значение: вычисляется…");
}

// Every text goes through the translator under its context, and the
// placeholders are filled after translation.
TEST(ExactTextTest, TranslatesEveryTextBeforeFillingIt) {
  // std::less<> lets find take a string_view without making a string of it.
  const std::map<std::string, std::string, std::less<>> english = {
      {"Точное значение: %1", "Exact value: %1"},
      {"%1…%2, число цифр: %3", "%1…%2, number of digits: %3"},
      {"вычисляется…", "computing…"},
      {"Показанное число — то, что дают шаги вычисления; точное значение равно 0.",
       "The shown number is what the steps give; the exact count is 0."},
  };
  std::string contexts;
  const Translator translate = [&](std::string_view context, std::string_view source) {
    contexts += std::string(context) + ";";
    const auto found = english.find(source);
    // A text missing from the map turns into "?", so a source string that was changed or added
    // shows up in the comparisons below.
    return found != english.end() ? found->second : "?";
  };
  ClickAnswer answer = ShownReal("6", 1);
  answer.text = "6";
  EXPECT_EQ(ResultDescription(answer, Value("0"), translate),
            "6 / Exact value: 0\nThe shown number is what the steps give; the exact count is 0.");
  EXPECT_EQ(PendingResultDescription(answer, translate), "6 / Exact value: computing…");
  EXPECT_EQ(AnnouncementText(answer, Value("0"), translate), "6. Exact value: 0");
  // The digits and their number must land in the translated pattern: a pattern filled before
  // translation would not be found in the map.
  EXPECT_EQ(ExactValueLine(Value(std::string(41, '1')), translate),
            "Exact value: 11111111111111111111…11111111111111111111, number of digits: 41");
  EXPECT_EQ(contexts.find_first_not_of("ExactCount;"), std::string::npos) << contexts;
  // The check above also passes on an empty string, so this one makes sure that the translator was
  // called.
  EXPECT_FALSE(contexts.empty());
}

}  // namespace
}  // namespace combcalc
