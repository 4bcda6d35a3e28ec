// The keyboard: mnemonics, standard keys, the notebook's tabs and the help
// window's contents, pressed as a person presses them.
#include <gmock/gmock.h>

#include <map>
#include <set>
#include <string>

#include "qarn_fixture.h"

namespace {

using ::testing::StartsWith;

HWND PageOnTop() {
  ULONG top = LONGFROMMR(WinSendMsg(hNotebook, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_TOP, BKA_MAJOR)));
  return static_cast<HWND>(WinSendMsg(hNotebook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(top), 0));
}

const std::vector<HWND *> kPagesInTabOrder = {&hShellPage,    &hStartupPage,   &hTaskingPage,     &hPathPage,
                                              &hSystemPage,   &hSwapFilePage,  &hFATCachePage,    &hHPFSCachePage,
                                              &hDOSSettingsPage, &hUserPage,   &hAboutPage};

class KeyboardTest : public QarnTest {};

// What is in view at once (the main buttons and the page on top) never
// shares a letter; every field and button that holds a setting has one.
TEST_F(KeyboardTest, MnemonicsAreUniqueOnEveryPage) {
  Start({});
  for (HWND *page : kPagesInTabOrder) {
    TurnTo(*page);
    SCOPED_TRACE("page " + std::to_string(WinQueryWindowUShortId(*page)));
    std::map<char, std::string> seen;
    for (const PMMNEMONIC &m : PmQueryMnemonics(hMainDlg)) {
      auto [at, fresh] = seen.emplace(m.letter, m.text);
      EXPECT_TRUE(fresh) << "Alt+" << m.letter << ": \"" << at->second << "\" and \"" << m.text << "\"";
    }
    for (const char *button : {"Save", "Review…", "Exit", "Help", "Undo last", "Undo all", "Restart"})
      EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [button](const auto &m) { return m.second == button; }))
          << button;
    EXPECT_EQ(seen['V'], "Review…");
    for (const PMCONTROLINFO &c : PmQueryControls(*page)) {
      EXPECT_FALSE(c.label.empty()) << "control " << c.id << " has no label";
      EXPECT_NE(c.mnemonic, 0) << c.label;
    }
  }
}

// Alt and a field's letter puts the cursor in it; a check box's letter
// checks or clears it; on every page, with the main buttons in view.
TEST_F(KeyboardTest, AltLettersReachTheirControls) {
  UseSamples();
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  for (HWND *page : kPagesInTabOrder) {
    TurnTo(*page);
    for (const PMCONTROLINFO &c : PmQueryControls(*page)) {
      if (!c.enabled || c.kind == PmControlKind::RadioButton) continue;
      SCOPED_TRACE(c.label);
      const std::string key = std::string("Alt+") + c.mnemonic;
      if (c.kind == PmControlKind::EntryField) {
        ASSERT_TRUE(PmPressKey(hMainDlg, key));
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(*page, c.id));
      } else {
        ASSERT_TRUE(PmPressKey(hMainDlg, key));
        EXPECT_NE(Checked(*page, c.id), c.checked);
        ASSERT_TRUE(PmPressKey(hMainDlg, key));
        EXPECT_EQ(Checked(*page, c.id), c.checked);
      }
    }
  }
  // Alt+S is Save on the pages whose labels wanted S.
  for (HWND page : {hFATCachePage, hHPFSCachePage, hUserPage}) {
    TurnTo(page);
    SetField(hMainDlg, 996, "");
    ASSERT_TRUE(PmPressKey(hMainDlg, "Alt+S"));
    EXPECT_THAT(Status(), StartsWith("Saved"));
  }
  EXPECT_TRUE(boxes.empty());
}

// Ctrl+S saves; Ctrl+PageDown and Ctrl+PageUp turn the pages from wherever
// the focus is; Up and Down move along the tabs; F1 on the tabs shows the
// page's panel.
TEST_F(KeyboardTest, StandardKeys) {
  UseSamples();
  Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  TurnTo(hPathPage);
  ASSERT_TRUE(PmPressKey(WinWindowFromID(hPathPage, 4), "End"));
  ASSERT_TRUE(PmTypeHere(WinWindowFromID(hPathPage, 4), "D:\\LIB;"));
  ASSERT_TRUE(PmPressKey(WinWindowFromID(hPathPage, 4), "Ctrl+S"));
  EXPECT_THAT(Status(), StartsWith("Saved"));
  EXPECT_NE(Read("CONFIG.SYS").find("C:\\TOOLS\\DLL;D:\\LIB;\r\n"), std::string::npos);

  ASSERT_TRUE(PmPressKey(WinWindowFromID(hPathPage, 4), "Ctrl+PgDown"));
  EXPECT_EQ(PageOnTop(), hSystemPage);
  ASSERT_TRUE(PmPressKey(hMainDlg, "Ctrl+PgUp"));
  ASSERT_TRUE(PmPressKey(hMainDlg, "Ctrl+PgUp"));
  EXPECT_EQ(PageOnTop(), hTaskingPage);
  TurnTo(hShellPage);
  ASSERT_TRUE(PmPressKey(hMainDlg, "Ctrl+PgUp"));
  EXPECT_EQ(PageOnTop(), hAboutPage);  // round to the last

  TurnTo(hShellPage);
  for (std::size_t i = 1; i < kPagesInTabOrder.size(); ++i) {
    ASSERT_TRUE(PmPressKey(hNotebook, "Down"));
    EXPECT_EQ(PageOnTop(), *kPagesInTabOrder[i]);
  }
  ASSERT_TRUE(PmPressKey(hNotebook, "Up"));
  EXPECT_EQ(PageOnTop(), hUserPage);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hNotebook);
  ASSERT_TRUE(PmPressKey(hNotebook, "F1"));
  EXPECT_EQ(PmHelpPanelShown(hHelpInst), 11u);
  EXPECT_TRUE(boxes.empty());
}

// The help window lists every panel, the general one first, and shows the
// one chosen, titled with it.
TEST_F(KeyboardTest, HelpContentsReachEveryPanel) {
  Start({});
  TurnTo(hPathPage);
  ASSERT_TRUE(PmPressKey(hMainDlg, "F1"));
  EXPECT_EQ(PmHelpPanelShown(hHelpInst), 6u);
  EXPECT_EQ(PmHelpWindowTitle(hHelpInst), "Paths - Qarnwell");
  const std::vector<std::string> contents = PmHelpContents(hHelpInst);
  ASSERT_EQ(contents.size(), 12u);
  EXPECT_EQ(contents[0], "Qarnwell");
  std::set<ULONG> reached;
  for (std::size_t row = 0; row < contents.size(); ++row) {
    ASSERT_TRUE(PmHelpChooseContents(hHelpInst, row));
    reached.insert(PmHelpPanelShown(hHelpInst));
    EXPECT_NE(PmHelpPanelText(hHelpInst).find(contents[row]), std::string::npos) << contents[row];
  }
  EXPECT_EQ(reached, (std::set<ULONG>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  ASSERT_TRUE(PmHelpChooseContents(hHelpInst, 0));
  EXPECT_EQ(PmHelpPanelShown(hHelpInst), 1u);
  EXPECT_EQ(PmHelpWindowTitle(hHelpInst), "Qarnwell");
}

}  // namespace
