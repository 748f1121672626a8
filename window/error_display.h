// The application's error handling: every error that ends a click comes
// here and is shown in the one error box. Nothing thrown ever leaves these
// functions, so they can stand at the edge of any Qt event handler.
#pragma once

#include <QString>
#include <exception>
#include <utility>

namespace combcalc {

// The error box: the text as plain text (markup is shown as typed), the
// application name as title, the stop icon, one OK button, modal to the
// whole application. Returns when the box is closed, with the focus back on
// the widget that had it.
void ShowErrorBox(const QString& text) noexcept;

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
