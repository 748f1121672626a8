// The keyboard through real key events: Tab and Shift+Tab order and wrap,
// selection on keyboard entry only, the arrow keys through the whole order
// (header panels included), Enter and Space on an OK button, and keys that
// must press nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>

#include "tests/window/window_fixture.h"

namespace combcalc {
namespace {

using testing::MainWindowTest;
using testing::RunExpectingNoBox;

// The tab stops by their TabOrder positions 0 to 54.
const QStringList kTabStops = {
    "Edit4",  "Edit5",  "Edit6",    "Button2", "Edit1",  "Edit2",  "Edit3",    "Button1",
    "Edit7",  "Edit8",  "Edit9",    "Button3", "Edit10", "Edit11", "Edit12",   "Button4",
    "Edit13", "Edit14", "Edit15",   "Button5", "Edit17", "Edit18", "Button6",  "Edit16",
    "Edit19", "Edit20", "Button7",  "Edit21",  "Edit22", "Edit23", "Button8",  "Edit24",
    "Edit25", "Edit26", "Button9",  "Edit27",  "Edit28", "Edit29", "Button10", "Edit30",
    "Edit31", "Edit32", "Button11", "Edit33",  "Edit34", "Edit35", "Button12", "Edit36",
    "Edit37", "Edit38", "Button13", "Edit39",  "Edit40", "Edit41", "Button14"};
// The arrow keys reach these after the last tab stop, Button14, and before wrapping to Edit4.
const QStringList kPanels = {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5"};

// A null focus widget becomes a readable name, so a lost focus shows up as a failed comparison and
// not as a crash.
QString FocusName() {
  QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? focus->objectName() : QStringLiteral("(none)");
}

// The focus widget is looked up anew for each key, so a series of presses follows the focus. The
// ASSERT leaves only this helper, not the calling test.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
}

class KeyboardTest : public MainWindowTest {
 protected:
  // Box texts that show whether a box was entered with its text selected.
  void FillEveryBox() {
    // setText selects nothing, and the text is never empty. With an empty box, comparing
    // selectedText() with text() would pass even if nothing had been selected.
    for (QLineEdit* box : form_->findChildren<QLineEdit*>()) box->setText(box->objectName() + "x");
  }
};

TEST_F(KeyboardTest, TabVisitsEveryStopInOrderAndWraps) {
  FillEveryBox();
  ASSERT_EQ(FocusName(), QStringLiteral("Edit4"));
  QStringList visited;
  // There are 55 stops and as many presses: the first leads from Edit4 to Edit5, the last from
  // Button14 back to Edit4.
  for (qsizetype i = 0; i < kTabStops.size(); ++i) {
    Press(Qt::Key_Tab);
    visited << FocusName();
    if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
      EXPECT_EQ(box->selectedText(), box->text()) << FocusName().toStdString();
    }
  }
  // The starting stop moves from the front of the list to its end, because it is reached only by
  // the wrap.
  QStringList expected = kTabStops.mid(1);
  expected << QStringLiteral("Edit4");
  EXPECT_EQ(visited, expected);
}

TEST_F(KeyboardTest, ShiftTabVisitsEveryStopBackwardsAndWraps) {
  FillEveryBox();
  QStringList visited;
  for (qsizetype i = 0; i < kTabStops.size(); ++i) {
    // Both forms a keyboard can send.
    if (i % 2 == 0) {
      Press(Qt::Key_Backtab, Qt::ShiftModifier);
    } else {
      Press(Qt::Key_Tab, Qt::ShiftModifier);
    }
    visited << FocusName();
    if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
      EXPECT_EQ(box->selectedText(), box->text()) << FocusName().toStdString();
    }
  }
  QStringList expected;
  // The first step back from Edit4 already wraps to Button14, so the expected visits are simply
  // the whole list reversed.
  for (qsizetype i = kTabStops.size() - 1; i >= 0; --i) expected << kTabStops[i];
  EXPECT_EQ(visited, expected);
}

TEST_F(KeyboardTest, ClickingIntoABoxSelectsNothing) {
  FillEveryBox();
  QLineEdit* box = Box(QStringLiteral("Edit8"));
  // The point lies inside the box, 30 pixels from its left edge and at half its height, so the
  // focus arrives by mouse.
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(30, box->height() / 2));
  EXPECT_EQ(QApplication::focusWidget(), box);
  EXPECT_FALSE(box->hasSelectedText());
  // Leaving with Tab and coming back with Shift+Tab selects it all again.
  Press(Qt::Key_Tab);
  Press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), box);
  EXPECT_EQ(box->selectedText(), box->text());
}

TEST_F(KeyboardTest, ArrowsOnAnOkButtonMoveThroughTheWholeOrder) {
  struct Case {
    const char* from;
    int key;
    const char* to;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  };
  // Right and Down step forward, Left and Up step back, and Ctrl or Shift changes nothing. The
  // rows for Button6 and Button7 cover the place where Edit16 comes after its neighbours' numbers,
  // and the last row shows that arrows go on to Panel1 where Tab would wrap to Edit4.
  const Case kCases[] = {
      {"Button2", Qt::Key_Right, "Edit1"},
      {"Button2", Qt::Key_Down, "Edit1"},
      {"Button2", Qt::Key_Left, "Edit6"},
      {"Button2", Qt::Key_Up, "Edit6"},
      {"Button2", Qt::Key_Up, "Edit6", Qt::ControlModifier},
      {"Button2", Qt::Key_Down, "Edit1", Qt::ShiftModifier},
      {"Button6", Qt::Key_Right, "Edit16"},
      {"Button7", Qt::Key_Left, "Edit20"},
      {"Button14", Qt::Key_Left, "Edit41"},
      {"Button14", Qt::Key_Right, "Panel1"},
  };
  FillEveryBox();
  for (const Case& c : kCases) {
    // The focus is placed with a neutral reason, so a selection found afterwards is due to the
    // arrow key alone.
    Button(QString::fromLatin1(c.from))->setFocus(Qt::OtherFocusReason);
    Press(c.key, c.modifiers);
    EXPECT_EQ(FocusName(), QString::fromLatin1(c.to)) << c.from << " key " << c.key;
    if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
      EXPECT_EQ(box->selectedText(), box->text()) << c.to;
    }
  }
}

TEST_F(KeyboardTest, ArrowsWalkThePanelsThatTabSkips) {
  Button(QStringLiteral("Button14"))->setFocus(Qt::OtherFocusReason);
  QStringList visited;
  // Six steps, Right and Down in turn: five panels, then the wrap to Edit4.
  for (int i = 0; i < 6; ++i) {
    Press(i % 2 == 0 ? Qt::Key_Right : Qt::Key_Down);
    visited << FocusName();
  }
  QStringList expected = kPanels;
  expected << QStringLiteral("Edit4");
  EXPECT_EQ(visited, expected);

  // Five steps back from the last panel: the four before it, then Button14, the last tab stop.
  Find(QStringLiteral("Panel5"))->setFocus(Qt::OtherFocusReason);
  QStringList back;
  for (int i = 0; i < 5; ++i) {
    Press(i % 2 == 0 ? Qt::Key_Left : Qt::Key_Up);
    back << FocusName();
  }
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(back, (QStringList{"Panel4", "Panel3", "Panel2", "Panel1", "Button14"}));

  // From a panel, Tab goes on to the next tab stop: past the end, Edit4.
  Find(QStringLiteral("Panel3"))->setFocus(Qt::OtherFocusReason);
  ASSERT_EQ(FocusName(), QStringLiteral("Panel3"));
  Press(Qt::Key_Tab);
  EXPECT_EQ(FocusName(), QStringLiteral("Edit4"));
  Find(QStringLiteral("Panel3"))->setFocus(Qt::OtherFocusReason);
  // Backwards, the nearest tab stop before any panel is Button14.
  Press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(FocusName(), QStringLiteral("Button14"));
}

TEST_F(KeyboardTest, ArrowsInABoxMoveTheCaretNotTheFocus) {
  Type(QStringLiteral("Edit5"), QStringLiteral("123"));
  // The same keys that move the focus from a button must stay inside a box that is being edited.
  Press(Qt::Key_Left);
  Press(Qt::Key_Up);
  Press(Qt::Key_Right);
  EXPECT_EQ(FocusName(), QStringLiteral("Edit5"));
}

TEST_F(KeyboardTest, EnterAndSpaceOnAFocusedOkButtonPressIt) {
  struct Case {
    int key;
    const char* kText;
    const char* expected;
  };
  // Arrangements of k out of 5.
  const Case kCases[] = {
      {Qt::Key_Return, "2", "20"}, {Qt::Key_Enter, "3", "60"}, {Qt::Key_Space, "1", "5"}};
  Type(QStringLiteral("Edit5"), QStringLiteral("5"));
  for (const Case& c : kCases) {
    Type(QStringLiteral("Edit4"), QString::fromLatin1(c.kText));
    // Typing into Edit4 took the focus away, so the button needs it again on every pass.
    Button(QStringLiteral("Button2"))->setFocus(Qt::TabFocusReason);
    // Key_Return is the main key and Key_Enter the one on the number pad, which real keyboards
    // report with the keypad modifier.
    RunExpectingNoBox(
        [&] { Press(c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier); });
    EXPECT_EQ(Box(QStringLiteral("Edit6"))->text(), QString::fromLatin1(c.expected)) << c.key;
    EXPECT_EQ(FocusName(), QStringLiteral("Button2"));
  }
}

TEST_F(KeyboardTest, EnterOrEscapeInABoxPressesNothing) {
  Type(QStringLiteral("Edit4"), QStringLiteral("2"));
  Type(QStringLiteral("Edit5"), QStringLiteral("5"));
  // Two input boxes and two result boxes, one of them from another block, so both editable and
  // read-only boxes are covered.
  for (const char* box : {"Edit4", "Edit5", "Edit6", "Edit3"}) {
    Box(QString::fromLatin1(box))->setFocus(Qt::TabFocusReason);
    RunExpectingNoBox([&] {
      Press(Qt::Key_Return);
      Press(Qt::Key_Enter, Qt::KeypadModifier);
      Press(Qt::Key_Escape);
    });
    EXPECT_EQ(FocusName(), QString::fromLatin1(box));
  }
  // The inputs 2 and 5 are valid, so a stray press of Button2 would have raised no box but changed
  // Edit6 to 20; the starting "1" proves that nothing was pressed.
  EXPECT_EQ(Box(QStringLiteral("Edit6"))->text(), QStringLiteral("1"));
  EXPECT_EQ(Box(QStringLiteral("Edit3"))->text(), QStringLiteral("1"));
  // Escape on a button presses nothing either.
  Button(QStringLiteral("Button2"))->setFocus(Qt::TabFocusReason);
  RunExpectingNoBox([&] { Press(Qt::Key_Escape); });
  EXPECT_EQ(Box(QStringLiteral("Edit6"))->text(), QStringLiteral("1"));
}

TEST_F(KeyboardTest, AResultBoxCanBeReadButNotTyped) {
  QLineEdit* result = Box(QStringLiteral("Edit9"));
  result->setFocus(Qt::TabFocusReason);
  // The whole text is selected at this point, so in an editable box the first key would have
  // replaced it.
  QTest::keyClicks(result, QStringLiteral("77"));
  EXPECT_EQ(result->text(), QStringLiteral("1"));
  // The selection must survive as well, so that the result can still be copied.
  EXPECT_EQ(result->selectedText(), QStringLiteral("1"));
}

}  // namespace
}  // namespace combcalc
