/*
 * Runs a test's action while a 5 ms timer looks for an active modal message box, so that a box
 * holding the action in its own event loop is still read and closed. The watch lives on the stack
 * around the action, and what the first box showed is returned by value. Later boxes are only
 * counted and closed, which lets the check after the action report them.
 */
#include "tests/window/gui_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <utility>

namespace combcalc::testing {

namespace {
// Polls for modal boxes while the action runs its nested event loops.
class ModalBoxWatch {
 public:
  explicit ModalBoxWatch(std::function<bool(const QMessageBox&)> closeWhen = nullptr,
                         std::function<void(QMessageBox&)> whileOpen = nullptr)
      : closeWhen_(std::move(closeWhen)), whileOpen_(std::move(whileOpen)) {
    opened_.start();
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { CloseOpenBox(); });
    timer_.start();
  }
  const SeenErrorBox& First() const { return first_; }
  int Count() const { return count_; }

 private:
  void CloseOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    // The QPointer turns null when its box is destroyed, so a later box at the same address still
    // counts as a new one, while repeated ticks on one open box count once.
    const bool firstSight = box != current_;
    if (firstSight) {
      current_ = box;
      ++count_;
    }
    if (firstSight && count_ == 1) {
      first_.shown = true;
      first_.title = box->windowTitle();
      first_.text = box->text();
      first_.icon = box->icon();
      first_.textFormat = box->textFormat();
      first_.modality = box->windowModality();
      first_.buttonCount = static_cast<int>(box->buttons().size());
      first_.focusWhileShown = QApplication::focusWidget();
      first_.size = box->frameGeometry().size();
      if (const QScreen* screen = box->screen()) first_.screen = screen->availableGeometry();
      first_.overrideCursorWhileShown = QGuiApplication::overrideCursor() != nullptr;
      if (QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(box)) {
        first_.accessibleRole = spoken->role();
        first_.accessibleValue = spoken->text(QAccessible::Value);
      }
      first_.informativeText = box->informativeText();
      opened_.restart();
    }
    if (count_ == 1 && closeWhen_) {
      constexpr qint64 kLongestWaitMs = 10000;
      // Returning leaves the box open for the next tick. The condition can run twice in one tick
      // and many times in all, so it must bear repetition; after 10000 ms a failure is recorded
      // and the box is closed all the same.
      if (!closeWhen_(*box) && opened_.elapsed() < kLongestWaitMs) return;
      EXPECT_TRUE(closeWhen_(*box)) << "the box never got what the test waits for";
    }
    if (count_ == 1 && whileOpen_) whileOpen_(*box);
    if (count_ == 1) first_.informativeTextAtClose = box->informativeText();
    // A box without an OK button is rejected instead, since its event loop must end before the
    // action can return.
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      ok->click();
    } else {
      box->reject();
    }
  }

  std::function<bool(const QMessageBox&)> closeWhen_;
  std::function<void(QMessageBox&)> whileOpen_;
  QElapsedTimer opened_;
  QPointer<QMessageBox> current_;
  QTimer timer_;
  SeenErrorBox first_;
  int count_ = 0;
};
}  // namespace

SeenErrorBox RunExpectingErrorBox(const std::function<void()>& action,
                                  const std::function<bool(const QMessageBox&)>& closeWhen,
                                  const std::function<void(QMessageBox&)>& whileOpen) {
  ModalBoxWatch watch(closeWhen, whileOpen);
  action();
  EXPECT_LE(watch.Count(), 1) << "more than one box opened";
  return watch.First();
}

void RunExpectingNoBox(const std::function<void()>& action) {
  ModalBoxWatch watch;
  action();
  EXPECT_EQ(watch.Count(), 0) << "unexpected box: " << watch.First().text.toStdString();
}

}  // namespace combcalc::testing
