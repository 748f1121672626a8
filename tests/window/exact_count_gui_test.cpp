// The exact count beside the results, through the widgets: the result box's
// tooltip (also opened by the keyboard, and following a new text while
// open), accessible description and menu entry, the announcement, the error
// box's second line and its Ctrl+C, in Russian and in English; a slow count
// arrives later and a newer click's count wins.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <string>

#include "exact/exact_count.h"
#include "tests/support/exact_by_name.h"
#include "tests/window/window_fixture.h"
#include "window/accessible_language.h"
#include "window/exact_count_view.h"
#include "window/result_announcement.h"

namespace combcalc {
namespace {

using testing::MainWindowTest;
using testing::RunExpectingErrorBox;
using testing::RunExpectingNoBox;

// Russian literals need UTF-8 decoding: fromLatin1 would turn each of the two bytes of a Cyrillic
// letter into a character of its own. Plain ASCII names such as "Edit18" come out the same either
// way.
QString Utf8(const char* text) {
  return QString::fromUtf8(text);
}

// One run of the parameterized tests: uiLanguage is handed to InstallAccessibleLanguage, and
// spoken is the tag that call must answer with. The two may differ, as with "en-US" and "en".
struct Language {
  const char* uiLanguage;
  const char* spoken;
};

// GoogleTest finds this overload by argument-dependent lookup and shows a parameter as "ru" or
// "en" instead of dumping the struct's bytes.
void PrintTo(const Language& language, std::ostream* out) {
  *out << language.spoken;
}

class ExactCountGuiTest : public MainWindowTest, public ::testing::WithParamInterface<Language> {
 protected:
  // The language goes in first, so whatever the base fixture sets up already finds it in place.
  void SetUp() override {
    Speak(GetParam());
    MainWindowTest::SetUp();
  }
  // The installed language outlives a single test. Going back to Russian matters to
  // ExactCountLanguageTest, which expects Russian text before it installs a language itself.
  void TearDown() override { Speak({"ru-RU", "ru"}); }

  static void Speak(const Language& language) {
    EXPECT_EQ(InstallAccessibleLanguage({QString::fromLatin1(language.uiLanguage)}),
              QLatin1String(language.spoken));
    // Delivers the LanguageChange events waiting in the queue, for all receivers (nullptr).
    // Without this the texts would change only at some later turn of the event loop, after the
    // checks that read them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  }
  // Decided by the spoken tag, so "en-US" counts as English too.
  bool English() const { return QLatin1String(GetParam().spoken) == QLatin1String("en"); }
  QString InLanguage(const char* russian, const char* english) const {
    return Utf8(English() ? english : russian);
  }

  // Types the texts and clicks the block's button, expecting no box.
  void Compute(const char* button, const char* kBox, const char* kText, const char* nBox,
               const char* nText) {
    // A block without a k box passes nullptr for both kBox and kText, and its k step is skipped.
    if (kBox != nullptr) Type(QString::fromLatin1(kBox), QString::fromLatin1(kText));
    Type(QString::fromLatin1(nBox), QString::fromLatin1(nText));
    RunExpectingNoBox([&] { Click(QString::fromLatin1(button)); });
  }

  // The error box's line as Qt lays it out: one unit up to the number of
  // digits of a shortened count.
  QString ErrorBoxLabel() const {
    return InLanguage("Точное\u00A0значение:\u00A0", "Exact\u00A0value:\u00A0");
  }
  // Gives the first 20 and the last 20 digits around an ellipsis, then the length: a count of 93
  // digits ends in "digits: 93". The word joiner U+2060 forbids a line break after the ellipsis,
  // so the first ordinary space is the one after the comma. The string needs at least 20 digits;
  // with fewer, size() - 20 wraps around and substr throws.
  QString ErrorBoxCount(const std::string& digits) const {
    return QString::fromStdString(digits.substr(0, 20)) + QChar(0x2026) + QChar(0x2060) +
           QString::fromStdString(digits.substr(digits.size() - 20)) +
           InLanguage(", число\u00A0цифр:\u00A0", ", number\u00A0of\u00A0digits:\u00A0") +
           QString::number(digits.size());
  }

  // Reads what a screen reader would be given, not a widget property. With no accessible interface
  // the answer is an empty string, so the caller's check fails instead of a null pointer being
  // followed.
  QString Description(const char* box) const {
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(Box(Utf8(box)));
    return spoken != nullptr ? spoken->text(QAccessible::Description) : QString();
  }
  // The action is looked up by object name among the box's children. A missing one is recorded as
  // a failure and nullptr is still returned, since ASSERT_NE cannot be used in a function that
  // returns a value.
  QAction* CopyAction(const char* box) const {
    auto* action =
        Box(Utf8(box))->findChild<QAction*>(QString::fromLatin1(kCopyExactValueActionName));
    EXPECT_NE(action, nullptr) << box;
    return action;
  }
};

TEST_P(ExactCountGuiTest, TooltipAndDescriptionHoldTheResultAndTheCount) {
  // The box's own description stays, under the text about its result.
  const QString ownDescription = Description("Edit18");
  // The count 895014631192902121 has 18 digits while the box shows 15 significant ones,
  // 8.95014631192902E17, so the tooltip is where the last digits can be read.
  Compute("Button6", nullptr, nullptr, "Edit17", "20");
  const QString expected = InLanguage("8.95014631192902E17 / Точное значение: 895014631192902121",
                                      "8.95014631192902E17 / Exact value: 895014631192902121");
  EXPECT_EQ(Box(Utf8("Edit18"))->toolTip(), expected);
  // The accessible description is the tooltip text, a line feed, then the description read before
  // the click. Reading that one first is what shows it was kept and not replaced.
  EXPECT_EQ(Description("Edit18"), expected + QLatin1Char('\n') + ownDescription);

  // Here k = 5 is larger than n = 3: the calculation gives 6 but the exact count is 0. This
  // disagreement brings the extra tooltip line that explains the shown number.
  Compute("Button2", "Edit4", "5", "Edit5", "3");
  EXPECT_EQ(Box(Utf8("Edit6"))->text(), QStringLiteral("6"));
  EXPECT_EQ(Box(Utf8("Edit6"))->toolTip(),
            InLanguage("6 / Точное значение: 0\nПоказанное число — то, что дают шаги вычисления; "
                       "точное значение равно 0.",
                       "6 / Exact value: 0\nThe shown number is what the calculation steps give; "
                       "the exact value is 0."));

  // The power (-2)^3 is computed and shown as -8, but a negative argument has no exact count, so
  // the tooltip gives the reason in place of digits.
  Compute("Button1", "Edit1", "3", "Edit2", "-2");
  EXPECT_EQ(Box(Utf8("Edit3"))->toolTip(),
            InLanguage("-8 / Точное значение: нет (отрицательный аргумент)",
                       "-8 / Exact value: none (negative argument)"));
}

TEST_P(ExactCountGuiTest, TheMenuEntryCopiesEveryDigit) {
  // The action exists before the first click and is disabled, as there is no count to copy yet.
  // The same pointer is used again at the end of the test.
  QAction* copy = CopyAction("Edit9");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->text(), InLanguage("Копировать точное значение", "Copy exact value"));
  EXPECT_FALSE(copy->isEnabled());

  // C(200, 100) has 59 digits: the tooltip shortens them, the copy does not.
  Compute("Button3", "Edit7", "100", "Edit8", "200");
  // CountOf takes n before k, the reverse of the order in Compute: n = 200 and k = 100 in both
  // calls.
  const std::string digits = CountOf("Combinations", 200, 100).digits;
  ASSERT_EQ(digits.size(), 59U);
  EXPECT_TRUE(Box(Utf8("Edit9"))
                  ->toolTip()
                  .endsWith(InLanguage(", число цифр: 59", ", number of digits: 59")));
  // Emptied first, so that the digits found later can only have come from the menu entry.
  QGuiApplication::clipboard()->clear();
  bool menuHadTheEntry = false;
  int ownEntries = 0;
  // The real menu, opened as a right click opens it; the entry is
  // triggered from inside it.
  QTimer::singleShot(0, [&] {
    // The timer is set before the signal is emitted and fires once an event loop runs, which
    // happens while the menu is open; by then the menu is the active popup. The flags it writes
    // are read right after the emit. ASSERT_NE leaves this lambda alone, not the test, and
    // menuHadTheEntry then stays false and fails the check below.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
      if (action->objectName() == QLatin1String(kCopyExactValueActionName)) {
        // The state is read before the trigger, because trigger() does nothing on a disabled
        // action.
        menuHadTheEntry = action->isEnabled();
        action->trigger();
      }
      // Qt's own entries of a read-only box: Copy and Select All.
      if (!action->isSeparator() &&
          action->objectName() != QLatin1String(kCopyExactValueActionName)) {
        ++ownEntries;
      }
    }
    // Triggering an action from code does not close its menu, so it is closed here to end the
    // menu's event loop and let the emit return.
    menu->close();
  });
  emit Box(Utf8("Edit9"))->customContextMenuRequested(QPoint(4, 4));
  EXPECT_TRUE(menuHadTheEntry);
  EXPECT_EQ(ownEntries, 2);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(digits));

  // No count, nothing to copy.
  Compute("Button3", "Edit7", "2", "Edit8", "-1");
  // n = -1 has no count, so the action that was enabled by the 59 digits must be disabled again.
  EXPECT_FALSE(copy->isEnabled());
}

TEST_P(ExactCountGuiTest, OverflowsGetTheCountUnderTheUnchangedMessage) {
  struct Case {
    const char* button;
    const char* kBox;
    const char* nBox;
    const char* kText;
    const char* nText;
    const char* message;
    const char* secondLine;  // "" for none
  };
  // The overflow lies in the steps, not in the count, which may be tiny. For n = 29000 in at most
  // k = 2 parts, the smaller part runs from 0 to 14500, which makes 14501. For n = 1755 and k = 0
  // there is one combination.
  const Case kCases[] = {
      {"Button12", "Edit33", "Edit34", "16", "16", "Integer overflow.", "1"},
      {"Button11", "Edit30", "Edit31", "79", "10", "Integer overflow.", "115975"},
      {"Button3", "Edit7", "Edit8", "0", "1755", "Floating point overflow.", "1"},
      {"Button13", "Edit36", "Edit37", "2", "29000", "Stack overflow.", "14501"},
      // No count for a negative argument, no line after another error.
      {"Button5", "Edit13", "Edit14", "-66", "0", "Integer overflow.", ""},
      {"Button3", "Edit7", "Edit8", "abc", "1", "'abc' is not a valid integer value.", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.button);
    Type(QString::fromLatin1(c.kBox), QString::fromLatin1(c.kText));
    Type(QString::fromLatin1(c.nBox), QString::fromLatin1(c.nText));
    const auto box = RunExpectingErrorBox([&] { Click(QString::fromLatin1(c.button)); });
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text, QString::fromLatin1(c.message));
    // An empty secondLine gives a null QString, which Qt compares equal to an empty one, so these
    // rows demand that no second line is there at all.
    const QString line =
        *c.secondLine == '\0' ? QString() : ErrorBoxLabel() + QString::fromLatin1(c.secondLine);
    EXPECT_EQ(box.informativeText, line);
    EXPECT_EQ(box.title, QStringLiteral("combcalc"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttonCount, 1);
    EXPECT_EQ(box.textFormat, Qt::PlainText);
    EXPECT_FALSE(box.overrideCursorWhileShown);
    // The accessible value stays the message alone; the count in the second line is not mixed into
    // it.
    EXPECT_EQ(box.accessibleValue, box.text);
    // Once the box is closed the focus must be back on the button that was clicked, or a keyboard
    // user would lose the place.
    EXPECT_EQ(form_->focusWidget(), Button(QString::fromLatin1(c.button)));
  }
}

TEST_P(ExactCountGuiTest, ASlowCountIsPendingUntilItArrives) {
  // The count comes from a worker thread; where threads hang it would never arrive, so the test is
  // skipped instead of running into its timeout.
  if (testing::ThreadsHangHere()) GTEST_SKIP() << testing::kThreadsHangHere;
  // PartitionsAtMost(20000, 100): a count the window does not wait for.
  ASSERT_TRUE(IsSlow("PartitionsAtMost", 20000, 100));
  Type(QStringLiteral("Edit36"), QStringLiteral("100"));
  Type(QStringLiteral("Edit37"), QStringLiteral("20000"));
  // click() returns before the event loop runs again, so the worker's
  // answer cannot have been taken in yet.
  RunExpectingNoBox([&] { Button(QStringLiteral("Button13"))->click(); });
  QLineEdit* result = Box(QStringLiteral("Edit38"));
  // The result itself does not wait for the count: it is in the box as soon as click() returns.
  EXPECT_EQ(result->text(), QStringLiteral("7.18127510544688E116"));
  EXPECT_EQ(result->toolTip(), InLanguage("7.18127510544688E116 / Точное значение: вычисляется…",
                                          "7.18127510544688E116 / Exact value: computing…"));
  EXPECT_TRUE(Description("Edit38").startsWith(result->toolTip() + QLatin1Char('\n')));
  // There are no digits yet, so copying has to stay disabled while the count is pending.
  EXPECT_FALSE(CopyAction("Edit38")->isEnabled());

  // The expected digits are computed here by a direct call, apart from the window's own pending
  // count.
  const std::string digits = CountOf("PartitionsAtMost", 20000, 100).digits;
  // The tooltip shortens to 20 and 20 digits as the error box does, but with ordinary spaces and
  // no word joiner, so ErrorBoxCount cannot be used here.
  const QString count = QString::fromStdString(digits.substr(0, 20)) + QChar(0x2026) +
                        QString::fromStdString(digits.substr(digits.size() - 20)) +
                        InLanguage(", число цифр: ", ", number of digits: ") +
                        QString::number(digits.size());
  const QString ready = QStringLiteral("7.18127510544688E116 / ") +
                        InLanguage("Точное значение: ", "Exact value: ") + count;
  // qWaitFor runs the event loop, which lets the worker's answer in. It returns as soon as the
  // text matches and gives up after 10 seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return result->toolTip() == ready; }, 10000))
      << result->toolTip().toStdString();
  EXPECT_TRUE(Description("Edit38").startsWith(ready + QLatin1Char('\n')));
  EXPECT_TRUE(CopyAction("Edit38")->isEnabled());
}

TEST_P(ExactCountGuiTest, ANewClickOnTheBlockDropsTheOlderCount) {
  if (testing::ThreadsHangHere()) GTEST_SKIP() << testing::kThreadsHangHere;
  Type(QStringLiteral("Edit36"), QStringLiteral("100"));
  Type(QStringLiteral("Edit37"), QStringLiteral("20000"));
  // Starts the slow count that the next click must make obsolete. Using click() directly leaves it
  // no turn of the event loop to arrive in before the call returns.
  RunExpectingNoBox([&] { Button(QStringLiteral("Button13"))->click(); });
  Type(QStringLiteral("Edit36"), QStringLiteral("3"));
  Type(QStringLiteral("Edit37"), QStringLiteral("10"));
  RunExpectingNoBox([&] { Button(QStringLiteral("Button13"))->click(); });
  // The number 10 splits into at most 3 parts in 14 ways. This count is quick, so it stands in the
  // tooltip right after the click, with no pending text in between.
  const QString latest = InLanguage("14 / Точное значение: 14", "14 / Exact value: 14");
  EXPECT_EQ(Box(QStringLiteral("Edit38"))->toolTip(), latest);
  // Long enough for the older count to be done and, were it kept, shown.
  QTest::qWait(500);
  EXPECT_EQ(Box(QStringLiteral("Edit38"))->toolTip(), latest);
}

TEST_P(ExactCountGuiTest, ASlowCountArrivesInTheOpenErrorBox) {
  if (testing::ThreadsHangHere()) GTEST_SKIP() << testing::kThreadsHangHere;
  // These values need both properties: the calculation overflows, so the box opens, and the count
  // is slow, so the box opens with the pending text. A faster count would leave nothing to arrive.
  ASSERT_TRUE(IsSlow("PartitionsAtMost", 40000, 1000));
  Type(QStringLiteral("Edit36"), QStringLiteral("1000"));
  Type(QStringLiteral("Edit37"), QStringLiteral("40000"));
  const QString pending = ErrorBoxLabel() + InLanguage("вычисляется…", "computing…");
  int labelWidth = 0;
  int unitWidth = 0;
  // The second function is the condition to wait for, a line that is no longer the pending one;
  // the third measures the box while it is still open, since its label cannot be measured
  // afterwards.
  const auto box = RunExpectingErrorBox(
      [&] { Click(QStringLiteral("Button13")); },
      [&](const QMessageBox& open) { return open.informativeText() != pending; },
      [&](QMessageBox& open) {
        // The box widens to the line that arrived.
        const auto* label = open.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_NE(label, nullptr);
        // Layout changes are posted events. They are delivered before measuring, so that the
        // widths belong to the new line and not to the pending one.
        QCoreApplication::sendPostedEvents();
        // The smaller of the label's own width and the room up to the box's right edge: a label
        // that reached past the edge would be cut off, however wide it is.
        labelWidth = std::min(label->contentsRect().width(),
                              open.contentsRect().right() - label->geometry().left());
        // The first ordinary space ends the unbroken unit, as the no-break spaces do not match.
        // The unit is the label, the shortened count and the comma.
        const QString line = label->text();
        unitWidth =
            label->fontMetrics().horizontalAdvance(line.left(line.indexOf(QLatin1Char(' '))));
      });
  ASSERT_TRUE(box.shown);
  EXPECT_LE(unitWidth, labelWidth);
  EXPECT_EQ(box.text, QStringLiteral("Stack overflow."));
  const std::string digits = CountOf("PartitionsAtMost", 40000, 1000).digits;
  const QString ready = ErrorBoxLabel() + ErrorBoxCount(digits);
  // By the time the box closes the count must have arrived; the text taken when the box was first
  // seen may be either one.
  EXPECT_EQ(box.informativeTextAtClose, ready);
  // Seen at once, the box may still have been waiting for it.
  EXPECT_TRUE(box.informativeText == pending || box.informativeText == ready)
      << box.informativeText.toStdString();
}

// QToolTip works under the offscreen platform: its label is a top-level
// widget that shows and hides as on a screen.
bool TipShows(const QString& text) {
  // Both conditions are needed: a visible tooltip may still hold the previous text. The wait gives
  // it up to 2 seconds to appear or change.
  return QTest::qWaitFor([&] { return QToolTip::isVisible() && QToolTip::text() == text; }, 2000);
}
bool TipGone() {
  // A tooltip may hide with a short delay after it is told to, so its absence is waited for as
  // well.
  return QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000);
}

TEST_P(ExactCountGuiTest, TheKeyboardOpensTheTooltipAndLeavingClosesIt) {
  Compute("Button6", nullptr, nullptr, "Edit17", "20");
  QLineEdit* result = Box(QStringLiteral("Edit18"));
  const QString tip = result->toolTip();
  ASSERT_TRUE(tip.startsWith(QStringLiteral("8.95014631192902E17 / ")));
  struct Move {
    const char* from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  // Four ways to reach the result box by key: backwards from the button, forwards from the n box,
  // and by two arrow keys from the button. Each must end on Edit18.
  const Move kMoves[] = {
      {"Button6", Qt::Key_Tab, Qt::ShiftModifier},
      {"Edit17", Qt::Key_Tab, Qt::NoModifier},
      {"Button6", Qt::Key_Up, Qt::NoModifier},
      {"Button6", Qt::Key_Left, Qt::NoModifier},
  };
  for (const Move& move : kMoves) {
    SCOPED_TRACE(std::string(move.from) + " " + QKeySequence(move.key).toString().toStdString());
    QWidget* from = Find(QString::fromLatin1(move.from));
    // The mouse reason puts the focus in place without counting as a keyboard move. The check
    // after it makes sure that no tooltip of the previous round is left to satisfy TipShows.
    from->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(TipGone());
    QTest::keyClick(from, move.key, move.modifiers);
    ASSERT_EQ(QApplication::focusWidget(), result);
    EXPECT_TRUE(TipShows(tip));
    // Tab moves the focus off the result box, and the tooltip has to go with it.
    QTest::keyClick(result, Qt::Key_Tab);
    EXPECT_TRUE(TipGone());
  }

  // Escape closes it while the focus stays; a click brings no tooltip.
  Button(QStringLiteral("Button6"))->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(Button(QStringLiteral("Button6")), Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_TRUE(TipShows(tip));
  QTest::keyClick(result, Qt::Key_Escape);
  EXPECT_TRUE(TipGone());
  EXPECT_EQ(QApplication::focusWidget(), result);
  // The focus is taken away first, so that the mouse click really brings it to the box and can be
  // told apart from the keyboard moves above.
  Button(QStringLiteral("Button6"))->setFocus(Qt::MouseFocusReason);
  QTest::mouseClick(result, Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), result);
  // A tooltip that is wrongly opened needs a moment to show; checking at once could pass too
  // early.
  QTest::qWait(50);
  EXPECT_FALSE(QToolTip::isVisible());
}

TEST_P(ExactCountGuiTest, AnOpenTooltipFollowsANewResult) {
  if (testing::ThreadsHangHere()) GTEST_SKIP() << testing::kThreadsHangHere;
  Compute("Button6", nullptr, nullptr, "Edit17", "20");
  QLineEdit* result = Box(QStringLiteral("Edit18"));
  QPushButton* ok = Button(QStringLiteral("Button6"));
  ok->setFocus(Qt::MouseFocusReason);
  // The pointer rests on the box until Qt opens its tooltip.
  const QPoint on(4, 4);
  // The help event is built by hand, with the position in the box and on the screen, and sent
  // straight to the box, so no real pointer has to rest there.
  QHelpEvent hover(QEvent::ToolTip, on, result->mapToGlobal(on));
  QCoreApplication::sendEvent(result, &hover);
  ASSERT_TRUE(TipShows(result->toolTip()));
  // setText changes n without keys or a focus change, so that nothing but the new result acts on
  // the open tooltip.
  Box(QStringLiteral("Edit17"))->setText(QStringLiteral("19"));
  RunExpectingNoBox([&] { QTest::keyClick(ok, Qt::Key_Return); });
  ASSERT_EQ(result->text(), QStringLiteral("4.47507315596451E16"));
  // D(19) is 44750731559645106, shown as 4.47507315596451E16. The visible tooltip must take the
  // new text over by itself; it is not opened again here.
  EXPECT_TRUE(TipShows(InLanguage("4.47507315596451E16 / Точное значение: 44750731559645106",
                                  "4.47507315596451E16 / Exact value: 44750731559645106")));

  // A count that arrives later goes into the tooltip the keyboard opened.
  ASSERT_TRUE(IsSlow("PartitionsAtMost", 20000, 100));
  Type(QStringLiteral("Edit36"), QStringLiteral("100"));
  Type(QStringLiteral("Edit37"), QStringLiteral("20000"));
  RunExpectingNoBox([&] { Button(QStringLiteral("Button13"))->click(); });
  QLineEdit* partitions = Box(QStringLiteral("Edit38"));
  // Taken right after click(), before the event loop could bring the count in, so this is the
  // pending text.
  const QString pending = partitions->toolTip();
  Button(QStringLiteral("Button13"))->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(Button(QStringLiteral("Button13")), Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), partitions);
  // The count may already have arrived while the focus was being moved. The pending tooltip is
  // checked only if it is still the current one; otherwise the checks below cover the final text.
  if (partitions->toolTip() == pending) {
    EXPECT_TRUE(TipShows(pending));
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return partitions->toolTip() != pending; }, 10000));
  // The tooltip opened by the key must still be visible and hold the final text, with no further
  // key press.
  EXPECT_TRUE(TipShows(partitions->toolTip()));
  EXPECT_TRUE(Description("Edit38").startsWith(partitions->toolTip() + QLatin1Char('\n')));
}

TEST_P(ExactCountGuiTest, TheAnnouncementAddsTheCountWhereTheShownNumberIsNotIt) {
  // The last row starts a slow count on a worker, hence the skip for the whole test.
  if (testing::ThreadsHangHere()) GTEST_SKIP() << testing::kThreadsHangHere;
  struct Case {
    const char* button;
    const char* kBox;
    const char* kText;
    const char* nBox;
    const char* nText;
    const char* russian;
    const char* english;
  };
  // Only a real disagreement adds the count: 6 against 0 does, 10 against 10 does not. D(20) cut
  // to 15 significant digits does not either, as the shown number is the count, merely rounded.
  const Case kCases[] = {
      {"Button2", "Edit4", "5", "Edit5", "3", "6. Точное значение: 0", "6. Exact value: 0"},
      {"Button3", "Edit7", "2", "Edit8", "5", "10", "10"},
      {"Button6", nullptr, nullptr, "Edit17", "20", "8.95014631192902E17", "8.95014631192902E17"},
      // A count still being computed: the shown text alone.
      {"Button13", "Edit36", "100", "Edit37", "20000", "7.18127510544688E116",
       "7.18127510544688E116"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.button);
    Compute(c.button, c.kBox, c.kText, c.nBox, c.nText);
    const ResultAnnouncer* announcer = FindResultAnnouncer(form_.get());
    ASSERT_NE(announcer, nullptr);
    EXPECT_EQ(announcer->Text(), InLanguage(c.russian, c.english));
  }
}

TEST_P(ExactCountGuiTest, CtrlCInTheErrorBoxCopiesEveryDigitOfTheCount) {
  // Derangements has no k, so 0 is passed in its place. D(66) has 93 digits, enough for the box to
  // shorten it, which makes the copied text differ from the shown one.
  const std::string digits = CountOf("Derangements", 66, 0).digits;
  ASSERT_EQ(digits.size(), 93U);
  QGuiApplication::clipboard()->clear();
  Type(QStringLiteral("Edit17"), QStringLiteral("66"));
  int labelWidth = 0;
  int unitWidth = 0;
  const auto box = RunExpectingErrorBox(
      [&] { Click(QStringLiteral("Button6")); }, nullptr,
      [&](QMessageBox& open) {
        // Ctrl+C reaches the box's shortcut once the box is the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&open));
        // The key is sent while the box is open; the clipboard is read after it has closed, so the
        // copied digits must outlast the box.
        QTest::keyClick(&open, Qt::Key_C, Qt::ControlModifier);
        const auto* label = open.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_NE(label, nullptr);
        labelWidth = label->contentsRect().width();
        const QString line = label->text();
        unitWidth =
            label->fontMetrics().horizontalAdvance(line.left(line.indexOf(QLatin1Char(' '))));
      });
  ASSERT_TRUE(box.shown);
  EXPECT_EQ(box.text, QStringLiteral("Integer overflow."));
  EXPECT_EQ(box.informativeText, ErrorBoxLabel() + ErrorBoxCount(digits));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(digits));
  // The box is widened to the line's unbroken unit, label and shortened count.
  EXPECT_GT(unitWidth, 0);
  // The check above that unitWidth is positive guards this one: both widths start at 0, and 0 <= 0
  // would pass had the lambda stopped before measuring.
  EXPECT_LE(unitWidth, labelWidth);
}

TEST_P(ExactCountGuiTest, TheMenuEntryCopiesTheLastClicksCountAfterAnError) {
  QAction* copy = CopyAction("Edit18");
  ASSERT_NE(copy, nullptr);
  Compute("Button6", nullptr, nullptr, "Edit17", "20");
  Type(QStringLiteral("Edit17"), QStringLiteral("66"));
  // D(66) overflows, so the result box keeps D(20) while the copy action moves on to the newer
  // click.
  ASSERT_TRUE(RunExpectingErrorBox([&] { Click(QStringLiteral("Button6")); }).shown);
  // The box still shows D(20), and its tooltip says so; the copy is D(66)'s.
  EXPECT_EQ(Box(QStringLiteral("Edit18"))->text(), QStringLiteral("8.95014631192902E17"));
  EXPECT_TRUE(
      Box(QStringLiteral("Edit18"))->toolTip().endsWith(QStringLiteral("895014631192902121")));
  QGuiApplication::clipboard()->clear();
  ASSERT_TRUE(copy->isEnabled());
  copy->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString::fromStdString(CountOf("Derangements", 66, 0).digits));

  // A click without a count leaves nothing to copy; a result brings its own.
  Type(QStringLiteral("Edit17"), QStringLiteral("abc"));
  ASSERT_TRUE(RunExpectingErrorBox([&] { Click(QStringLiteral("Button6")); }).shown);
  // "abc" never becomes a number, so this click has no count, and the digits of D(66) must not
  // stay available from the click before.
  EXPECT_FALSE(copy->isEnabled());
  Compute("Button6", nullptr, nullptr, "Edit17", "5");
  ASSERT_TRUE(copy->isEnabled());
  copy->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("44"));
}

TEST_P(ExactCountGuiTest, ASlowCountAfterAnErrorIsCopiedOnceItArrives) {
  if (testing::ThreadsHangHere()) GTEST_SKIP() << testing::kThreadsHangHere;
  // The box is closed at once, long before the count is done.
  Type(QStringLiteral("Edit36"), QStringLiteral("1000"));
  Type(QStringLiteral("Edit37"), QStringLiteral("40000"));
  ASSERT_TRUE(RunExpectingErrorBox([&] { Click(QStringLiteral("Button13")); }).shown);
  QAction* copy = CopyAction("Edit38");
  ASSERT_NE(copy, nullptr);
  // The enabled state is the signal that the count has arrived, as the box that could have shown
  // it is already closed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return copy->isEnabled(); }, 10000));
  QGuiApplication::clipboard()->clear();
  copy->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString::fromStdString(CountOf("PartitionsAtMost", 40000, 1000).digits));
}

// Runs each TEST_P of the fixture twice, once per language.
INSTANTIATE_TEST_SUITE_P(RussianAndEnglish, ExactCountGuiTest,
                         ::testing::Values(Language{"ru-RU", "ru"}, Language{"en-US", "en"}));

using ExactCountLanguageTest = MainWindowTest;

TEST_F(ExactCountLanguageTest, AShownCountFollowsALanguageChange) {
  // The number 7 splits into exactly 3 parts in 4 ways: 5+1+1, 4+2+1, 3+3+1 and 3+2+2.
  Type(QStringLiteral("Edit39"), QStringLiteral("3"));
  Type(QStringLiteral("Edit40"), QStringLiteral("7"));
  RunExpectingNoBox([&] { Click(QStringLiteral("Button14")); });
  EXPECT_EQ(Box(QStringLiteral("Edit41"))->toolTip(), Utf8("4 / Точное значение: 4"));
  InstallAccessibleLanguage({QStringLiteral("en")});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  // No new click was made: the tooltip already on the box is put into the new language, with the
  // same count.
  EXPECT_EQ(Box(QStringLiteral("Edit41"))->toolTip(), QStringLiteral("4 / Exact value: 4"));
  auto* copy = Box(QStringLiteral("Edit41"))
                   ->findChild<QAction*>(QString::fromLatin1(kCopyExactValueActionName));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->text(), QStringLiteral("Copy exact value"));
  // Going back to Russian checks the other direction and also leaves the language as the next
  // tests expect it.
  InstallAccessibleLanguage({QStringLiteral("ru")});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  EXPECT_EQ(Box(QStringLiteral("Edit41"))->toolTip(), Utf8("4 / Точное значение: 4"));
}

}  // namespace
}  // namespace combcalc
