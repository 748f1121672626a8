// One calculator block: k box, n box, OK button and result box bound to one
// counting routine. A click converts the k text, then the n text, calls the
// routine and replaces the result text, with the exact count beside it
// (window/exact_count_view.h); any error ends the click with the error box
// and leaves every box as it was.
#pragma once

#include <QObject>

#include "engine/routine_table.h"

class QLineEdit;
class QPushButton;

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
  // The click's answer, under the busy cursor.
  ClickAnswer Compute() const;

  const CountingRoutine& routine_;
  QLineEdit* kBox_;
  QLineEdit* nBox_;
  QLineEdit* resultBox_;
  ExactCountView* exact_;
};

}  // namespace combcalc
