#include "window/error_display.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "text/click_answer.h"

namespace combcalc {

namespace {
// Qt breaks lines at white space, but not at the no-break spaces, which
// QChar::isSpace counts as white space too: a run of "x\u00A0x\u00A0..." is
// one word to the layout.
bool BreaksLine(QChar c) {
  return c.isSpace() && c != QChar::Nbsp && c != QChar(0x2007) && c != QChar(0x202F);
}
}  // namespace

QString ShownErrorText(const QString& message) {
  const QString kept = QString::fromStdU16String(
      ShownErrorEnds(std::u16string_view(reinterpret_cast<const char16_t*>(message.utf16()),
                                         static_cast<std::size_t>(message.size()))));
  // Qt wraps only between words; a long typed text has none, and one line
  // of it would be wider than any screen.
  QString shown;
  shown.reserve(kept.size() + kept.size() / kLongestShownWord + 1);
  qsizetype run = 0;
  for (const QChar c : kept) {
    if (BreaksLine(c)) {
      run = 0;
    } else if (run >= kLongestShownWord && !c.isLowSurrogate()) {
      shown += QLatin1Char('\n');
      run = 1;
    } else {
      ++run;
    }
    shown += c;
  }
  return shown;
}

void ShowErrorBox(const QString& text, const ErrorBoxAddition& addition) noexcept {
  try {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    const QPointer<QWidget> focused = QApplication::focusWidget();

    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    ShownErrorText(text), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    if (addition) {
      try {
        addition(box);
      } catch (...) {
        // The message alone still says what went wrong.
      }
    }
    box.exec();

    if (focused) {
      focused->activateWindow();
      focused->setFocus(Qt::ActiveWindowFocusReason);
    }
  } catch (...) {
    // Nothing is left to tell the user with; the event loop goes on.
  }
}

void ShowError(const std::exception_ptr& error) noexcept {
  try {
    ShowErrorBox(QString::fromStdString(ErrorBoxText(error)));
  } catch (...) {
    // Nothing is left to tell the user with; the event loop goes on.
  }
}

}  // namespace combcalc
