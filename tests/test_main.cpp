// Tests run without a display: Qt's offscreen platform stands in for one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "pm/pm.h"

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("VISUAL");
  unsetenv("EDITOR");
  PmSetLanguage("en");  // whatever the desktop's; one test asks for German
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
