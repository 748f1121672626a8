// One click per block through its real OK button, with a case that shows
// the block's routine and result kind; the error road through the real
// window, by mouse and by key; the decimal separator on a locale change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QString>
#include <QTest>
#include <ostream>
#include <string>

#include "engine/routine_table.h"
#include "tests/window/window_fixture.h"
#include "text/block_road.h"
#include "text/click_answer.h"
#include "text/decimal_separator.h"
#include "window/error_display.h"

namespace combcalc {
namespace {

using testing::MainWindowTest;
using testing::RunExpectingErrorBox;
using testing::RunExpectingNoBox;
using testing::Way;

// Drives the calculator's blocks through the real window: a table row names a block's boxes and
// button, the texts to type and what must appear, and a parameterised test plays that row. Rows
// that end in an error box are followed by a good click on the same window, to show that the error
// left nothing behind. Later tests check how over-long messages are broken and shortened, once
// through the window and then by calling ShownErrorText directly. The last one changes the decimal
// separator, which is set through a free function and not through the window.
struct ClickCase {
  const char* button;
  const char* kBox;  // nullptr for the block of n alone
  const char* nBox;
  const char* resultBox;
  // Null exactly where kBox is null; the test reads it only after checking kBox.
  const char* kText;
  const char* nText;
  // The text to the last character. 20! is 2432902008176640000 but comes from a real, so Button2
  // expects 2.43290200817664E18, while 10 to the power 18 from Button7 is an exact integer and
  // shows all 19 digits.
  const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ClickCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const ClickCase& c, std::ostream* out) {
  *out << c.button;
}

// Each value tells the routine and the result kind apart: an exact integer
// shows all its digits, a real shows 15 significant digits.
const ClickCase kClickCases[] = {
    {"Button1", "Edit1", "Edit2", "Edit3", "63", "-2", "-9223372036854775808"},
    {"Button2", "Edit4", "Edit5", "Edit6", "20", "20", "2.43290200817664E18"},
    {"Button3", "Edit7", "Edit8", "Edit9", "5", "2", "0.0166666666666667"},
    {"Button4", "Edit10", "Edit11", "Edit12", "3", "0", "0.333333333333333"},
    {"Button5", "Edit13", "Edit14", "Edit15", "-1", "5", "44.1666666666667"},
    {"Button6", nullptr, "Edit17", "Edit18", nullptr, "20", "8.95014631192902E17"},
    {"Button7", "Edit16", "Edit19", "Edit20", "10", "18", "1000000000000000000"},
    {"Button8", "Edit21", "Edit22", "Edit23", "10", "18", "1.34672620008326E17"},
    {"Button9", "Edit24", "Edit25", "Edit26", "2", "3", "4"},
    {"Button10", "Edit27", "Edit28", "Edit29", "3", "5", "6"},
    {"Button11", "Edit30", "Edit31", "Edit32", "12", "12", "4213597"},
    {"Button12", "Edit33", "Edit34", "Edit35", "6", "24", "6.09023603608453E15"},
    {"Button13", "Edit36", "Edit37", "Edit38", "100", "100", "190569292"},
    {"Button14", "Edit39", "Edit40", "Edit41", "10", "100", "2977866"},
};

class BlockClickTest : public MainWindowTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(BlockClickTest, OkComputesTheBlocksRoutineIntoItsResultBox) {
  const ClickCase& c = GetParam();
  if (c.kBox != nullptr) Type(QString::fromLatin1(c.kBox), QString::fromLatin1(c.kText));
  Type(QString::fromLatin1(c.nBox), QString::fromLatin1(c.nText));
  RunExpectingNoBox([&] { Click(QString::fromLatin1(c.button)); });
  EXPECT_EQ(Box(QString::fromLatin1(c.resultBox))->text(), QString::fromLatin1(c.expected));
  // The start of the result shows; the rest is reached with the caret.
  EXPECT_EQ(Box(QString::fromLatin1(c.resultBox))->cursorPosition(), 0);
  // Null means that no override cursor is left on Qt's stack, so a cursor set during the click was
  // also restored.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // Only this block's result box changed.
  for (const ClickCase& other : kClickCases) {
    if (other.resultBox != c.resultBox) {
      EXPECT_NE(Box(QString::fromLatin1(other.resultBox))->text(),
                QString::fromLatin1(other.expected))
          << other.resultBox;
    }
  }
}

// No name generator is given, so the cases are numbered by their place in the table, from 0 for
// Button1.
INSTANTIATE_TEST_SUITE_P(EveryBlock, BlockClickTest, ::testing::ValuesIn(kClickCases));

// The partition tables of many steps are computed off the event loop: the
// click returns at once with the old result still shown, the answer comes
// when it is ready, and of many quick clicks only the last one's answer is
// shown, also when a quick click comes after slow ones.
TEST_F(MainWindowTest, SlowPartitionClicksLeaveTheEventLoopFreeAndTheLastOneWins) {
  if (testing::ThreadsHangHere()) GTEST_SKIP() << testing::kThreadsHangHere;
  const CountingRoutine& exactly = *FindCountingRoutine("PartitionsExactly");
  ASSERT_TRUE(AnswerClickIsSlow(exactly, "4833", "28999"));
  QLineEdit* result = Box(QStringLiteral("Edit41"));
  const QString before = result->text();
  Type(QStringLiteral("Edit39"), QStringLiteral("4833"));
  Type(QStringLiteral("Edit40"), QStringLiteral("28999"));
  RunExpectingNoBox([&] { Click(QStringLiteral("Button14")); });
  EXPECT_EQ(result->text(), before);
  const QString answer = QString::fromStdString(ResultText(exactly, 28999, 4833));
  EXPECT_TRUE(QTest::qWaitFor([&] { return result->text() == answer; }, 20000));

  // Ten slow clicks, each with another k: the last one's answer stays.
  for (int k = 4800; k < 4810; ++k) {
    Type(QStringLiteral("Edit39"), QString::number(k));
    RunExpectingNoBox([&] { Click(QStringLiteral("Button14")); });
  }
  const QString last = QString::fromStdString(ResultText(exactly, 28999, 4809));
  EXPECT_TRUE(QTest::qWaitFor([&] { return result->text() == last; }, 20000));
  QTest::qWait(500);
  EXPECT_EQ(result->text(), last);

  // A quick click after a slow one: the slow answer never comes over it.
  Type(QStringLiteral("Edit39"), QStringLiteral("4700"));
  RunExpectingNoBox([&] { Click(QStringLiteral("Button14")); });
  Type(QStringLiteral("Edit39"), QStringLiteral("10"));
  Type(QStringLiteral("Edit40"), QStringLiteral("100"));
  RunExpectingNoBox([&] { Click(QStringLiteral("Button14")); });
  EXPECT_EQ(result->text(), QStringLiteral("2977866"));
  QTest::qWait(1000);
  EXPECT_EQ(result->text(), QStringLiteral("2977866"));
}

// A click that ends on the error road, pressed one of the ways a user
// presses, then a good click on the same block.
struct ErrorRoadCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  // Used for both the failing and the good press, so each way is also shown to work right after an
  // error.
  Way way;
  const char* button;
  const char* kBox;  // nullptr for the block of n alone
  const char* nBox;
  const char* resultBox;
  const char* kText;
  const char* nText;
  const char* message;
  // Null skips the check of the starting text; the result box must still keep whatever it held
  // before the click.
  const char* initialResult;
  const char* goodK;
  const char* goodN;
  // Has to differ from the text before the error, or the second click could do nothing and still
  // pass.
  const char* goodResult;
};

void PrintTo(const ErrorRoadCase& c, std::ostream* out) {
  *out << c.name;
}

// The rows that use this type "abc" for k and "xyz" for n. Both are bad, so the message also pins
// down that k is the one reported.
constexpr const char* kNotAnInteger = "'abc' is not a valid integer value.";

// The overflow rows reach limits in different places. For Button1, 10 to the power 19 is above
// 9223372036854775807, the largest 64-bit signed integer. For Button3, choosing 1 of 1755 gives
// just 1755, so there the overflow arises in an intermediate value and not in the answer.
const ErrorRoadCase kErrorRoadCases[] = {
    {"BadTextByMouse", Way::kMouse, "Button3", "Edit7", "Edit8", "Edit9", "abc", "xyz",
     kNotAnInteger, "1", "2", "5", "10"},
    {"BadTextByEnter", Way::kEnter, "Button8", "Edit21", "Edit22", "Edit23", "abc", "xyz",
     kNotAnInteger, "0", "3", "5", "150"},
    {"BadTextBySpace", Way::kSpace, "Button2", "Edit4", "Edit5", "Edit6", "abc", "xyz",
     kNotAnInteger, "1", "2", "5", "20"},
    {"CombinationsOverflow", Way::kMouse, "Button3", "Edit7", "Edit8", "Edit9", "1", "1755",
     "Floating point overflow.", "1", "14", "28", "40116600"},
    {"CombinationsRepOverflow", Way::kMouse, "Button4", "Edit10", "Edit11", "Edit12", "756", "1000",
     "Floating point overflow.", nullptr, "4", "10", "715"},
    {"DerangementsIntegerOverflow", Way::kEnter, "Button6", nullptr, "Edit17", "Edit18", nullptr,
     "21", "Integer overflow.", nullptr, nullptr, "10", "1334961"},
    {"RencontresIntegerOverflow", Way::kSpace, "Button5", "Edit13", "Edit14", "Edit15", "-66", "0",
     "Integer overflow.", nullptr, "2", "7", "924"},
    {"IntPowerIntegerOverflow", Way::kKeypadEnter, "Button1", "Edit1", "Edit2", "Edit3", "19", "10",
     "Integer overflow.", nullptr, "13", "3", "1594323"},
    {"PartitionsStackOverflow", Way::kMouse, "Button13", "Edit36", "Edit37", "Edit38", "2", "30000",
     "Stack overflow.", nullptr, "3", "10", "14"},
};

class ErrorRoadTest : public MainWindowTest, public ::testing::WithParamInterface<ErrorRoadCase> {};

TEST_P(ErrorRoadTest, OneBoxKeepsEveryBoxAndTheFocusReturnsToTheButton) {
  const ErrorRoadCase& c = GetParam();
  const QString button = QString::fromLatin1(c.button);
  const QString resultBox = QString::fromLatin1(c.resultBox);
  if (c.kBox != nullptr) Type(QString::fromLatin1(c.kBox), QString::fromLatin1(c.kText));
  Type(QString::fromLatin1(c.nBox), QString::fromLatin1(c.nText));
  // Taken after typing and before the press, so the later comparison covers the click alone.
  const QString before = Box(resultBox)->text();
  if (c.initialResult != nullptr) {
    EXPECT_EQ(before, QString::fromLatin1(c.initialResult));
  }
  // Focus moves to the button after the boxes are filled, which gives the focus check after the
  // error a known starting point for every way of pressing.
  Button(button)->setFocus(Qt::TabFocusReason);
  const auto box = RunExpectingErrorBox([&] { PressOk(button, c.way); });
  // Stops here if no box came, since the checks below read what was recorded from it.
  ASSERT_TRUE(box.shown);
  EXPECT_EQ(box.text, QString::fromLatin1(c.message));
  // The test program runs as "/usr/bin/combcalc.test".
  EXPECT_EQ(box.title, QStringLiteral("combcalc"));
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.textFormat, Qt::PlainText);
  EXPECT_EQ(box.modality, Qt::ApplicationModal);
  EXPECT_EQ(box.buttonCount, 1);
  // The cursor must already be back to normal while the box waits for the user, not just after it
  // closes.
  EXPECT_FALSE(box.overrideCursorWhileShown);
  // A screen reader announces the box as an alert with its message.
  EXPECT_EQ(box.accessibleRole, QAccessible::AlertMessage);
  EXPECT_EQ(box.accessibleValue, box.text);
  EXPECT_EQ(Box(resultBox)->text(), before);
  if (c.kBox != nullptr) {
    EXPECT_EQ(Box(QString::fromLatin1(c.kBox))->text(), QString::fromLatin1(c.kText));
  }
  EXPECT_EQ(Box(QString::fromLatin1(c.nBox))->text(), QString::fromLatin1(c.nText));
  // Under offscreen no window is re-activated; the focus widget is restored.
  EXPECT_EQ(form_->focusWidget(), Button(button));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // The next click computes cleanly.
  if (c.kBox != nullptr) Type(QString::fromLatin1(c.kBox), QString::fromLatin1(c.goodK));
  Type(QString::fromLatin1(c.nBox), QString::fromLatin1(c.goodN));
  Button(button)->setFocus(Qt::TabFocusReason);
  RunExpectingNoBox([&] { PressOk(button, c.way); });
  EXPECT_EQ(Box(resultBox)->text(), QString::fromLatin1(c.goodResult));
}

// The generator replaces the index with the row's name, so a failing case can be picked by name in
// a test filter.
INSTANTIATE_TEST_SUITE_P(EveryWayOfPressing, ErrorRoadTest, ::testing::ValuesIn(kErrorRoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

using LongErrorTextTest = MainWindowTest;

TEST_F(LongErrorTextTest, AVeryLongTextStillGivesABoxThatFitsOnTheScreen) {
  const QString typed(30000, QLatin1Char('9'));
  // Set in one step instead of typed. The digits are far beyond any 32-bit integer, so the
  // conversion fails and the message quotes all 30000 of them.
  Box(QStringLiteral("Edit4"))->setText(typed);
  const auto box = RunExpectingErrorBox([&] { Click(QStringLiteral("Button2")); });
  ASSERT_TRUE(box.shown);
  // The rectangle is placed at the screen's own corner, so this compares sizes only and says
  // nothing about where the box stood.
  EXPECT_TRUE(box.screen.contains(QRect(box.screen.topLeft(), box.size)))
      << box.size.width() << "x" << box.size.height();
  EXPECT_TRUE(box.text.startsWith(QStringLiteral("'999")));
  EXPECT_TRUE(box.text.endsWith(QStringLiteral("999' is not a valid integer value.")));
  EXPECT_TRUE(box.text.contains(QChar(0x2026)));
  EXPECT_EQ(Box(QStringLiteral("Edit4"))->text(), typed);
}

TEST(ShownErrorTextTest, ShortMessagesShowAsTheyAre) {
  // The last message is longer than 100 characters but made of one-letter words, and it must gain
  // no line break: length alone does not cause one, a long unbroken word does.
  for (const QString& message :
       {QStringLiteral("'' is not a valid integer value."), QStringLiteral("Stack overflow."),
        QStringLiteral("'a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k "
                       "l m n o p q r s t u v w x y z' is not a valid integer value.")}) {
    EXPECT_EQ(ShownErrorText(message), message);
  }
}

TEST(ShownErrorTextTest, LongWordsBreakAndLongMessagesKeepBothEnds) {
  const QString ending = QStringLiteral("' is not a valid integer value.");
  // A word of 101 characters: 64, then 37 and the rest of the message.
  const QString hundred = QStringLiteral("'") + QString(100, QLatin1Char('7')) + ending;
  // The opening quote counts as part of the word, which is why only 63 sevens stand on the first
  // line.
  EXPECT_EQ(ShownErrorText(hundred), QStringLiteral("'") + QString(63, QLatin1Char('7')) +
                                         QLatin1Char('\n') + QString(37, QLatin1Char('7')) +
                                         ending);

  const QString message = QStringLiteral("'") + QString(5000, QLatin1Char('1')) + ending;
  const QString shown = ShownErrorText(message);
  EXPECT_TRUE(shown.endsWith(QStringLiteral("1111") + ending));
  EXPECT_TRUE(shown.startsWith(QStringLiteral("'111")));
  QString unbroken = shown;
  unbroken.remove(QLatin1Char('\n'));
  // Once the line breaks are taken out, what remains is kShownEnds characters from each end and
  // the single "…" between them.
  EXPECT_EQ(unbroken.size(), 2 * kShownEnds + 1);
  for (const QString& line : shown.split(QLatin1Char('\n'))) {
    // The limit applies to words, not lines: the short words of the ending may follow the last run
    // of digits on the same line, hence the extra length.
    EXPECT_LE(line.size(), kLongestShownWord + ending.size());
  }
  // A surrogate pair is never split by a line break or a cut.
  const QString pairs = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(600);
  for (const QString& line : ShownErrorText(pairs).split(QLatin1Char('\n'))) {
    // Each emoji is a high and a low surrogate. A line that starts with a low one, or ends with a
    // high one, would mean that a break fell inside a pair. Both calls need a non-empty line.
    EXPECT_FALSE(line.front().isLowSurrogate());
    EXPECT_FALSE(line.back().isHighSurrogate());
  }
}

using LocaleChangeTest = MainWindowTest;

TEST_F(LocaleChangeTest, TheSeparatorIsReadAgainAndShownResultsStay) {
  // Differs from the "." of the tests' locale, so the change below can be seen.
  SetDecimalSeparator(",");
  Type(QStringLiteral("Edit7"), QStringLiteral("5"));
  Type(QStringLiteral("Edit8"), QStringLiteral("2"));
  RunExpectingNoBox([&] { Click(QStringLiteral("Button3")); });
  EXPECT_EQ(Box(QStringLiteral("Edit9"))->text(), QStringLiteral("0,0166666666666667"));
  // The tests run with LC_ALL=C, whose separator is ".".
  QEvent change(QEvent::LocaleChange);
  // sendEvent delivers before it returns, so the separator can be checked on the next line without
  // running the event loop. It also puts "." back for the tests that follow.
  QCoreApplication::sendEvent(qApp, &change);
  EXPECT_EQ(DecimalSeparator(), ".");
  EXPECT_EQ(Box(QStringLiteral("Edit9"))->text(), QStringLiteral("0,0166666666666667"));
  // Uses the 5 and 2 still in the boxes: the value is 1/60 again, and only the separator in the
  // new text differs.
  RunExpectingNoBox([&] { Click(QStringLiteral("Button3")); });
  EXPECT_EQ(Box(QStringLiteral("Edit9"))->text(), QStringLiteral("0.0166666666666667"));
}

}  // namespace
}  // namespace combcalc
