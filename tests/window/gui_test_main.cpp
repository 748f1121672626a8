// main() of the GUI tests: one application object around all of them, named
// as the program would be, destroyed before the process exits.
#include <gtest/gtest.h>

#include "engine/arithmetic_mode.h"
#include "window/application.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  combcalc::ResetFloatingPointUnit();
  // Headless unless the caller asks for a real display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static char programName[] = "/usr/bin/combcalc.test";
  int appArgc = 1;
  char* appArgv[] = {programName, nullptr};
  combcalc::Application application(appArgc, appArgv);
  return RUN_ALL_TESTS();
}
