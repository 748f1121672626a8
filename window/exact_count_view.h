// The exact count beside one block's result box: the box's tooltip and
// accessible description (the full result text and the count), the box's
// menu entry that copies the count, and the error box's second line. A
// count that may take long is computed on a worker thread, so the event
// loop never waits for it; nothing it raises reaches the event loop.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "engine/routine_table.h"
#include "exact/exact_count.h"
#include "window/error_display.h"
#include "window/text/click_answer.h"
#include "window/text/exact_text.h"

class QAction;
class QLineEdit;
class QPoint;
template <typename T>
class QFutureWatcher;

namespace combcalc {

// The object names a user's tools (and the tests) find the menu entry by.
inline constexpr char kCopyExactValueActionName[] = "CopyExactValue";

// Texts in the language the application translates into now.
Translator QtTranslator();

class ExactCountView : public QObject {
  Q_OBJECT

 public:
  // A child of resultBox; takes over the box's context menu.
  ExactCountView(const CountingRoutine& routine, QLineEdit* resultBox);

  // After a result: the tooltip and description with the count at once
  // where it is quick, otherwise "вычисляется…" until a worker thread has
  // it. A count still pending for the result this one replaces is dropped.
  void Describe(const ClickAnswer& answer);

  // What the error box after this answer adds under its message (nothing
  // unless ClickAnswer::ErrorBoxTakesExactLine); a slow count arrives in
  // the open box and is dropped when the box closes first.
  ErrorBoxAddition ErrorBoxLine(const ClickAnswer& answer) const;

  // The texts again, in the application's current language. Called right
  // after the box has been given its own accessible description, which the
  // box keeps under the text about its result.
  void Retranslate();

 private:
  void Show();
  void ShowContextMenu(const QPoint& at);
  void CopyCount() const;

  const CountingRoutine& routine_;
  QLineEdit* box_;
  QAction* copy_;
  std::optional<ClickAnswer> answer_;  // the shown result's, once computed
  std::optional<ExactCount> count_;    // empty while pending
  QString ownDescription_;
  QPointer<QFutureWatcher<ExactCount>> pending_;
};

}  // namespace combcalc
