// The Startup page: SET AUTOSTART as four boxes, SET RESTARTOBJECTS as one.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "qarn_fixture.h"

namespace {

// The question shown whenever Folders would be off at save time.
constexpr const char *kFoldersQuestion = "Are you sure you want to disable the folders on startup?";
// The four AUTOSTART boxes in the page's word order, followed by the single RESTARTOBJECTS box.
constexpr ULONG kProgramsBox = 3, kTasklistBox = 4, kFoldersBox = 5, kConnectionsBox = 6, kRestartBox = 7;

class StartupPageTest : public QarnTest {
 protected:
  // Save sends command 990 to the Startup page.
  void Save() { WinSendMsg(hStartupPage, WM_COMMAND, MPFROMSHORT(990), 0); }
  // The four boxes are returned in the order PROGRAMS, TASKLIST, FOLDERS, CONNECTIONS, the same
  // order in which the page writes its words.
  std::array<bool, 4> AutostartBoxes() const {
    return {Checked(hStartupPage, kProgramsBox), Checked(hStartupPage, kTasklistBox),
            Checked(hStartupPage, kFoldersBox), Checked(hStartupPage, kConnectionsBox)};
  }
};

TEST_F(StartupPageTest, AutostartShownAsBoxesAndRebuiltOnSave) {
  // Words match in any case and around blanks, and the page writes its own words upper-cased in a
  // fixed order, so "folders,programs" becomes "PROGRAMS,FOLDERS"; empty items are dropped, and
  // other words follow the page's words as they were spelled.
  const struct {
    const char *line;  // the statement in the file, "" for none
    std::array<bool, 4> shown;
    bool foldersOff;  // the user unchecks Folders before saving
    const char *written;
  } cases[] = {
      {"SET AUTOSTART=PROGRAMS,TASKLIST,FOLDERS,CONNECTIONS", {1, 1, 1, 1}, false,
       "SET AUTOSTART=PROGRAMS,TASKLIST,FOLDERS,CONNECTIONS"},
      {"set autostart=folders,programs", {1, 0, 1, 0}, false, "SET AUTOSTART=PROGRAMS,FOLDERS"},
      {"SET AUTOSTART=tasklist , Folders", {0, 1, 1, 0}, false, "SET AUTOSTART=,TASKLIST,FOLDERS"},
      {"", {0, 0, 0, 0}, false, "SET AUTOSTART="},
      {"SET AUTOSTART=FOLDERS", {0, 0, 1, 0}, true, "SET AUTOSTART="},
      // Words the boxes do not stand for stay, after the page's own.
      {"SET AUTOSTART=PROGRAMS,LAUNCHPAD,folders,WARPCENTER", {1, 0, 1, 0}, true,
       "SET AUTOSTART=PROGRAMS,LAUNCHPAD,WARPCENTER"},
      {"SET AUTOSTART= LaunchPad , ,FOLDERS,,PROGRAMS,WarpCenter ", {1, 0, 1, 0}, false,
       "SET AUTOSTART=PROGRAMS,FOLDERS,LaunchPad,WarpCenter"},
      {"SET AUTOSTART=LAUNCHPAD", {0, 0, 0, 0}, false, "SET AUTOSTART=,LAUNCHPAD"},
      // An item holding one of the four words is the page's.
      {"SET AUTOSTART=MYPROGRAMS,FOLDERS", {1, 0, 1, 0}, false, "SET AUTOSTART=PROGRAMS,FOLDERS"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    // The statement sits between two REM lines so the test can see that a rewrite stays in place;
    // when there is none, it is appended after REM y.
    StartOn(std::string("REM x\r\n") + (c.line[0] ? std::string(c.line) + "\r\n" : "") + "REM y\r\n");
    EXPECT_EQ(AutostartBoxes(), c.shown);
    if (c.foldersOff) Click(hStartupPage, kFoldersBox);
    boxes.clear();
    Save();
    // The question appears whenever Folders is off at save, whether it was off in the file or
    // unchecked here; with no answer queued, the save goes on.
    bool foldersOn = c.shown[2] && !c.foldersOff;
    ASSERT_EQ(boxes.size(), foldersOn ? 0u : 1u);
    if (!foldersOn) {
      EXPECT_EQ(boxes[0].text, kFoldersQuestion);
      EXPECT_EQ(boxes[0].caption, "Warning");
      EXPECT_EQ(boxes[0].style, MB_YESNO | MB_QUERY | MB_MOVEABLE);
      EXPECT_EQ(boxes[0].owner, hStartupPage);
    }
    std::string expected = c.line[0] ? "REM x\r\n" + std::string(c.written) + "\r\nREM y\r\n"
                                     : "REM x\r\nREM y\r\n" + std::string(c.written) + "\r\n";
    EXPECT_EQ(Read("CONFIG.SYS"), expected);
    // Stop ends the run so that the next case starts again from its own file.
    Stop();
  }
}

TEST_F(StartupPageTest, NoToTheFoldersQuestionWritesNothing) {
  const std::string text = "SET AUTOSTART=PROGRAMS,FOLDERS\r\n";
  StartOn(text);
  Click(hStartupPage, kFoldersBox);
  Click(hStartupPage, kRestartBox);
  answers = {MBID_NO};
  // No ends the whole save, including the RESTARTOBJECTS change clicked earlier, so the file keeps
  // every byte.
  Save();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kFoldersQuestion);
  EXPECT_EQ(Read("CONFIG.SYS"), text);
}

TEST_F(StartupPageTest, RestartObjectsOnOffAndOtherValues) {
  // The box is checked only when the value is STARTUPFOLDERSONLY in any case; checking it writes
  // the upper-case statement, and unchecking it removes only such a statement.
  const struct {
    const char *line;  // "" for none
    bool shown;
    bool saved;  // the box when Save is pressed
    const char *written;  // "" for none
  } cases[] = {
      // A statement that already says it stays as written.
      {"set restartobjects=startupfoldersonly", true, true, "set restartobjects=startupfoldersonly"},
      {"SET RESTARTOBJECTS=StartupFoldersOnly", true, false, ""},
      {"", false, true, "SET RESTARTOBJECTS=STARTUPFOLDERSONLY"},
      {"", false, false, ""},
      {"SET RESTARTOBJECTS=NO", false, true, "SET RESTARTOBJECTS=STARTUPFOLDERSONLY"},
      // Other values are the user's: an unchecked box leaves them as they stand.
      {"set restartobjects=no", false, false, "set restartobjects=no"},
      {"SET RESTARTOBJECTS=REBOOTONLY", false, false, "SET RESTARTOBJECTS=REBOOTONLY"},
      {"SET RESTARTOBJECTS=STARTUPFOLDERSONLY,REBOOTONLY", false, false,
       "SET RESTARTOBJECTS=STARTUPFOLDERSONLY,REBOOTONLY"},
      {"SET RESTARTOBJECTS=", false, false, "SET RESTARTOBJECTS="},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    // FOLDERS is on in the head line, so no question is asked and boxes must stay empty.
    std::string head = "SET AUTOSTART=PROGRAMS,FOLDERS\r\n";
    StartOn(head + (c.line[0] ? std::string(c.line) + "\r\n" : "") + "REM end\r\n");
    EXPECT_EQ(Checked(hStartupPage, kRestartBox), c.shown);
    // Click toggles the box, so it is clicked only when the wanted state differs from the one
    // shown.
    if (c.saved != c.shown) Click(hStartupPage, kRestartBox);
    boxes.clear();
    Save();
    EXPECT_TRUE(boxes.empty());
    std::string expected = head;
    // A replaced statement stays in its place before REM end; a new one is appended after REM end.
    if (c.line[0] && c.written[0]) expected += std::string(c.written) + "\r\n";
    expected += "REM end\r\n";
    if (!c.line[0] && c.written[0]) expected += std::string(c.written) + "\r\n";
    EXPECT_EQ(Read("CONFIG.SYS"), expected);
    Stop();
  }
}

TEST_F(StartupPageTest, OnlyTheLinesThatSayStartupFoldersOnlyGo) {
  // Only the first RESTARTOBJECTS line sets the box, yet unchecking it removes every line whose
  // value is STARTUPFOLDERSONLY in any case, even when the box was shown unchecked.
  const struct {
    const char *lines;
    bool shown;
    bool saved;  // the box when Save is pressed
    const char *written;
  } cases[] = {
      {"SET RESTARTOBJECTS=STARTUPFOLDERSONLY\r\nREM x\r\nSET RESTARTOBJECTS=NO\r\n", true, false,
       "REM x\r\nSET RESTARTOBJECTS=NO\r\n"},
      {"SET RESTARTOBJECTS=REBOOTONLY\r\nset restartobjects=StartupFoldersOnly\r\n", false, false,
       "SET RESTARTOBJECTS=REBOOTONLY\r\n"},
      {"SET RESTARTOBJECTS=STARTUPFOLDERSONLY\r\nSET RESTARTOBJECTS=STARTUPFOLDERSONLY,REBOOTONLY\r\n"
       "SET RESTARTOBJECTS=startupfoldersonly\r\n",
       true, false, "SET RESTARTOBJECTS=STARTUPFOLDERSONLY,REBOOTONLY\r\n"},
      // Checked and already so: the other line stays too.
      {"SET RESTARTOBJECTS=STARTUPFOLDERSONLY\r\nSET RESTARTOBJECTS=NO\r\n", true, true,
       "SET RESTARTOBJECTS=STARTUPFOLDERSONLY\r\nSET RESTARTOBJECTS=NO\r\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.lines);
    std::string head = "SET AUTOSTART=PROGRAMS,FOLDERS\r\n";
    StartOn(head + c.lines);
    EXPECT_EQ(Checked(hStartupPage, kRestartBox), c.shown);
    if (c.saved != c.shown) Click(hStartupPage, kRestartBox);
    boxes.clear();
    Save();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Read("CONFIG.SYS"), head + c.written);
    Stop();
  }
}

TEST_F(StartupPageTest, StoreFailureOnAutostartEndsTheSave) {
  const std::string text = "SET AUTOSTART=FOLDERS\r\nSET RESTARTOBJECTS=STARTUPFOLDERSONLY\r\n";
  StartOn(text);
  std::filesystem::permissions(Path("CONFIG.SYS"), std::filesystem::perms::owner_read);
  // Folders is on, so no question comes first; AUTOSTART fails to store, its box is the only one,
  // and RESTARTOBJECTS is not attempted.
  Save();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error opening file for writing.");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].style, kErrorStyle);
  EXPECT_EQ(Read("CONFIG.SYS"), text);
}

TEST_F(StartupPageTest, RefreshShowsWhatTheFileNowHolds) {
  StartOn("SET AUTOSTART=PROGRAMS,FOLDERS\r\nSET RESTARTOBJECTS=STARTUPFOLDERSONLY\r\n");
  Write("CONFIG.SYS", "SET AUTOSTART=TASKLIST,CONNECTIONS\r\n");
  WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(7), 0);
  // The refresh reads the rewritten file; its RESTARTOBJECTS statement is gone, so that box clears
  // too.
  EXPECT_EQ(AutostartBoxes(), (std::array<bool, 4>{0, 1, 0, 1}));
  EXPECT_FALSE(Checked(hStartupPage, kRestartBox));
}

TEST_F(StartupPageTest, HelpShowsPanel3) {
  Start({});
  // The page's help must be panel 3, checked here with the text "SET RESTARTOBJECTS".
  ExpectHelpPanel(hStartupPage, 3, "SET RESTARTOBJECTS");
}

}  // namespace
