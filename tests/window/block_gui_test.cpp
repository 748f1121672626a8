// The calculator block through real widgets: a fault keeps the last good
// result, and the error box shows typed text as typed. (The error road by
// every way of pressing: block_click_gui_test.cpp.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "tests/window/window_fixture.h"

namespace combcalc {
namespace {

using testing::RunExpectingErrorBox;
using testing::RunExpectingNoBox;

using BlockGuiTest = testing::MainWindowTest;

TEST_F(BlockGuiTest, FaultKeepsTheLastGoodResultAndLeavesNoTrace) {
  // Edit1 is the exponent and Edit2 the base: 2^62 = 4611686018427387904 still fits a signed
  // 64-bit integer.
  Type("Edit1", QStringLiteral("62"));
  Type("Edit2", QStringLiteral("2"));
  RunExpectingNoBox([&] { QTest::mouseClick(Button("Button1"), Qt::LeftButton); });
  EXPECT_EQ(Box("Edit3")->text(), QStringLiteral("4611686018427387904"));

  // One more doubling gives 2^63, one past the largest signed 64-bit value, so the block faults
  // and the earlier result must stay in Edit3.
  Type("Edit1", QStringLiteral("63"));
  const auto power =
      RunExpectingErrorBox([&] { QTest::mouseClick(Button("Button1"), Qt::LeftButton); });
  EXPECT_EQ(power.text, QStringLiteral("Integer overflow."));
  EXPECT_EQ(Box("Edit3")->text(), QStringLiteral("4611686018427387904"));

  // Arranging one element out of 1755 gives just 1755 ways, so the overflow comes from an
  // intermediate step, not from the size of the answer.
  Type("Edit4", QStringLiteral("1"));
  Type("Edit5", QStringLiteral("1755"));
  const auto box =
      RunExpectingErrorBox([&] { QTest::mouseClick(Button("Button2"), Qt::LeftButton); });
  EXPECT_EQ(box.text, QStringLiteral("Floating point overflow."));
  // No good click has reached this block yet; "1" is the text Edit6 started with.
  EXPECT_EQ(Box("Edit6")->text(), QStringLiteral("1"));

  // The same block must calculate right after its fault: 5 * 4 = 20.
  Type("Edit5", QStringLiteral("5"));
  Type("Edit4", QStringLiteral("2"));
  RunExpectingNoBox([&] { QTest::mouseClick(Button("Button2"), Qt::LeftButton); });
  EXPECT_EQ(Box("Edit6")->text(), QStringLiteral("20"));
}

TEST_F(BlockGuiTest, TypedMarkupIsShownAsTyped) {
  // Under Qt::AutoText either string would be taken for rich text and its tags would vanish from
  // the message.
  for (const QString& markup : {QStringLiteral("<b>x</b>"), QStringLiteral("<img src=x>")}) {
    Type("Edit4", markup);
    const auto box =
        RunExpectingErrorBox([&] { QTest::mouseClick(Button("Button2"), Qt::LeftButton); });
    EXPECT_EQ(box.text,
              QStringLiteral("'") + markup + QStringLiteral("' is not a valid integer value."));
    EXPECT_EQ(box.textFormat, Qt::PlainText);
  }
}

TEST_F(BlockGuiTest, EmptyNTextNamesNothingBetweenTheApostrophes) {
  Type("Edit8", QString());
  // Makes sure that the box is empty, whatever text it held before.
  Box("Edit8")->clear();
  const auto box =
      RunExpectingErrorBox([&] { QTest::mouseClick(Button("Button3"), Qt::LeftButton); });
  EXPECT_EQ(box.text, QStringLiteral("'' is not a valid integer value."));
}

}  // namespace
}  // namespace combcalc
