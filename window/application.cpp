#include "window/application.h"

#include <QIcon>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <clocale>

#include "text/locale_separator.h"
#include "window/accessible_language.h"
#include "window/application_title.h"
#include "window/error_display.h"

// The icon lives in a static library: its resource must be registered by
// name, from the global namespace.
static void RegisterIconResource() {
  Q_INIT_RESOURCE(icons);
}

namespace combcalc {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  // QApplication has set the C library's locale from the environment;
  // numbers are converted by the program's own rules, and nothing else may
  // start reading "," from the C library.
  std::setlocale(LC_NUMERIC, "C");
  // Qt's application name is also the window class on X11, so a task bar
  // shows the title. A display name would be appended to the caption.
  setApplicationName(ApplicationTitleFromFileName(argc > 0 ? QString::fromLocal8Bit(argv[0])
                                                           : QStringLiteral("combcalc")));
  setDesktopFileName(QString::fromLatin1(kDesktopFileName));
  RegisterIconResource();
  setWindowIcon(QIcon(QString::fromLatin1(kIconResource)));
  // Screen readers hear the window in the user's language where it has a
  // translation, otherwise in the window's own Russian.
  InstallAccessibleLanguage(QLocale().uiLanguages());
  // Sunken edit boxes and raised buttons on the button-face colour, on any
  // desktop.
  if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) setStyle(classic);
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowError(std::current_exception());
    return true;
  }
}

bool Application::event(QEvent* event) {
  // Results already shown keep their separator; only later ones change.
  if (event->type() == QEvent::LocaleChange) {
    UpdateDecimalSeparatorFromLocale();
    InstallAccessibleLanguage(QLocale().uiLanguages());
  }
  return QApplication::event(event);
}

}  // namespace combcalc
