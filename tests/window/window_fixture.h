// The one fixture of the GUI tests: a shown, active main window, with its
// controls found by name the way a user's tools (and the tests) see them.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "tests/window/gui_fixture.h"
#include "window/main_window.h"

namespace combcalc::testing {

// Under qemu-user (the arm64 toolchain's emulator sets
// COMBCALC_UNDER_EMULATOR) a thread that the window starts hangs on this
// system, so a test that waits for the window's work off its event loop
// skips itself there with this reason; the native builds run it.
inline bool ThreadsHangHere() {
  return std::getenv("COMBCALC_UNDER_EMULATOR") != nullptr;
}
inline constexpr const char* kThreadsHangHere =
    "waits for work off the event loop, and threads hang under this emulator";

// The ways a user presses an OK button.
enum class Way { kMouse, kEnter, kKeypadEnter, kSpace };

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  template <typename Control = QWidget>
  Control* Find(const QString& name) const {
    auto* control = form_->findChild<Control*>(name, Qt::FindDirectChildrenOnly);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
  }
  QLineEdit* Box(const QString& name) const { return Find<QLineEdit>(name); }
  QPushButton* Button(const QString& name) const { return Find<QPushButton>(name); }

  // Replaces a box's text by typing, as a user who selected it all would.
  void Type(const QString& box, const QString& text) const {
    Box(box)->setFocus(Qt::TabFocusReason);
    Box(box)->selectAll();
    if (text.isEmpty()) {
      QTest::keyClick(Box(box), Qt::Key_Delete);
    } else {
      QTest::keyClicks(Box(box), text);
    }
  }
  void Click(const QString& button) const { QTest::mouseClick(Button(button), Qt::LeftButton); }

  // Presses an OK button; the keys go to the button, which has the focus.
  void PressOk(const QString& button, Way way) const {
    switch (way) {
      case Way::kMouse:
        Click(button);
        break;
      case Way::kEnter:
        QTest::keyClick(Button(button), Qt::Key_Return);
        break;
      case Way::kKeypadEnter:
        QTest::keyClick(Button(button), Qt::Key_Enter, Qt::KeypadModifier);
        break;
      case Way::kSpace:
        QTest::keyClick(Button(button), Qt::Key_Space);
        break;
    }
  }

  std::unique_ptr<TForm1> form_;
};

}  // namespace combcalc::testing
