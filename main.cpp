// combcalc: start-up in the order the calculator depends on.
#include "engine/arithmetic_mode.h"
#include "text/locale_separator.h"
#include "window/application.h"
#include "window/main_window.h"

int main(int argc, char** argv) {
  // 1. A clean arithmetic unit in the calculator's mode, and the decimal
  //    separator, before any window exists.
  combcalc::ResetFloatingPointUnit();
  combcalc::UpdateDecimalSeparatorFromLocale();
  // 2. The application with its title and icon. The program takes no
  //    arguments: Qt sees only the program's name, so no option of Qt's own
  //    changes the window either.
  int applicationArgc = argc > 0 ? 1 : 0;
  combcalc::Application application(applicationArgc, argv);
  // 3. The main window, then the event loop shows it.
  combcalc::TForm1 form1;
  form1.show();
  combcalc::Application::exec();
  // Closing the window is the only way out, and it is a normal end.
  return 0;
}
