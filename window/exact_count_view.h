// The exact count beside one block's result box: the box's tooltip and
// accessible description (the full result text and the count), the box's
// menu entry that copies the count, and the error box's second line. The
// tooltip also opens beside the box when the keyboard brings the focus to
// it, stays until the focus leaves (or Escape), and an open tooltip of the
// box follows each change of its text at once. A
// count that may take long is computed on a worker thread, so the event
// loop never waits for it; nothing it raises reaches the event loop.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <optional>

#include "engine/routine_table.h"
#include "exact/exact_count.h"
#include "text/click_answer.h"
#include "text/exact_text.h"
#include "window/error_display.h"

class QAction;
class QEvent;
class QLineEdit;
class QMessageBox;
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

  // What a screen reader is told of the shown result: AnnouncementText, or
  // the result text while its count is pending.
  QString Announcement() const;

  // After a click that ended in an error: what the error box adds under its
  // message (nothing unless ClickAnswer::ErrorBoxTakesExactLine), and Ctrl+C
  // in that box copies every digit of the count. From now on the menu
  // entry, too, copies this click's count (nothing where it has none); a
  // slow count arrives later, in the box while it is open.
  ErrorBoxAddition ErrorBoxLine(const ClickAnswer& answer);

  // The texts again, in the application's current language. Called right
  // after the box has been given its own accessible description, which the
  // box keeps under the text about its result.
  void Retranslate();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show();
  // Whether the open tooltip is the box's, with the text last put into it.
  bool TipIsOpen() const;
  void OpenTip(const QPoint& at, const QRect& within, int showMs);
  void ShowErrorLine();
  // The last click's count: the shown result's, or the error's after an
  // error; empty while pending.
  const std::optional<ExactCount>& CopiedCount() const;
  void ShowContextMenu(const QPoint& at);
  void CopyCount() const;

  const CountingRoutine& routine_;
  QLineEdit* box_;
  QAction* copy_;
  std::optional<ClickAnswer> answer_;  // the shown result's, once computed
  std::optional<ExactCount> count_;    // empty while pending
  QString ownDescription_;
  // Where the box's tooltip was last opened, and for how long, so that a
  // new text goes into it in place.
  QString tipText_;
  QPoint tipAt_;
  QRect tipWithin_;
  int tipShowMs_ = -1;
  QPointer<QFutureWatcher<ExactCount>> pending_;
  bool lastClickFailed_ = false;
  std::optional<ClickAnswer> error_;      // the last click's, when it failed
  std::optional<ExactCount> errorCount_;  // its count; empty while pending
  QPointer<QFutureWatcher<ExactCount>> errorPending_;
  QPointer<QMessageBox> errorBox_;
};

}  // namespace combcalc
