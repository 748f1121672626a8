#include "window/exact_count_view.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "window/background_work.h"
#include "window/result_announcement.h"

namespace combcalc {

namespace {

QString ToQString(const std::string& text) {
  return QString::fromStdString(text);
}

// Each count on a thread of its own, so that a slow one holds up no other;
// the count never raises.
QFuture<ExactCount> CountInBackground(const ExactCountPlan& plan) {
  return RunInBackground<ExactCount>([plan] { return ExactCountForClick(plan); });
}

// The reasons Qt gives when the keyboard moves the focus: Tab, Shift+Tab
// and the window's arrow keys (Tab and Shift+Tab reasons), a mnemonic, and
// a move by the application on the user's behalf.
bool ByKeyboard(Qt::FocusReason reason) {
  return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
}

// A tooltip the keyboard opened stays until the focus leaves: a reader who
// cannot point has no way to bring it back after Qt's usual few seconds.
constexpr int kKeyboardTipMs = std::numeric_limits<int>::max();

}  // namespace

Translator QtTranslator() {
  return [](std::string_view context, std::string_view source) {
    return QCoreApplication::translate(std::string(context).c_str(), std::string(source).c_str())
        .toStdString();
  };
}

ExactCountView::ExactCountView(const CountingRoutine& routine, QLineEdit* resultBox)
    : QObject(resultBox), routine_(routine), box_(resultBox), copy_(new QAction(resultBox)) {
  copy_->setObjectName(QString::fromLatin1(kCopyExactValueActionName));
  copy_->setEnabled(false);
  connect(copy_, &QAction::triggered, this, [this] { CopyCount(); });
  box_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(box_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowContextMenu(at); });
  box_->installEventFilter(this);
  Retranslate();
}

bool ExactCountView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != box_) return QObject::eventFilter(watched, event);
  try {
    switch (event->type()) {
      case QEvent::ToolTip: {
        // Qt opens the hover tooltip right after this, at the same place.
        const auto* help = static_cast<QHelpEvent*>(event);
        tipText_ = box_->toolTip();
        tipAt_ = help->globalPos();
        tipWithin_ = QRect();
        tipShowMs_ = box_->toolTipDuration();
        break;
      }
      case QEvent::FocusIn:
        if (ByKeyboard(static_cast<QFocusEvent*>(event)->reason())) {
          // Opened once the focus change is done: QToolTip closes its
          // tooltip on the focus events still to come of this change.
          QTimer::singleShot(0, this, [this] {
            try {
              if (box_->hasFocus() && !box_->toolTip().isEmpty()) {
                OpenTip(box_->mapToGlobal(QPoint(0, box_->height())), box_->rect(), kKeyboardTipMs);
              }
            } catch (...) {
              // No tooltip this time.
            }
          });
        }
        break;
      case QEvent::FocusOut:
        if (TipIsOpen()) QToolTip::hideText();
        break;
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && TipIsOpen()) {
          QToolTip::hideText();
          return true;
        }
        break;
      default:
        break;
    }
  } catch (...) {
    // No tooltip this time; the event goes on as Qt would handle it.
  }
  return QObject::eventFilter(watched, event);
}

bool ExactCountView::TipIsOpen() const {
  return !tipText_.isEmpty() && QToolTip::isVisible() && QToolTip::text() == tipText_;
}

void ExactCountView::OpenTip(const QPoint& at, const QRect& within, int showMs) {
  tipText_ = box_->toolTip();
  tipAt_ = at;
  tipWithin_ = within;
  tipShowMs_ = showMs;
  QToolTip::showText(at, tipText_, box_, within, showMs);
}

void ExactCountView::Describe(const ClickAnswer& answer) {
  // Dropped, not waited for: its count would describe a result no longer
  // shown, and an error's count is no longer the last click's.
  if (pending_) pending_->deleteLater();
  pending_ = nullptr;
  if (errorPending_) errorPending_->deleteLater();
  errorPending_ = nullptr;
  lastClickFailed_ = false;
  error_.reset();
  errorCount_.reset();
  answer_ = answer;
  count_.reset();
  if (!answer.arguments) {
    count_ = ExactCount{ExactCount::Kind::kNotComputed, {}, {}};
    Show();
    return;
  }
  const ExactCountPlan plan = ExactCountPlanForClick(routine_, *answer.arguments);
  if (plan.kind != ExactCountPlan::Kind::kSlow) {
    count_ = ExactCountForClick(plan);
  } else {
    // Should it fail, the tooltip keeps saying the count is being computed.
    pending_ = CountOffTheLoop(plan, pending_, [this](ExactCount count) {
      pending_ = nullptr;
      count_ = std::move(count);
      Show();
      // Said again only where the count corrects what was said.
      if (!ShownNumberIsTheCount(*answer_, *count_)) AnnounceResult(box_, Announcement());
    });
  }
  Show();
}

QFutureWatcher<ExactCount>* ExactCountView::CountOffTheLoop(
    const ExactCountPlan& plan, const QPointer<QFutureWatcher<ExactCount>>& wanted,
    std::function<void(ExactCount)> arrived) {
  auto* watcher = new QFutureWatcher<ExactCount>(this);
  connect(watcher, &QFutureWatcher<ExactCount>::finished, this,
          [watcher, &wanted, arrived = std::move(arrived)] {
            try {
              // A newer click's count is wanted now; this one is dropped.
              if (watcher != wanted) return;
              watcher->deleteLater();
              arrived(watcher->result());
            } catch (...) {
              // Nothing arrives; the event loop goes on.
            }
          });
  watcher->setFuture(CountInBackground(plan));
  return watcher;
}

QString ExactCountView::Announcement() const {
  if (!answer_) return {};
  return ToQString(count_ ? AnnouncementText(*answer_, *count_, QtTranslator()) : answer_->text);
}

ErrorBoxAddition ExactCountView::ErrorBoxLine(const ClickAnswer& answer) {
  // An older error's count would be copied in place of this click's.
  if (errorPending_) errorPending_->deleteLater();
  errorPending_ = nullptr;
  lastClickFailed_ = true;
  error_ = answer;
  errorCount_ = ExactCount{ExactCount::Kind::kNotComputed, {}, {}};
  const std::optional<ExactCountPlan> plan =
      answer.arguments ? std::optional(ExactCountPlanForClick(routine_, *answer.arguments))
                       : std::nullopt;
  const bool takesLine = plan && ErrorBoxTakesCount(answer, *plan);
  if (takesLine && plan->kind != ExactCountPlan::Kind::kSlow) {
    errorCount_ = ExactCountForClick(*plan);
  } else if (takesLine) {
    errorCount_.reset();
    // Should it fail, the pending line stays, and there is nothing to copy.
    errorPending_ = CountOffTheLoop(*plan, errorPending_, [this](ExactCount count) {
      errorPending_ = nullptr;
      errorCount_ = std::move(count);
      ShowErrorLine();
      Show();
    });
  }
  Show();
  if (!takesLine) return {};
  return [this](QMessageBox& box) {
    errorBox_ = &box;
    ShowErrorLine();
    // Before the box's own Ctrl+C, which copies its message where it has one.
    auto* copy = new QShortcut(QKeySequence::Copy, &box);
    connect(copy, &QShortcut::activated, this, [this] { CopyCount(); });
  };
}

void ExactCountView::ShowErrorLine() {
  if (!errorBox_ || !error_) return;
  const Translator translate = QtTranslator();
  const std::string line = errorCount_ ? ErrorBoxExactLine(*error_, *errorCount_, translate)
                                       : PendingExactValueLine(translate);
  if (line.empty()) return;
  errorBox_->setInformativeText(ToQString(line));
}

const std::optional<ExactCount>& ExactCountView::CopiedCount() const {
  return lastClickFailed_ ? errorCount_ : count_;
}

void ExactCountView::Retranslate() {
  ownDescription_ = box_->accessibleDescription();
  copy_->setText(ToQString(CopyExactValueText(QtTranslator())));
  Show();
}

void ExactCountView::Show() {
  const std::optional<ExactCount>& copied = CopiedCount();
  copy_->setEnabled(copied && copied->kind == ExactCount::Kind::kValue);
  if (!answer_) return;
  const Translator translate = QtTranslator();
  const QString text = ToQString(count_ ? ResultDescription(*answer_, *count_, translate)
                                        : PendingResultDescription(*answer_, translate));
  box_->setToolTip(text);
  // An open tooltip takes the new text in place; Qt would keep the old one
  // until the pointer moves.
  if (TipIsOpen()) OpenTip(tipAt_, tipWithin_, tipShowMs_);
  // What the box is stays said, after what it now holds.
  box_->setAccessibleDescription(
      ownDescription_.isEmpty() ? text : text + QLatin1Char('\n') + ownDescription_);
}

void ExactCountView::ShowContextMenu(const QPoint& at) {
  try {
    const std::unique_ptr<QMenu> menu(box_->createStandardContextMenu());
    menu->setObjectName(QStringLiteral("ResultBoxMenu"));
    menu->addSeparator();
    menu->addAction(copy_);
    menu->exec(box_->mapToGlobal(at));
  } catch (...) {
    // No menu this time; the event loop goes on.
  }
}

void ExactCountView::CopyCount() const {
  try {
    const std::optional<ExactCount>& copied = CopiedCount();
    if (copied && copied->kind == ExactCount::Kind::kValue) {
      QGuiApplication::clipboard()->setText(QString::fromStdString(copied->digits));
    }
  } catch (...) {
    // Nothing copied; the event loop goes on.
  }
}

}  // namespace combcalc
