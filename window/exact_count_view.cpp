#include "window/exact_count_view.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <string>

namespace combcalc {

namespace {

QString ToQString(const std::string& text) {
  return QString::fromStdString(text);
}

bool IsSlow(const CountingRoutine& routine, const ClickArguments& arguments) noexcept {
  try {
    return ExactCountForClickIsSlow(routine, arguments);
  } catch (...) {
    return true;
  }
}

// The routine table lives for the whole program, so the worker may keep a
// reference to its entry after the window is gone; the count never raises,
// so nothing is left in the future to rethrow.
QFuture<ExactCount> CountInBackground(const CountingRoutine& routine, ClickArguments arguments) {
  return QtConcurrent::run(
      [&routine, arguments] { return ExactCountForClick(routine, arguments); });
}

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
  Retranslate();
}

void ExactCountView::Describe(const ClickAnswer& answer) {
  // Dropped, not waited for: its count would describe a result no longer
  // shown.
  if (pending_) pending_->deleteLater();
  pending_ = nullptr;
  answer_ = answer;
  count_.reset();
  if (!answer.arguments) {
    count_ = ExactCount{ExactCount::Kind::kNotComputed, {}, {}};
  } else if (!IsSlow(routine_, *answer.arguments)) {
    count_ = ExactCountForClick(routine_, *answer.arguments);
  } else {
    auto* watcher = new QFutureWatcher<ExactCount>(this);
    pending_ = watcher;
    connect(watcher, &QFutureWatcher<ExactCount>::finished, this, [this, watcher] {
      try {
        if (watcher != pending_) return;
        count_ = watcher->result();
        pending_ = nullptr;
        watcher->deleteLater();
        Show();
      } catch (...) {
        // The tooltip keeps saying the count is being computed.
      }
    });
    watcher->setFuture(CountInBackground(routine_, *answer.arguments));
  }
  Show();
}

ErrorBoxAddition ExactCountView::ErrorBoxLine(const ClickAnswer& answer) const {
  if (!answer.ErrorBoxTakesExactLine()) return {};
  const CountingRoutine& routine = routine_;
  return [&routine, answer](QMessageBox& box) {
    const ClickArguments arguments = *answer.arguments;
    if (!ExactCountWithinLimit(routine.name, arguments.n, arguments.k)) return;
    const Translator translate = QtTranslator();
    if (!IsSlow(routine, arguments)) {
      const std::string line =
          ErrorBoxExactLine(answer, ExactCountForClick(routine, arguments), translate);
      if (!line.empty()) box.setInformativeText(ToQString(line));
      return;
    }
    box.setInformativeText(ToQString(PendingExactValueLine(translate)));
    // The watcher is the box's: closing the box drops the count.
    auto* watcher = new QFutureWatcher<ExactCount>(&box);
    QObject::connect(watcher, &QFutureWatcher<ExactCount>::finished, &box,
                     [watcher, &box, answer, translate] {
                       try {
                         box.setInformativeText(
                             ToQString(ErrorBoxExactLine(answer, watcher->result(), translate)));
                       } catch (...) {
                         // The pending line stays.
                       }
                     });
    watcher->setFuture(CountInBackground(routine, arguments));
  };
}

void ExactCountView::Retranslate() {
  ownDescription_ = box_->accessibleDescription();
  copy_->setText(ToQString(CopyExactValueText(QtTranslator())));
  Show();
}

void ExactCountView::Show() {
  copy_->setEnabled(count_ && count_->kind == ExactCount::Kind::kValue);
  if (!answer_) return;
  const Translator translate = QtTranslator();
  const QString text = ToQString(count_ ? ResultDescription(*answer_, *count_, translate)
                                        : PendingResultDescription(*answer_, translate));
  box_->setToolTip(text);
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
    if (count_ && count_->kind == ExactCount::Kind::kValue) {
      QGuiApplication::clipboard()->setText(QString::fromStdString(count_->digits));
    }
  } catch (...) {
    // Nothing copied; the event loop goes on.
  }
}

}  // namespace combcalc
