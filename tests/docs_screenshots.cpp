// Pictures of the pages for the README: not part of the test run.
// scripts/screenshots runs it and writes docs/*.png.
#include <cstdlib>

#include "qarn_fixture.h"

namespace {

// Every page in the default theme (page-NAME.png) and in a dark one
// (page-NAME-dark.png).
TEST_F(QarnTest, DISABLED_PagesForTheReadme) {
  const char *out = std::getenv("QARN_SHOTS_DIR");
  ASSERT_NE(out, nullptr) << "set QARN_SHOTS_DIR";
  UseSamples();
  const struct {
    HWND *page;
    const char *name;
  } shots[] = {{&hShellPage, "shell"},  {&hStartupPage, "startup"}, {&hTaskingPage, "tasking"},
               {&hPathPage, "paths"},   {&hSystemPage, "system"},   {&hSwapFilePage, "swapfile"},
               {&hFATCachePage, "fat"}, {&hHPFSCachePage, "hpfs"},  {&hDOSSettingsPage, "dos"},
               {&hUserPage, "user"},    {&hAboutPage, "about"}};
  for (const char *theme : {"light", "dark"}) {
    Stop();
    Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
    ASSERT_TRUE(PmSetTheme(theme));
    const std::string suffix = std::string(theme) == "dark" ? "-dark.png" : ".png";
    for (auto s : shots) {
      TurnTo(*s.page);
      PmProcessEvents();
      EXPECT_TRUE(PmGrabWindow(hMainDlg, std::string(out) + "/page-" + s.name + suffix));
    }
  }
  ASSERT_TRUE(PmSetTheme("light"));
}

// The window in German, from its catalogue.
TEST_F(QarnTest, DISABLED_GermanPagesForTheReadme) {
  const char *out = std::getenv("QARN_SHOTS_DIR");
  ASSERT_NE(out, nullptr) << "set QARN_SHOTS_DIR";
  PmSetLanguage("de");
  UseSamples();
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  for (auto [page, name] : {std::pair{hSystemPage, "system"}, {hDOSSettingsPage, "dos"}, {hUserPage, "user"}}) {
    TurnTo(page);
    PmProcessEvents();
    EXPECT_TRUE(PmGrabWindow(hMainDlg, std::string(out) + "/page-" + name + "-de.png"));
  }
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

namespace {

// The window in the light and the dark theme, at the size it opens with and
// at its smallest, after a Save, and the help window: for looking at.
TEST_F(QarnTest, DISABLED_WindowInBothThemes) {
  const char *out = std::getenv("QARN_SHOTS_DIR");
  ASSERT_NE(out, nullptr) << "set QARN_SHOTS_DIR";
  UseSamples();
  for (const char *theme : {"light", "dark"}) {
    Stop();
    Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
    ASSERT_TRUE(PmSetTheme(theme));
    WinSetWindowPos(hMainDlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW);
    PmProcessEvents();
    const std::string prefix = std::string(out) + "/" + theme + "-";
    for (auto [page, name] : {std::pair{hShellPage, "shell"}, {hPathPage, "paths"}, {hFATCachePage, "fat"},
                              {hUserPage, "user"}, {hAboutPage, "about"}}) {
      TurnTo(page);
      PmProcessEvents();
      EXPECT_TRUE(PmGrabWindow(hMainDlg, prefix + name + ".png"));
    }
    TurnTo(hPathPage);
    PmPressKey(hNotebook, "Up");
    PmPressKey(hNotebook, "Down");
    PmProcessEvents();
    EXPECT_TRUE(PmGrabWindow(hMainDlg, prefix + "tabfocus.png"));
    MainSave();
    PmProcessEvents();
    EXPECT_TRUE(PmGrabWindow(hMainDlg, prefix + "saved.png"));
    WinSetWindowPos(hMainDlg, HWND_TOP, 0, 0, 1, 1, SWP_SIZE);
    PmProcessEvents();
    EXPECT_TRUE(PmGrabWindow(hMainDlg, prefix + "smallest.png"));
    PmPressKey(hMainDlg, "F1");
    PmProcessEvents();
    EXPECT_TRUE(PmGrabWindow(hHelpInst, prefix + "help.png"));
    PmPressKey(hHelpInst, "Escape");
  }
}

}  // namespace
