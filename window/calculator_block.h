// One calculator block: k box, n box, OK button and result box bound to one
// counting routine. A click converts the k text, then the n text, calls the
// routine and replaces the result text, with the exact count beside it
// (window/exact_count_view.h); any error ends the click with the error box
// and leaves every box as it was. A click that may take long
// (AnswerClickIsSlow) is computed off the event loop, the box keeping its
// result meanwhile; a newer click of the block drops its answer, and at
// most one such computation of a block runs at a time, the newest waiting
// click after it.
#pragma once

#include <QObject>
#include <QPointer>
#include <optional>
#include <string>

#include "engine/routine_table.h"

class QLineEdit;
class QPushButton;
template <typename T>
class QFutureWatcher;

namespace combcalc {

struct ClickAnswer;
class ExactCountView;

class CalculatorBlock : public QObject {
  Q_OBJECT

 public:
  // kBox is nullptr for a routine of n alone. The block is a child of button.
  CalculatorBlock(const CountingRoutine& routine, QLineEdit* kBox, QLineEdit* nBox,
                  QPushButton* button, QLineEdit* resultBox);

  const CountingRoutine& Routine() const { return routine_; }

  // The result box's texts about the exact count, in the current language.
  void RetranslateExactCount();

 public slots:
  void Click();

 private:
  struct Texts {
    std::string k;
    std::string n;
  };
  // The click's answer, under the busy cursor.
  ClickAnswer Compute(const Texts& texts) const;
  // The answer in the boxes, or in the error box.
  void Show(const ClickAnswer& answer);
  // Starts the waiting slow click off the event loop.
  void StartWaiting();

  const CountingRoutine& routine_;
  QLineEdit* kBox_;
  QLineEdit* nBox_;
  QLineEdit* resultBox_;
  ExactCountView* exact_;
  // Each click's number, so that a slow click's answer that arrives after a
  // newer click is dropped.
  unsigned clicks_ = 0;
  std::optional<Texts> waiting_;
  unsigned waitingClick_ = 0;
  QPointer<QFutureWatcher<ClickAnswer>> running_;
};

}  // namespace combcalc
