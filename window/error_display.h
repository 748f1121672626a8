// The application's error handling: every error that ends a click comes
// here and is shown in the one error box. Nothing thrown ever leaves these
// functions, so they can stand at the edge of any Qt event handler.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

#include "text/shown_error_ends.h"

class QMessageBox;

namespace combcalc {

// What the error box shows of a message: ShownErrorEnds of it
// (text/shown_error_ends.h), with every run of more than
// kLongestShownWord characters without white space broken into lines, so
// the box always fits on the screen.
// "'" + 100 x "9" + "' is ..." shows as "'" + 63 x "9", a line break,
// 37 x "9" + "' is ...".
inline constexpr qsizetype kLongestShownWord = 64;
QString ShownErrorText(const QString& message);

// The error box: ShownErrorText of the text as plain text (markup is shown as typed), the
// application name as title, the stop icon, one OK button, modal to the
// whole application. Returns when the box is closed, with the focus back on
// the widget that had it.
// addition, when given, runs on the box before it opens and may give it a
// second line under the message with QMessageBox::setInformativeText, at
// once or later while the box is open; whatever it throws is dropped.
using ErrorBoxAddition = std::function<void(QMessageBox& box)>;
void ShowErrorBox(const QString& text, const ErrorBoxAddition& addition = {}) noexcept;

// The box for an error in flight: its message with the period rule.
void ShowError(const std::exception_ptr& error) noexcept;

// Runs a click's work; whatever it throws is shown and does not propagate.
template <typename Work>
void RunGuarded(Work&& work) noexcept {
  try {
    std::forward<Work>(work)();
  } catch (...) {
    ShowError(std::current_exception());
  }
}

}  // namespace combcalc
