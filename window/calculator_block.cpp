#include "window/calculator_block.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include "window/error_display.h"
#include "window/text/block_road.h"
#include "window/text/number_text.h"

namespace combcalc {

CalculatorBlock::CalculatorBlock(const CountingRoutine& routine, QLineEdit* kBox, QLineEdit* nBox,
                                 QPushButton* button, QLineEdit* resultBox)
    : QObject(button), routine_(routine), kBox_(kBox), nBox_(nBox), resultBox_(resultBox) {
  connect(button, &QPushButton::clicked, this, &CalculatorBlock::Click);
}

namespace {
// The busy cursor for the length of a computation. The work runs on the
// window's thread and the event loop waits, so it has to be set before the
// work starts rather than after "a moment"; a quick click only flickers it
// unseen. It is gone before the error box opens.
class BusyCursor {
 public:
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};
}  // namespace

void CalculatorBlock::Click() {
  RunGuarded([this] {
    const BusyCursor busy;
    // The k text is converted before the n text is read, so with two bad
    // texts the message names the k text.
    const InputInteger k = kBox_ != nullptr ? TextToInputInteger(kBox_->text().toStdString()) : 0;
    const InputInteger n = TextToInputInteger(nBox_->text().toStdString());
    const QString text = QString::fromStdString(ResultText(routine_, n, k));
    resultBox_->setText(text);
    resultBox_->setCursorPosition(0);
  });
}

}  // namespace combcalc
