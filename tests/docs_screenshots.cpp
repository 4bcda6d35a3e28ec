// Pictures of the pages for the README: not part of the test run.
// scripts/screenshots runs it and writes docs/*.png.
#include <cstdlib>

#include "qarn_fixture.h"

namespace {

TEST_F(QarnTest, DISABLED_PagesForTheReadme) {
  const char *out = std::getenv("QARN_SHOTS_DIR");
  ASSERT_NE(out, nullptr) << "set QARN_SHOTS_DIR";
  UseSamples();
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  const struct {
    HWND page;
    const char *name;
  } shots[] = {{hShellPage, "shell"},         {hStartupPage, "startup"}, {hTaskingPage, "tasking"},
               {hPathPage, "paths"},          {hSystemPage, "system"},   {hSwapFilePage, "swapfile"},
               {hFATCachePage, "fat"},        {hHPFSCachePage, "hpfs"},  {hDOSSettingsPage, "dos"},
               {hUserPage, "user"},           {hAboutPage, "about"}};
  for (auto s : shots) {
    TurnTo(s.page);
    PmProcessEvents();
    EXPECT_TRUE(PmGrabWindow(hMainDlg, std::string(out) + "/page-" + s.name + ".png"));
  }
}

// The window in German, from its catalogue.
TEST_F(QarnTest, DISABLED_GermanPagesForTheReadme) {
  const char *out = std::getenv("QARN_SHOTS_DIR");
  ASSERT_NE(out, nullptr) << "set QARN_SHOTS_DIR";
  PmSetLanguage("de");
  UseSamples();
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  TurnTo(hSystemPage);
  PmProcessEvents();
  EXPECT_TRUE(PmGrabWindow(hMainDlg, std::string(out) + "/page-system-de.png"));
  Stop();
  PmSetLanguage("en");
}

TEST_F(QarnTest, DISABLED_ReviewForTheReadme) {
  const char *out = std::getenv("QARN_SHOTS_DIR");
  ASSERT_NE(out, nullptr) << "set QARN_SHOTS_DIR";
  UseSamples();
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  MainSave();  // the samples' normal forms, so the review shows only the changes below
  SetField(hPathPage, 4, ".;C:\\OS2\\DLL;C:\\OS2\\MDOS;C:\\;C:\\OS2\\APPS\\DLL;C:\\MMOS2\\DLL;C:\\NEW\\DLL;");
  SetField(hSystemPage, 3, "60");
  SetField(hDOSSettingsPage, 4, "$p$g");
  PmPressKeyInNextReview("Escape", std::string(out) + "/review.png");
  EXPECT_TRUE(PmClickControl(hMainDlg, 997));
}

}  // namespace
