// The fault tests run without a display. A test that needs a file even root
// cannot read runs itself again as another user: QARN_FAULT_RUN_AS names the
// user id, and the process takes it before anything else.
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "pm/pm.h"

int main(int argc, char **argv) {
  if (const char *uid = std::getenv("QARN_FAULT_RUN_AS"); uid && ::geteuid() == 0) {
    auto id = static_cast<uid_t>(std::strtoul(uid, nullptr, 10));
    if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0) {
      std::perror("cannot become the other user");
      return 2;
    }
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("VISUAL");
  unsetenv("EDITOR");
  PmSetLanguage("en");  // the messages the tests expect, whatever the desktop's language
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
