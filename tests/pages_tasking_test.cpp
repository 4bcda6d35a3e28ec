// The Tasking page: MAXWAIT, TIMESLICE, THREADS and PRIORITY of CONFIG.SYS.
#include <gtest/gtest.h>

#include <filesystem>

#include "qarn_fixture.h"

namespace {

// Control ids on the Tasking page, passed to Field, Checked, SetField and Click; kDynamic and
// kAbsolute are the two priority buttons, and the other three are the text fields.
constexpr ULONG kMaxWait = 3, kDynamic = 4, kThreads = 5, kAbsolute = 6, kTimeslice = 7;

class TaskingPageTest : public QarnTest {
 protected:
  // Writes the new text first and then resends WM_INITDLG, so the page rereads CONFIG.SYS without
  // a restart; boxes is cleared so each case's message check starts from none.
  void Reload(const std::string &config) {
    Write("CONFIG.SYS", config);
    boxes.clear();
    WinSendMsg(hTaskingPage, WM_INITDLG, 0, 0);
  }
  // Command 990 makes the page write its fields back into CONFIG.SYS.
  void Save() { WinSendMsg(hTaskingPage, WM_COMMAND, MPFROMSHORT(990), 0); }
};

// With no statements, MAXWAIT and THREADS are appended with their shown defaults, 3 and 64, while
// TIMESLICE "default" and the Dynamic button add nothing.
TEST_F(TaskingPageTest, AbsentStatementsShowDefaultsAndSaveAddsOnlyWhatTheSystemNeeds) {
  StartOn("REM x\r\n");
  EXPECT_EQ(Field(hTaskingPage, kMaxWait), "3");
  EXPECT_EQ(Field(hTaskingPage, kTimeslice), "default");
  EXPECT_EQ(Field(hTaskingPage, kThreads), "64");
  EXPECT_TRUE(Checked(hTaskingPage, kDynamic));
  EXPECT_FALSE(Checked(hTaskingPage, kAbsolute));
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), "REM x\r\nMAXWAIT=3\r\nTHREADS=64\r\n");
  EXPECT_TRUE(boxes.empty());
}

// Nothing typed, so the save rewrites each line as it stood, in the same order and with
// PRIORITY=ABSOLUTE kept.
TEST_F(TaskingPageTest, UntouchedSaveWritesBackWhatTheFileHeld) {
  const std::string config = "MAXWAIT=2\r\nTIMESLICE=32,248\r\nTHREADS=256\r\nPRIORITY=ABSOLUTE\r\n";
  StartOn(config);
  EXPECT_EQ(Field(hTaskingPage, kTimeslice), "32,248");
  EXPECT_TRUE(Checked(hTaskingPage, kAbsolute));
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), config);
}

// "default" in any case, or an empty field, removes every TIMESLICE line. Any other text, even
// "defaults", replaces each one in place, so both lines end up with the typed value.
TEST_F(TaskingPageTest, TimesliceDefaultRemovesTheStatement) {
  const struct {
    const char *typed;
    const char *after;
  } cases[] = {
      {"default", "MAXWAIT=3\r\nTHREADS=64\r\n"},
      {"Default", "MAXWAIT=3\r\nTHREADS=64\r\n"},
      {"DEFAULT", "MAXWAIT=3\r\nTHREADS=64\r\n"},
      {"", "MAXWAIT=3\r\nTHREADS=64\r\n"},
      {"defaults", "MAXWAIT=3\r\nTIMESLICE=defaults\r\nTHREADS=64\r\nTIMESLICE=defaults\r\n"},
      {"64,128", "MAXWAIT=3\r\nTIMESLICE=64,128\r\nTHREADS=64\r\nTIMESLICE=64,128\r\n"},
  };
  StartOn("");
  for (auto c : cases) {
    // Two TIMESLICE lines, the second in lower case, show that matching ignores case and that
    // every line is touched.
    Reload("MAXWAIT=3\r\nTIMESLICE=32,248\r\nTHREADS=64\r\ntimeslice=1,2\r\n");
    SetField(hTaskingPage, kTimeslice, c.typed);
    Save();
    EXPECT_EQ(Read("CONFIG.SYS"), c.after) << c.typed;
    EXPECT_TRUE(boxes.empty());
  }
}

// The PRIORITY=ABSOLUTE case with a trailing blank shows Dynamic because the value must match
// exactly, and saving with Dynamic then removes that line. PRIORITY_DISK_IO is a separate
// statement and is kept.
TEST_F(TaskingPageTest, PriorityButtons) {
  const struct {
    const char *lines;
    bool absolute;  // as Init shows it
    bool click;     // the user clicks the other button
    const char *after;
  } cases[] = {
      {"PRIORITY=absolute\r\n", true, false, "PRIORITY=ABSOLUTE\r\n"},
      // A PRIORITY_DISK_IO line in front does not hide PRIORITY=.
      {"PRIORITY_DISK_IO=YES\r\nPRIORITY=ABSOLUTE\r\n", true, false, "PRIORITY_DISK_IO=YES\r\nPRIORITY=ABSOLUTE\r\n"},
      // Dynamic removes PRIORITY= and only it.
      {"PRIORITY_DISK_IO=YES\r\nPRIORITY=DYNAMIC\r\npriority=x\r\n", false, false, "PRIORITY_DISK_IO=YES\r\n"},
      {"PRIORITY=ABSOLUTE \r\n", false, false, ""},
      {"PRIORITY_DISK_IO=NO\r\n", false, true, "PRIORITY_DISK_IO=NO\r\nPRIORITY=ABSOLUTE\r\n"},
      {"PRIORITY=ABSOLUTE\r\nPRIORITY_DISK_IO=NO\r\n", true, true, "PRIORITY_DISK_IO=NO\r\n"},
  };
  const std::string front = "MAXWAIT=3\r\nTHREADS=64\r\n";
  StartOn("");
  for (auto c : cases) {
    Reload(front + c.lines);
    EXPECT_EQ(Checked(hTaskingPage, kAbsolute), c.absolute) << c.lines;
    EXPECT_EQ(Checked(hTaskingPage, kDynamic), !c.absolute) << c.lines;
    if (c.click) {
      // Clicks the button opposite the one Init checked.
      Click(hTaskingPage, c.absolute ? kDynamic : kAbsolute);
      // One group: the other button goes off.
      EXPECT_EQ(Checked(hTaskingPage, kAbsolute), !c.absolute) << c.lines;
      EXPECT_EQ(Checked(hTaskingPage, kDynamic), c.absolute) << c.lines;
    }
    Save();
    EXPECT_EQ(Read("CONFIG.SYS"), front + c.after) << c.lines;
  }
}

TEST_F(TaskingPageTest, NeitherButtonLeavesPriorityAlone) {
  const std::string config = "MAXWAIT=3\r\nTHREADS=64\r\nPRIORITY=DYNAMIC\r\n";
  StartOn(config);
  // Unchecking Dynamic leaves both buttons off, and the save then keeps PRIORITY=DYNAMIC
  // untouched.
  SetCheck(hTaskingPage, kDynamic, false);
  EXPECT_FALSE(Checked(hTaskingPage, kAbsolute));
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), config);
}

TEST_F(TaskingPageTest, StoreFailureStopsTheLaterStatements) {
  // MAXWAIT and TIMESLICE fit; THREADS would grow the file beyond what it may.
  const std::string before = "REM x\r\nMAXWAIT=5\r\nTIMESLICE=64,128\r\n";
  StartOn("REM x\r\n");
  SetField(hTaskingPage, kMaxWait, "5");
  SetField(hTaskingPage, kTimeslice, "64,128");
  Click(hTaskingPage, kAbsolute);
  {
    // The limit of before.size() + 1 lets the MAXWAIT and TIMESLICE lines fit, but the THREADS
    // line would not. The block keeps the limit in force only around Save.
    FileSizeLimit limit(before.size() + 1);
    Save();
  }
  // Neither THREADS nor PRIORITY.
  EXPECT_EQ(Read("CONFIG.SYS"), before);
  // A single box is shown: the save stops at the first failed write and does not go on to
  // PRIORITY.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error writing new entry to temp file.");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].style, kErrorStyle);
}

TEST_F(TaskingPageTest, ReadOnlyFileIsReportedAndUnchanged) {
  const std::string config = "MAXWAIT=3\r\n";
  StartOn(config);
  // Owner read alone removes write access, so the save cannot open the file. The text stays as it
  // was, and one box reports the failure.
  std::filesystem::permissions(Path("CONFIG.SYS"), std::filesystem::perms::owner_read);
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), config);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error opening file for writing.");
}

// These values are longer than the typing limits of 3, 11 and 4, yet they are still shown and
// saved whole, down to MAXWAIT's 80 trailing blanks.
TEST_F(TaskingPageTest, LongValuesAreShownAndSavedWhole) {
  const std::string maxwait = "3" + std::string(80, ' '), timeslice = std::string(60, '9') + ",1",
                    threads = std::string(70, '6');
  const std::string config = "MAXWAIT=" + maxwait + "\r\nTIMESLICE=" + timeslice + "\r\nTHREADS=" + threads +
                             "\r\nPRIORITY=ABSOLUTE\r\n";
  StartOn(config);
  EXPECT_EQ(Field(hTaskingPage, kMaxWait), maxwait);
  EXPECT_EQ(Field(hTaskingPage, kTimeslice), timeslice);
  EXPECT_EQ(Field(hTaskingPage, kThreads), threads);
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), config);
}

TEST_F(TaskingPageTest, FieldsRefuseTypingBeyondTheirStatement) {
  StartOn("");
  const struct {
    ULONG field;
    std::size_t limit;
  } cases[] = {{kMaxWait, 3}, {kTimeslice, 11}, {kThreads, 4}};
  for (auto c : cases) ExpectTypingStopsAt(hTaskingPage, c.field, c.limit);
}

TEST_F(TaskingPageTest, HelpShowsPanel8) {
  StartOn("");
  ExpectHelpPanel(hTaskingPage, 8, "TIMESLICE");
}

}  // namespace
