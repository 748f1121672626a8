#include "window/calculator_block.h"

#include <QFutureWatcher>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <utility>

#include "text/click_answer.h"
#include "window/background_work.h"
#include "window/error_display.h"
#include "window/exact_count_view.h"
#include "window/result_announcement.h"

namespace combcalc {

CalculatorBlock::CalculatorBlock(const CountingRoutine& routine, QLineEdit* kBox, QLineEdit* nBox,
                                 QPushButton* button, QLineEdit* resultBox)
    : QObject(button),
      routine_(routine),
      kBox_(kBox),
      nBox_(nBox),
      resultBox_(resultBox),
      exact_(new ExactCountView(routine, resultBox)) {
  Q_ASSERT((kBox != nullptr) == routine.TakesK());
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
    ++clicks_;
    // The toolkit-free road converts the k text before the n text, as the
    // command-line tool and the fuzzer see it; the block only hands it the
    // texts and writes what comes back.
    Texts texts{kBox_ != nullptr ? kBox_->text().toStdString() : std::string(),
                nBox_->text().toStdString()};
    if (!AnswerClickIsSlow(routine_, texts.k, texts.n)) {
      Show(Compute(texts));
      return;
    }
    waiting_ = std::move(texts);
    waitingClick_ = clicks_;
    if (!running_) StartWaiting();
  });
}

void CalculatorBlock::StartWaiting() {
  const Texts texts = std::move(*waiting_);
  waiting_.reset();
  const unsigned click = waitingClick_;
  auto* watcher = new QFutureWatcher<ClickAnswer>(this);
  running_ = watcher;
  resultBox_->setCursor(Qt::BusyCursor);
  connect(watcher, &QFutureWatcher<ClickAnswer>::finished, this, [this, watcher, click] {
    RunGuarded([this, watcher, click] {
      watcher->deleteLater();
      running_ = nullptr;
      if (waiting_) {
        StartWaiting();
        return;
      }
      resultBox_->unsetCursor();
      if (click == clicks_) Show(watcher->result());
    });
  });
  // The routine table lives for the whole program; AnswerClick never
  // raises and sets up the arithmetic unit of the thread it runs on.
  const CountingRoutine& routine = routine_;
  watcher->setFuture(RunInBackground<ClickAnswer>(
      [&routine, texts] { return AnswerClick(routine, texts.k, texts.n); }));
}

void CalculatorBlock::Show(const ClickAnswer& answer) {
  if (!answer.ok) {
    ShowErrorBox(QString::fromStdString(answer.text), exact_->ErrorBoxLine(answer));
    return;
  }
  resultBox_->setText(QString::fromStdString(answer.text));
  resultBox_->setCursorPosition(0);
  exact_->Describe(answer);
  AnnounceResult(resultBox_, exact_->Announcement());
}

ClickAnswer CalculatorBlock::Compute(const Texts& texts) const {
  // The busy cursor goes when this returns, before any error box opens.
  const BusyCursor busy;
  return AnswerClick(routine_, texts.k, texts.n);
}

void CalculatorBlock::RetranslateExactCount() {
  RunGuarded([this] { exact_->Retranslate(); });
}

}  // namespace combcalc
