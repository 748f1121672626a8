// The finished window as a user sees it: every control where the layout
// puts it, with its text, kind and font; the stacking; the window's own
// settings; the first focus; the initial result texts against the routines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>
#include <string>

#include "engine/routine_table.h"
#include "tests/window/window_fixture.h"
#include "text/block_road.h"
#include "window/calculator_block.h"
#include "window/result_box.h"
#include "window/window_placement.h"

namespace combcalc {
namespace {

using testing::MainWindowTest;

// Decides the font size a control must have and which checks apply to it. Input and result boxes
// are both line edits and differ here in whether they are read-only.
enum class Kind { kLetterLabel, kIndexLabel, kBarLabel, kInputBox, kResultBox, kButton, kPanel };

// One control as the design has it. Positions are relative to the form, and a negative top puts
// part of the control above the client area, as with Label4 at -8.
struct ExpectedControl {
  const char* name;
  Kind kind;
  int left;
  int top;
  int width;  // for labels the width and height of the design font
  int height;
  // UTF-8, because the panel captions are Cyrillic; it has to be decoded with fromUtf8, while the
  // plain ASCII names go through fromLatin1.
  const char* text;
};

// clang-format off
constexpr ExpectedControl kControls[] = {
    // Left column, top to bottom: barred A, A, barred C, C.
    {"Label1", Kind::kLetterLabel, 40, 24, 22, 37, "A"},
    {"Label2", Kind::kIndexLabel, 64, 40, 11, 24, "n"},
    {"Label3", Kind::kIndexLabel, 64, 16, 9, 24, "k"},
    {"Label4", Kind::kBarLabel, 40, -8, 18, 37, "_"},
    {"Edit1", Kind::kInputBox, 80, 16, 161, 28, "0"},
    {"Edit2", Kind::kInputBox, 80, 40, 161, 28, "0"},
    {"Edit3", Kind::kResultBox, 80, 80, 161, 28, "1"},
    {"Button1", Kind::kButton, 8, 72, 65, 41, "OK"},
    {"Label5", Kind::kLetterLabel, 40, 144, 22, 37, "A"},
    {"Label6", Kind::kIndexLabel, 64, 160, 11, 24, "n"},
    {"Label7", Kind::kIndexLabel, 64, 136, 9, 24, "k"},
    {"Edit4", Kind::kInputBox, 80, 136, 161, 28, "0"},
    {"Edit5", Kind::kInputBox, 80, 160, 161, 28, "0"},
    {"Edit6", Kind::kResultBox, 80, 200, 161, 28, "1"},
    {"Button2", Kind::kButton, 8, 192, 65, 41, "OK"},
    {"Label11", Kind::kLetterLabel, 40, 264, 23, 37, "C"},
    {"Label12", Kind::kIndexLabel, 64, 280, 11, 24, "n"},
    {"Label13", Kind::kIndexLabel, 64, 256, 9, 24, "k"},
    {"Label14", Kind::kBarLabel, 40, 232, 18, 37, "_"},
    {"Edit10", Kind::kInputBox, 80, 256, 161, 28, "0"},
    {"Edit11", Kind::kInputBox, 80, 280, 161, 28, "0"},
    {"Edit12", Kind::kResultBox, 80, 320, 161, 28, "1"},
    {"Button4", Kind::kButton, 8, 312, 65, 41, "OK"},
    {"Label8", Kind::kLetterLabel, 40, 384, 23, 37, "C"},
    {"Label9", Kind::kIndexLabel, 64, 400, 11, 24, "n"},
    {"Label10", Kind::kIndexLabel, 64, 376, 9, 24, "k"},
    {"Edit7", Kind::kInputBox, 80, 376, 161, 28, "0"},
    {"Edit8", Kind::kInputBox, 80, 400, 161, 28, "0"},
    {"Edit9", Kind::kResultBox, 80, 440, 161, 28, "1"},
    {"Button3", Kind::kButton, 8, 432, 65, 41, "OK"},
    // Bottom row: D with k, D alone.
    {"Label15", Kind::kLetterLabel, 168, 488, 23, 37, "D"},
    {"Label16", Kind::kIndexLabel, 192, 504, 11, 24, "n"},
    {"Label17", Kind::kIndexLabel, 192, 480, 9, 24, "k"},
    {"Edit13", Kind::kInputBox, 208, 480, 161, 28, "0"},
    {"Edit14", Kind::kInputBox, 208, 504, 161, 28, "0"},
    {"Edit15", Kind::kResultBox, 208, 544, 161, 28, "1"},
    {"Button5", Kind::kButton, 136, 536, 65, 41, "OK"},
    {"Label18", Kind::kLetterLabel, 416, 488, 23, 37, "D"},
    {"Label19", Kind::kIndexLabel, 440, 504, 11, 24, "n"},
    {"Edit17", Kind::kInputBox, 456, 504, 161, 28, "0"},
    {"Edit18", Kind::kResultBox, 456, 544, 161, 28, "1"},
    {"Button6", Kind::kButton, 384, 536, 65, 41, "OK"},
    // The two-by-two table, first column: U, starred U, T, starred T.
    {"Label20", Kind::kLetterLabel, 312, 48, 23, 37, "U"},
    {"Label21", Kind::kIndexLabel, 344, 64, 11, 24, "n"},
    {"Label22", Kind::kIndexLabel, 344, 40, 9, 24, "k"},
    {"Edit16", Kind::kInputBox, 360, 40, 161, 28, "0"},
    {"Edit19", Kind::kInputBox, 360, 64, 161, 28, "0"},
    {"Edit20", Kind::kResultBox, 360, 104, 161, 28, "1"},
    {"Button7", Kind::kButton, 288, 91, 65, 41, "OK"},
    {"Label23", Kind::kLetterLabel, 312, 144, 23, 37, "U"},
    {"Label24", Kind::kIndexLabel, 344, 160, 11, 24, "n"},
    {"Label25", Kind::kIndexLabel, 336, 136, 16, 24, "*k"},
    {"Edit21", Kind::kInputBox, 360, 136, 161, 28, "0"},
    {"Edit22", Kind::kInputBox, 360, 160, 161, 28, "0"},
    {"Edit23", Kind::kResultBox, 360, 200, 161, 28, "0"},
    {"Button8", Kind::kButton, 288, 187, 65, 41, "OK"},
    {"Label26", Kind::kLetterLabel, 312, 264, 20, 37, "T"},
    {"Label27", Kind::kIndexLabel, 344, 280, 11, 24, "n"},
    {"Label28", Kind::kIndexLabel, 344, 256, 9, 24, "k"},
    {"Edit24", Kind::kInputBox, 360, 256, 161, 28, "0"},
    {"Edit25", Kind::kInputBox, 360, 280, 161, 28, "0"},
    {"Edit26", Kind::kResultBox, 360, 320, 161, 28, "1"},
    {"Button9", Kind::kButton, 288, 307, 65, 41, "OK"},
    {"Label29", Kind::kLetterLabel, 312, 360, 20, 37, "T"},
    {"Label30", Kind::kIndexLabel, 344, 376, 11, 24, "n"},
    {"Label31", Kind::kIndexLabel, 336, 352, 16, 24, "*k"},
    {"Edit27", Kind::kInputBox, 360, 352, 161, 28, "0"},
    {"Edit28", Kind::kInputBox, 360, 376, 161, 28, "0"},
    {"Edit29", Kind::kResultBox, 360, 416, 161, 28, "1"},
    {"Button10", Kind::kButton, 288, 403, 65, 41, "OK"},
    // Second column: V, starred V, W, starred W.
    {"Label32", Kind::kLetterLabel, 568, 48, 22, 37, "V"},
    {"Label33", Kind::kIndexLabel, 600, 64, 11, 24, "n"},
    {"Label34", Kind::kIndexLabel, 600, 40, 9, 24, "k"},
    {"Edit30", Kind::kInputBox, 616, 40, 161, 28, "0"},
    {"Edit31", Kind::kInputBox, 616, 64, 161, 28, "0"},
    {"Edit32", Kind::kResultBox, 616, 104, 161, 28, "0"},
    {"Button11", Kind::kButton, 544, 91, 65, 41, "OK"},
    {"Label35", Kind::kLetterLabel, 568, 144, 22, 37, "V"},
    {"Label36", Kind::kIndexLabel, 600, 160, 11, 24, "n"},
    {"Label37", Kind::kIndexLabel, 592, 136, 16, 24, "*k"},
    {"Edit33", Kind::kInputBox, 616, 136, 161, 28, "0"},
    {"Edit34", Kind::kInputBox, 616, 160, 161, 28, "0"},
    {"Edit35", Kind::kResultBox, 616, 200, 161, 28, "0"},
    {"Button12", Kind::kButton, 544, 187, 65, 41, "OK"},
    {"Label38", Kind::kLetterLabel, 560, 256, 31, 37, "W"},
    {"Label39", Kind::kIndexLabel, 600, 272, 11, 24, "n"},
    {"Label40", Kind::kIndexLabel, 600, 248, 9, 24, "k"},
    {"Edit36", Kind::kInputBox, 616, 248, 161, 28, "0"},
    {"Edit37", Kind::kInputBox, 616, 272, 161, 28, "0"},
    {"Edit38", Kind::kResultBox, 616, 312, 161, 28, "0"},
    {"Button13", Kind::kButton, 544, 299, 65, 41, "OK"},
    {"Label41", Kind::kLetterLabel, 560, 352, 31, 37, "W"},
    {"Label42", Kind::kIndexLabel, 600, 368, 11, 24, "n"},
    {"Label43", Kind::kIndexLabel, 592, 344, 16, 24, "*k"},
    {"Edit39", Kind::kInputBox, 616, 344, 161, 28, "0"},
    {"Edit40", Kind::kInputBox, 616, 368, 161, 28, "0"},
    {"Edit41", Kind::kResultBox, 616, 408, 161, 28, "1"},
    {"Button14", Kind::kButton, 544, 395, 65, 41, "OK"},
    // The header panels.
    {"Panel1", Kind::kPanel, 288, 8, 241, 25, "различимые ящики"},
    {"Panel2", Kind::kPanel, 536, 8, 241, 25, "неразличимые ящики"},
    {"Panel3", Kind::kPanel, 248, 40, 33, 193, "РАЗЛ"},
    {"Panel4", Kind::kPanel, 248, 248, 33, 201, "НЕ РА"},
    {"Panel5", Kind::kPanel, 248, 8, 33, 25, "n\\k"},
};
// clang-format on

bool IsLabel(Kind kind) {
  // Panels are QLabel widgets too, but count as non-labels here: they have a fixed size and must
  // lie inside the client area, whereas these three kinds take their size from their text.
  return kind == Kind::kLetterLabel || kind == Kind::kIndexLabel || kind == Kind::kBarLabel;
}

// Pixel sizes rather than points, so the expected values do not depend on the screen's resolution.
// A bar label shares the 32 pixels of the letter it is drawn over.
int FontPixels(Kind kind) {
  switch (kind) {
    case Kind::kLetterLabel:
    case Kind::kBarLabel:
      return 32;
    case Kind::kIndexLabel:
      return 19;
    case Kind::kInputBox:
    case Kind::kResultBox:
      return 16;
    case Kind::kButton:
    case Kind::kPanel:
      return 11;
  }
  // Reached only by a value outside the enumeration; 0 matches no real font size, so the
  // comparison would fail. The switch has no default, which lets a compiler warn when a new kind
  // is not handled.
  return 0;
}

// Walks the table and looks each control up by its object name. The expectations let the walk go
// on after a mismatch, but a missing control or one of the wrong class ends the test, as the lines
// after it use the pointer.
TEST_F(MainWindowTest, EveryControlStandsWhereTheLayoutPutsIt) {
  const QWidgetList children = form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  // The two counts work together: with 103 distinct names in the table, each found as a direct
  // child of the form, a 103rd child leaves no room for a control the table does not know. Adding
  // a control means changing the table and both numbers.
  EXPECT_EQ(children.size(), 103);
  EXPECT_EQ(std::size(kControls), 103u);
  for (const ExpectedControl& expected : kControls) {
    SCOPED_TRACE(expected.name);
    auto* control = Find(QString::fromLatin1(expected.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), form_.get());
    const QRect at = control->geometry();
    EXPECT_EQ(at.topLeft(), QPoint(expected.left, expected.top));
    // QFontInfo reports the font that was really matched, while the QFont itself would only repeat
    // the size that was asked for.
    EXPECT_EQ(QFontInfo(control->font()).pixelSize(), FontPixels(expected.kind));
    EXPECT_FALSE(control->accessibleName().isEmpty());
    const QString text = QString::fromUtf8(expected.text);
    if (IsLabel(expected.kind)) {
      auto* label = qobject_cast<QLabel*>(control);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text(), text);
      // Sized to its own text in the substitute font, which stays within
      // a few pixels of the design font.
      EXPECT_EQ(at.size(), label->sizeHint());
      // The table holds the design font's measure and the widget has the substitute font's, so
      // only closeness can be asked for. The W of Label38, 31 wide in the design, passes from 25
      // to 37 pixels.
      EXPECT_LE(std::abs(at.width() - expected.width), 6) << at.width();
      EXPECT_LE(std::abs(at.height() - expected.height), 3) << at.height();
      EXPECT_TRUE(label->autoFillBackground());
      EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
      // Labels leave here because the exact size comparison below would fail for them wherever the
      // two fonts differ.
      continue;
    }
    EXPECT_EQ(at.size(), QSize(expected.width, expected.height));
    switch (expected.kind) {
      case Kind::kInputBox:
      case Kind::kResultBox: {
        auto* box = qobject_cast<QLineEdit*>(control);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), text);
        // The only difference between the two box kinds: a result box must refuse typing, an input
        // box must accept it. Both stay reachable by Tab, so a result can be focused from the
        // keyboard.
        EXPECT_EQ(box->isReadOnly(), expected.kind == Kind::kResultBox);
        EXPECT_TRUE(box->hasFrame());
        // Masked, because the usual policies of a line edit combine Tab focus with click and wheel
        // focus; only the Tab part is required.
        EXPECT_EQ(box->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        break;
      }
      case Kind::kButton: {
        auto* button = qobject_cast<QPushButton*>(control);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), text);
        // In a QDialog, Enter pressed in another field triggers a default or auto-default button.
        // With both flags off, no block's button can be chosen that way.
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
        EXPECT_EQ(button->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        break;
      }
      case Kind::kPanel: {
        auto* panel = qobject_cast<QLabel*>(control);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->text(), text);
        EXPECT_EQ(panel->frameShape(), QFrame::Panel);
        EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
        EXPECT_EQ(panel->lineWidth(), 1);
        EXPECT_EQ(panel->alignment(), Qt::AlignCenter);
        EXPECT_EQ(panel->focusPolicy(), Qt::NoFocus);
        // The Cyrillic captions come from the matched font itself.
        const QFontMetrics metrics(panel->font());
        // inFont looks at one UTF-16 unit at a time, which is enough because each character of
        // these captions fits in a single unit. A failure prints the character's code as a number.
        for (const QChar c : text) EXPECT_TRUE(metrics.inFont(c)) << static_cast<int>(c.unicode());
        break;
      }
      default:
        break;
    }
  }
}

// Finds the table row by object name. An unknown name records a failure and yields the first row,
// so the caller still gets a valid reference and its loop goes on, treating the stranger as the
// letter label Label1.
const ExpectedControl& Expected(const QString& name) {
  for (const ExpectedControl& control : kControls) {
    if (name == QLatin1String(control.name)) return control;
  }
  ADD_FAILURE() << "no such control " << name.toStdString();
  return kControls[0];
}

// The rectangle from the table, not from the widget. For a label the two can differ in size, and
// the overlap test below rests on comparing them.
QRect DesignRect(const ExpectedControl& control) {
  return {control.left, control.top, control.width, control.height};
}

// Compares each label with each box, button and panel twice, once as laid out on screen and once
// as designed, and wants the same answer. A new overlap fails, and so does a designed one that has
// disappeared.
TEST_F(MainWindowTest, LabelsReachUnderOtherControlsOnlyWhereTheDesignHasThemDoSo) {
  const QRect client = form_->rect();
  const QWidgetList children = form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (const QWidget* label : children) {
    // Labels are exempt from the containment check because Label4 starts at -8 and so sticks out
    // above the client area. For the other controls this is the only check, as the overlaps among
    // them are tested separately.
    if (!IsLabel(Expected(label->objectName()).kind)) {
      // Every box, button and panel lies inside the client area.
      EXPECT_TRUE(client.contains(label->geometry())) << label->objectName().toStdString();
      continue;
    }
    for (const QWidget* other : children) {
      const ExpectedControl& expected = Expected(other->objectName());
      // Label against label is left out, which also skips a label's comparison with itself. The
      // designed overlap that remains is Label14, rows 232 to 268, with Button2, rows 192 to 232:
      // they share row 232.
      if (IsLabel(expected.kind)) continue;
      // The wider substitute font may not push a label under a box or a
      // button; the design itself lets the bar label of the barred C touch
      // the bottom row of the A block's button.
      EXPECT_EQ(label->geometry().intersects(other->geometry()),
                DesignRect(Expected(label->objectName())).intersects(DesignRect(expected)))
          << label->objectName().toStdString() << " under " << other->objectName().toStdString();
    }
  }
}

// Siblings that overlap are drawn in stacking order, and childAt returns the front one at a point.
// Probing a point inside an overlap therefore tells which of the two controls lies on top.
TEST_F(MainWindowTest, LaterControlsLieInFront) {
  // Each n box covers the bottom 4 pixels of its k box.
  const std::pair<const char*, const char*> kBoxAndNBox[] = {
      {"Edit1", "Edit2"},   {"Edit4", "Edit5"},   {"Edit7", "Edit8"},   {"Edit10", "Edit11"},
      {"Edit13", "Edit14"}, {"Edit16", "Edit19"}, {"Edit21", "Edit22"}, {"Edit24", "Edit25"},
      {"Edit27", "Edit28"}, {"Edit30", "Edit31"}, {"Edit33", "Edit34"}, {"Edit36", "Edit37"},
      {"Edit39", "Edit40"}};
  // Thirteen pairs for fourteen blocks, since the block of D alone has only an n box.
  for (const auto& [kName, nName] : kBoxAndNBox) {
    const QRect k = Box(QString::fromLatin1(kName))->geometry();
    const QRect n = Box(QString::fromLatin1(nName))->geometry();
    // QRect::bottom is the last row inside the rectangle, hence the + 1. Edit1 covers rows 16 to
    // 43 and Edit2 starts at row 40, so 43 - 40 + 1 = 4.
    EXPECT_EQ(k.bottom() - n.top() + 1, 4) << kName;
    // The k box's last row belongs to both boxes, so the n box must answer there.
    EXPECT_EQ(form_->childAt(k.left() + 20, k.bottom()), Box(QString::fromLatin1(nName))) << kName;
    // One row above the n box, row 39 for Edit2, the k box must still answer. Together the two
    // probes show that the n box hides just the shared rows.
    EXPECT_EQ(form_->childAt(k.left() + 20, n.top() - 1), Box(QString::fromLatin1(kName))) << kName;
  }
  // A bar label is drawn over the top of its letter label.
  for (const auto& [bar, letter] :
       {std::pair{"Label4", "Label1"}, std::pair{"Label14", "Label11"}}) {
    // One pixel inside the letter's top left corner is also inside the bar label. For Label1 at
    // (40, 24) the probe is (41, 25), and Label4 reaches down from -8 to about row 28.
    const QRect letterAt = Find(QString::fromLatin1(letter))->geometry();
    EXPECT_EQ(form_->childAt(letterAt.left() + 1, letterAt.top() + 1),
              Find(QString::fromLatin1(bar)))
        << bar;
  }
  // Only the lower part of the top bar label lies inside the client area.
  EXPECT_EQ(form_->childAt(41, 0), Find(QStringLiteral("Label4")));
}

TEST_F(MainWindowTest, WindowIsFixedCentredAndCaptioned) {
  EXPECT_EQ(form_->objectName(), QStringLiteral("Form1"));
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Калькулятор для зеблонки"));
  // Equal minimum, maximum and current sizes are what keep the user from resizing the window; a
  // change of the size has to reach all three. The size is that of the client area, without the
  // frame.
  EXPECT_EQ(form_->size(), QSize(792, 580));
  EXPECT_EQ(form_->minimumSize(), QSize(792, 580));
  EXPECT_EQ(form_->maximumSize(), QSize(792, 580));
  // The missing maximise button matches the fixed size, while minimising, the system menu and
  // closing stay available.
  const Qt::WindowFlags flags = form_->windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);

  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect frame = form_->frameGeometry();
  // The frame is centred, not the client area, and the screen's own corner is added for a primary
  // screen that does not start at (0, 0). The expected value has no lower limit, so it presumes a
  // screen at least as large as the frame.
  EXPECT_EQ(frame.topLeft(), screen.topLeft() + QPoint((screen.width() - frame.width()) / 2,
                                                       (screen.height() - frame.height()) / 2));

  // The title the task bar and the error box show, and the program's icon.
  EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("combcalc"));
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("combcalc"));
  // Linux desktops use this name to match the running window with its launcher entry, so it must
  // agree with the name of the installed desktop file.
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("org.combcalc.Combcalc"));
  EXPECT_TRUE(form_->windowIcon().availableSizes().contains(QSize(32, 32)));
}

TEST_F(MainWindowTest, MinimisingAndRestoringKeepPositionAndContents) {
  // A value other than the initial "0", so that contents reset by the restore would show up as a
  // difference.
  Type(QStringLiteral("Edit7"), QStringLiteral("2"));
  const QPoint at = form_->pos();
  form_->showMinimized();
  // Window state changes arrive through the event loop, so it has to run for a moment before the
  // window is restored.
  QTest::qWait(20);
  form_->showNormal();
  // The position is read only once the window is on screen again; before that it could still be
  // the one of the minimised state.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  EXPECT_EQ(form_->pos(), at);
  EXPECT_EQ(Box(QStringLiteral("Edit7"))->text(), QStringLiteral("2"));
}

// With the whole "0" selected, the first digit typed replaces it instead of being added to it, so
// the user can start without clearing the box.
TEST_F(MainWindowTest, FocusStartsInTheKBoxOfTheABlockWithItsTextSelected) {
  EXPECT_EQ(QApplication::focusWidget(), Box(QStringLiteral("Edit4")));
  EXPECT_EQ(Box(QStringLiteral("Edit4"))->selectedText(), QStringLiteral("0"));
}

// Follows each button to the block object held as its child, and from there to the routine. The
// first test fixes the initial texts as literals; this one ties them to what the routines give for
// zeros, such as the "0" of Edit23 for Surjections.
TEST_F(MainWindowTest, EachBlockIsBoundToItsRoutineAndStartsWithItsText) {
  struct Binding {
    const char* button;
    const char* handler;
    const char* routine;
    ResultKind kind;
    const char* resultBox;
  };
  const Binding kBindings[] = {
      {"Button1", "Button1Click", "IntPower", ResultKind::kExactInteger, "Edit3"},
      {"Button2", "Button2Click", "Arrangements", ResultKind::kExtendedReal, "Edit6"},
      {"Button3", "Button3Click", "Combinations", ResultKind::kExtendedReal, "Edit9"},
      {"Button4", "Button4Click", "CombinationsRep", ResultKind::kExtendedReal, "Edit12"},
      {"Button5", "Button5Click", "Rencontres", ResultKind::kExtendedReal, "Edit15"},
      {"Button6", "Button6Click", "Derangements", ResultKind::kExtendedReal, "Edit18"},
      {"Button7", "Button7Click", "DistinctIntoDistinct", ResultKind::kExactInteger, "Edit20"},
      {"Button8", "Button8Click", "Surjections", ResultKind::kExtendedReal, "Edit23"},
      {"Button9", "Button9Click", "IdenticalIntoDistinct", ResultKind::kExtendedReal, "Edit26"},
      {"Button10", "Button10Click", "IdenticalOntoDistinct", ResultKind::kExtendedReal, "Edit29"},
      {"Button11", "Button11Click", "DistinctIntoIdentical", ResultKind::kExtendedReal, "Edit32"},
      {"Button12", "Button12Click", "Stirling2", ResultKind::kExtendedReal, "Edit35"},
      {"Button13", "Button13Click", "PartitionsAtMost", ResultKind::kExtendedReal, "Edit38"},
      {"Button14", "Button14Click", "PartitionsExactly", ResultKind::kExtendedReal, "Edit41"},
  };
  for (const Binding& binding : kBindings) {
    SCOPED_TRACE(binding.button);
    // The block is looked up below its button by type and by object name, so a renamed handler or
    // one with another parent is not found.
    auto* handler = Button(QString::fromLatin1(binding.button))
                        ->findChild<CalculatorBlock*>(QString::fromLatin1(binding.handler));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->Routine().name, binding.routine);
    EXPECT_EQ(handler->Routine().Kind(), binding.kind);
    // The initial text is the routine's own text for the boxes' "0"s, and
    // pressing OK before typing writes that very text again.
    const QString initial = Box(QString::fromLatin1(binding.resultBox))->text();
    // Computes the text afresh from the routine with both arguments 0 and compares it with the box
    // before any click, so a stale initial text cannot be covered up by the press that follows.
    EXPECT_EQ(initial.toStdString(), ResultText(handler->Routine(), 0, 0));
    // An error box raised by the click would hold the test in its event loop. The helper closes
    // such a box and reports it as a failure with its text.
    testing::RunExpectingNoBox([&] { Click(QString::fromLatin1(binding.button)); });
    EXPECT_EQ(Box(QString::fromLatin1(binding.resultBox))->text(), initial);
  }
}

// A result wider than its box is drawn with the middle of its significand
// left out, never its exponent; the box's text stays whole. The longest
// texts a real result can have, in every result box.
TEST_F(MainWindowTest, LongResultsKeepTheirExponentInSight) {
  // Both signs, and exponents of either sign with two to four digits, so the part that has to stay
  // visible differs in length.
  const QString kTexts[] = {
      QStringLiteral("-1.23456789012345E-4951"), QStringLiteral("1.18973149535723E4932"),
      QStringLiteral("-8.95014631192902E-17"), QStringLiteral("7.18127510544688E116")};
  // Counts the texts that were really shortened over all 56 combinations of box and text. Without
  // it the test would also pass if each text simply fitted and the shortening had not run at all.
  int elided = 0;
  for (const char* name : {"Edit3", "Edit6", "Edit9", "Edit12", "Edit15", "Edit18", "Edit20",
                           "Edit23", "Edit26", "Edit29", "Edit32", "Edit35", "Edit38", "Edit41"}) {
    // ShownText belongs to ResultBox, so a plain QLineEdit in a result box's place is caught here.
    auto* box = qobject_cast<ResultBox*>(Box(QString::fromLatin1(name)));
    ASSERT_NE(box, nullptr) << name;
    const QFontMetrics metrics(box->font());
    for (const QString& text : kTexts) {
      box->setText(text);
      const QString shown = box->ShownText();
      // ShownText is read before this check, so neither setting nor shortening the text may change
      // what the box holds and hands out.
      EXPECT_EQ(box->text(), text);
      // The part from the E onwards must survive whole: for the first text that is "E-4951".
      // Cutting at the right edge instead would show a number of quite another magnitude.
      EXPECT_TRUE(shown.endsWith(text.mid(text.indexOf(QLatin1Char('E'))))) << shown.toStdString();
      // Strictly less than the inner width, measured in the box's own font, so at least one pixel
      // is left over.
      EXPECT_LT(metrics.horizontalAdvance(shown), box->contentsRect().width())
          << shown.toStdString();
      // A shortened text must carry the ellipsis character, so that a reader can tell it from a
      // complete result with fewer digits.
      if (shown != text) {
        ++elided;
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
      }
    }
  }
  // The design font's digits do not let the longest texts fit 161 pixels.
  EXPECT_GT(elided, 0);
}

// Checks the position arithmetic on made-up screens, without a window, and so covers sizes that
// the machine running the tests does not have.
TEST(CentredFramePositionTest, HalvesRoundTowardsZeroAndNeverGoNegative) {
  struct Case {
    QRect screen;
    QSize outer;
    QPoint expected;
  };
  // The first row gives (1024 - 794) / 2 = 115 and (768 - 601) / 2 = 83.5, cut to 83. On the 640
  // by 480 screen the halves would be -77 and -60, and both become 0, which keeps the title bar in
  // reach. The last row adds the screen's left edge, 1920, to the 243 of its own centring.
  const Case kCases[] = {
      {{0, 0, 1024, 768}, {794, 601}, {115, 83}},
      {{0, 0, 1025, 769}, {794, 601}, {115, 84}},
      {{0, 0, 800, 600}, {792, 580}, {4, 10}},
      {{0, 0, 640, 480}, {794, 601}, {0, 0}},
      {{0, 0, 794, 601}, {794, 601}, {0, 0}},
      {{1920, 0, 1280, 1024}, {794, 601}, {1920 + 243, 211}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(CentredFramePosition(c.screen, c.outer), c.expected)
        << c.screen.width() << "x" << c.screen.height();
  }
}

}  // namespace
}  // namespace combcalc
