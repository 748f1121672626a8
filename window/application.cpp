#include "window/application.h"

#include <clocale>

#include "window/application_title.h"
#include "window/error_display.h"

namespace combcalc {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  // QApplication has set the C library's locale from the environment;
  // numbers are converted by the program's own rules, and nothing else may
  // start reading "," from the C library.
  std::setlocale(LC_NUMERIC, "C");
  setApplicationName(ApplicationTitleFromFileName(
      argc > 0 ? QString::fromLocal8Bit(argv[0]) : QStringLiteral("combcalc")));
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowError(std::current_exception());
    return true;
  }
}

}  // namespace combcalc
