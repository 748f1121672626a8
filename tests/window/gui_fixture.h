// Helpers for GUI tests under the offscreen platform: run an action that
// must (or must not) raise the error box, and read the box before closing
// it, so that a test never hangs on a modal box.
#pragma once

#include <QAccessible>
#include <QMessageBox>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <ostream>

class QWidget;

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace combcalc::testing {

struct SeenErrorBox {
  bool shown = false;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::TextFormat textFormat = Qt::AutoText;
  Qt::WindowModality modality = Qt::NonModal;
  int buttonCount = 0;
  QWidget* focusWhileShown = nullptr;
  QSize size;                             // the box's frame, once shown
  QRect screen;                           // the available area of the box's screen
  bool overrideCursorWhileShown = false;  // a busy cursor left over the box
  // What a screen reader is told: the box's role, and its value, which
  // assistive technology reads out as the alert's text.
  QAccessible::Role accessibleRole = QAccessible::NoRole;
  QString accessibleValue;
  // The second line under the message, when the box was first seen and
  // when it was closed.
  QString informativeText;
  QString informativeTextAtClose;
};

// Runs action; every modal box that opens meanwhile is read and closed with
// its OK button. Returns the first such box (shown == false when none).
// closeWhen, when given, keeps the first box open until it holds (for at
// most 10 s, a test failure beyond); whileOpen, when given, runs on the
// first box once it holds, before the box is closed.
SeenErrorBox RunExpectingErrorBox(
    const std::function<void()>& action,
    const std::function<bool(const QMessageBox&)>& closeWhen = nullptr,
    const std::function<void(QMessageBox&)>& whileOpen = nullptr);

// Runs action and records a test failure if any modal box opens.
void RunExpectingNoBox(const std::function<void()>& action);

}  // namespace combcalc::testing
