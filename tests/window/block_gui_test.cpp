// The calculator block through real widgets: a click with bad text shows the
// error box and changes nothing; a correct click afterwards computes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "tests/window/gui_fixture.h"
#include "window/main_window.h"

namespace combcalc {
namespace {

using testing::RunExpectingErrorBox;
using testing::RunExpectingNoBox;

class BlockGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }

  QLineEdit* Box(const char* name) { return form_->findChild<QLineEdit*>(QString::fromLatin1(name)); }
  QPushButton* Button(const char* name) {
    return form_->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  void Type(const char* box, const QString& text) {
    Box(box)->setFocus();
    Box(box)->selectAll();
    QTest::keyClicks(Box(box), text);
  }

  std::unique_ptr<TForm1> form_;
};

TEST_F(BlockGuiTest, BadTextShowsTheErrorBoxAndKeepsEveryBox) {
  Type("Edit7", QStringLiteral("abc"));
  Type("Edit8", QStringLiteral("xyz"));
  Button("Button3")->setFocus();
  const auto box = RunExpectingErrorBox([&] { QTest::mouseClick(Button("Button3"), Qt::LeftButton); });
  ASSERT_TRUE(box.shown);
  EXPECT_EQ(box.text, QStringLiteral("'abc' is not a valid integer value."));
  // The test program runs as "/usr/bin/combcalc.test".
  EXPECT_EQ(box.title, QStringLiteral("combcalc"));
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.textFormat, Qt::PlainText);
  EXPECT_EQ(box.modality, Qt::ApplicationModal);
  EXPECT_EQ(box.buttonCount, 1);
  EXPECT_EQ(Box("Edit9")->text(), QStringLiteral("1"));
  EXPECT_EQ(Box("Edit7")->text(), QStringLiteral("abc"));
  EXPECT_EQ(Box("Edit8")->text(), QStringLiteral("xyz"));
  // Under offscreen no window is re-activated; the focus widget is restored.
  EXPECT_EQ(form_->focusWidget(), Button("Button3"));

  Type("Edit7", QStringLiteral("2"));
  Type("Edit8", QStringLiteral("5"));
  RunExpectingNoBox([&] { QTest::mouseClick(Button("Button3"), Qt::LeftButton); });
  EXPECT_EQ(Box("Edit9")->text(), QStringLiteral("10"));
}

TEST_F(BlockGuiTest, FaultKeepsTheLastGoodResultAndLeavesNoTrace) {
  Type("Edit1", QStringLiteral("62"));
  Type("Edit2", QStringLiteral("2"));
  RunExpectingNoBox([&] { QTest::mouseClick(Button("Button1"), Qt::LeftButton); });
  EXPECT_EQ(Box("Edit3")->text(), QStringLiteral("4611686018427387904"));

  Type("Edit1", QStringLiteral("63"));
  const auto power = RunExpectingErrorBox([&] { QTest::mouseClick(Button("Button1"), Qt::LeftButton); });
  EXPECT_EQ(power.text, QStringLiteral("Integer overflow."));
  EXPECT_EQ(Box("Edit3")->text(), QStringLiteral("4611686018427387904"));

  Type("Edit4", QStringLiteral("1"));
  Type("Edit5", QStringLiteral("1755"));
  const auto box = RunExpectingErrorBox([&] { QTest::mouseClick(Button("Button2"), Qt::LeftButton); });
  EXPECT_EQ(box.text, QStringLiteral("Floating point overflow."));
  EXPECT_EQ(Box("Edit6")->text(), QStringLiteral("1"));

  Type("Edit5", QStringLiteral("5"));
  Type("Edit4", QStringLiteral("2"));
  RunExpectingNoBox([&] { QTest::mouseClick(Button("Button2"), Qt::LeftButton); });
  EXPECT_EQ(Box("Edit6")->text(), QStringLiteral("20"));
}

TEST_F(BlockGuiTest, TypedMarkupIsShownAsTyped) {
  for (const QString& markup : {QStringLiteral("<b>x</b>"), QStringLiteral("<img src=x>")}) {
    Type("Edit4", markup);
    const auto box = RunExpectingErrorBox([&] { QTest::mouseClick(Button("Button2"), Qt::LeftButton); });
    EXPECT_EQ(box.text, QStringLiteral("'") + markup + QStringLiteral("' is not a valid integer value."));
    EXPECT_EQ(box.textFormat, Qt::PlainText);
  }
}

TEST_F(BlockGuiTest, EmptyNTextNamesNothingBetweenTheApostrophes) {
  Type("Edit8", QString());
  Box("Edit8")->clear();
  const auto box = RunExpectingErrorBox([&] { QTest::mouseClick(Button("Button3"), Qt::LeftButton); });
  EXPECT_EQ(box.text, QStringLiteral("'' is not a valid integer value."));
}

}  // namespace
}  // namespace combcalc
