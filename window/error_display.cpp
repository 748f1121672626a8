#include "window/error_display.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "engine/errors.h"
#include "window/text/block_road.h"

namespace combcalc {

void ShowErrorBox(const QString& text) noexcept {
  try {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    const QPointer<QWidget> focused = QApplication::focusWidget();

    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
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
  QString message;
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    message = QString::fromStdString(MessageWithPeriod(e.Message()));
  } catch (const std::exception& e) {
    message = QString::fromStdString(MessageWithPeriod(e.what()));
  } catch (...) {
    message = QStringLiteral("Unknown error.");
  }
  ShowErrorBox(message);
}

}  // namespace combcalc
