// main() of the GUI tests: one application object around all of them, named
// as the program would be, destroyed before the process exits.
#include <gtest/gtest.h>

#include <QStringList>

#include "engine/arithmetic_mode.h"
#include "engine/platform.h"
#include "window/accessible_language.h"
#include "window/application.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  combcalc::ResetFloatingPointUnit();
  // Headless unless the caller asks for a real display; Windows' Qt has no
  // offscreen plugin, and its own one draws on wine's X server there.
  if (!COMBCALC_WINDOWS && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  static char programName[] = "/usr/bin/combcalc.test";
  int appArgc = 1;
  char* appArgv[] = {programName, nullptr};
  combcalc::Application application(appArgc, appArgv);
  // The tests start from the window's own Russian, named here: the
  // machine's UI languages choose it only where they name none (the C
  // locale on Linux), and Windows always names one.
  combcalc::InstallAccessibleLanguage({QStringLiteral("ru-RU")});
  return RUN_ALL_TESTS();
}
