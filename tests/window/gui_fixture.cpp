#include "tests/window/gui_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QTimer>

namespace combcalc::testing {

namespace {
// Polls for modal boxes while the action runs its nested event loops.
class ModalBoxWatch {
 public:
  ModalBoxWatch() {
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
    if (count_++ == 0) {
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
    }
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      ok->click();
    } else {
      box->reject();
    }
  }

  QTimer timer_;
  SeenErrorBox first_;
  int count_ = 0;
};
}  // namespace

SeenErrorBox RunExpectingErrorBox(const std::function<void()>& action) {
  ModalBoxWatch watch;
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
