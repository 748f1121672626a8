// combcalc: start-up in the order the calculator depends on.
#include "engine/arithmetic_mode.h"
#include "window/application.h"
#include "window/locale_separator.h"
#include "window/main_window.h"

int main(int argc, char** argv) {
  // 1. A clean arithmetic unit in the calculator's mode, and the decimal
  //    separator, before any window exists.
  combcalc::ResetFloatingPointUnit();
  combcalc::UpdateDecimalSeparatorFromLocale();
  // 2. The application with its title.
  combcalc::Application application(argc, argv);
  // 3. The main window, then the event loop shows it.
  combcalc::TForm1 form1;
  form1.show();
  application.exec();
  return 0;
}
