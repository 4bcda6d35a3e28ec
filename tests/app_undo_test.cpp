// Undo last, Undo all, the backups, Restart and the status line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/history.h"
#include "qarn_fixture.h"

namespace {

using ::testing::HasSubstr;

// Adds two shortcuts to SamplesTest: a Save after setting fields, and a click on a main-window
// control that fails the test when the click is not taken.
class UndoTest : public SamplesTest {
 protected:
  // A Save with the PATH statement set to `path` (and the DOS prompt to `prompt`).
  void SaveWith(const std::string &path, const std::string &prompt = "") {
    // Field 3 of the Path page holds the PATH value, as the later checks on SET PATH in CONFIG.SYS
    // show.
    SetField(hPathPage, 3, path);
    // An empty prompt leaves the DOS settings page alone, so only Saves given a prompt change
    // AUTOEXEC.BAT.
    if (!prompt.empty()) SetField(hDOSSettingsPage, 4, prompt);
    MainSave();
  }
  // ASSERT_TRUE inside a void helper returns only from this helper on failure, not from the
  // calling test.
  void Press(ULONG id) { ASSERT_TRUE(PmClickControl(hMainDlg, id)); }
};

TEST_F(UndoTest, UndoLastGoesBackOneSaveAtATime) {
  StartOnSamples();
  // Undo last starts disabled because no Save has been made in this run.
  EXPECT_FALSE(Enabled(hMainDlg, 992));
  SaveWith("C:\\ONE");
  const std::string afterOne = Read("CONFIG.SYS");
  SaveWith("C:\\TWO", "$p$g");
  ASSERT_TRUE(Enabled(hMainDlg, 992));
  // Saves come back in reverse order; AUTOEXEC.BAT is the sample again because only the second
  // Save set a prompt.
  Press(992);
  EXPECT_EQ(Read("CONFIG.SYS"), afterOne);
  EXPECT_EQ(Read("AUTOEXEC.BAT"), autoexec);
  EXPECT_EQ(Field(hPathPage, 3), "C:\\ONE");  // the pages show the files again
  Press(992);
  EXPECT_EQ(Read("CONFIG.SYS"), config);
  // The sample's whole PATH value, which the page shows again once CONFIG.SYS is restored.
  EXPECT_EQ(Field(hPathPage, 3), "C:\\OS2;C:\\OS2\\SYSTEM;C:\\OS2\\MDOS\\WINOS2;C:\\OS2\\INSTALL;C:\\;C:\\OS2\\MDOS;"
                                 "C:\\OS2\\APPS;C:\\MMOS2;C:\\TOOLS\\BIN;D:\\WORK\\BIN;");
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(Enabled(hMainDlg, 992));
  EXPECT_FALSE(Enabled(hMainDlg, 995));
  // With nothing left, the command says so and changes nothing.
  WinSendMsg(hMainDlg, WM_COMMAND, MPFROMSHORT(992), 0);
  // The command reaches the window as a message while its button is disabled; it must answer with
  // exactly one warning box and leave the file as it is.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "There is no Save to undo.");
  EXPECT_EQ(boxes[0].caption, "Warning");
  EXPECT_EQ(Read("CONFIG.SYS"), config);
}

TEST_F(UndoTest, UndoAllPutsBothFilesBackAfterAQuestion) {
  StartOnSamples();
  SaveWith("C:\\ONE", "$p$g");
  SaveWith("C:\\TWO", "$n$g");
  SaveWith("C:\\THREE");
  // No keeps the files as the third Save left them; the box must be a Yes/No query.
  answers = {MBID_NO};
  Press(995);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].style, MB_YESNO | MB_QUERY | MB_MOVEABLE);
  EXPECT_THAT(Read("CONFIG.SYS"), HasSubstr("SET PATH=C:\\THREE\r\n"));
  // Yes undoes all three Saves at once and reloads the pages, so the prompt field shows the
  // sample's $i$p$g.
  answers = {MBID_YES};
  Press(995);
  EXPECT_EQ(Read("CONFIG.SYS"), config);
  EXPECT_EQ(Read("AUTOEXEC.BAT"), autoexec);
  EXPECT_EQ(Field(hDOSSettingsPage, 4), "$i$p$g");
  EXPECT_FALSE(Enabled(hMainDlg, 995));
  // The backups hold the files as they were before the run's first Save.
  EXPECT_EQ(Read("CONFIG.SAV"), config);
  // Each backup was taken at the first Save that changed its file, so three Saves still leave the
  // sample texts in them.
  EXPECT_EQ(Read("AUTOEXEC.SAV"), autoexec);
}

// CONFIG.SYS is made owner-only before the run; the backup taken at the first Save, and not
// retaken at the second, must carry the same 0600 mode.
TEST_F(UndoTest, BackupsAreTakenOnceAndNoMoreOpenThanTheFiles) {
  ::chmod(Path("CONFIG.SYS").c_str(), 0600);
  StartOnSamples();
  SaveWith("C:\\ONE");
  SaveWith("C:\\TWO");
  EXPECT_EQ(Read("CONFIG.SAV"), config);
  struct stat st {};
  ASSERT_EQ(::stat(Path("CONFIG.SAV").c_str(), &st), 0);
  // Only the permission bits are compared, since st_mode also holds the file type.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(UndoTest, BackupThatCannotBeWrittenStopsTheSave) {
  // A folder in the backup's place makes writing CONFIG.SAV fail; the Save must then write neither
  // file and leave nothing to undo.
  std::filesystem::create_directory(Path("CONFIG.SAV"));
  StartOnSamples();
  SaveWith("C:\\ONE");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error writing the backup file .\\CONFIG.SAV. Nothing was saved.");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(Read("CONFIG.SYS"), config);
  EXPECT_EQ(Read("AUTOEXEC.BAT"), autoexec);
  EXPECT_FALSE(Enabled(hMainDlg, 992));
}

// A change made in the editor after the Save is not thrown away unasked.
TEST_F(UndoTest, OutsideChangeIsAskedAbout) {
  StartOnSamples();
  SaveWith("C:\\ONE");
  const std::string edited = Read("CONFIG.SYS") + "REM added in the editor\r\n";
  Write("CONFIG.SYS", edited);
  answers = {MBID_NO};
  // No keeps the editor's text and the Save stays undoable; the following Yes restores the sample
  // and drops the editor's line.
  Press(992);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0].text, HasSubstr("has been changed outside Qarnwell"));
  EXPECT_EQ(Read("CONFIG.SYS"), edited);
  EXPECT_TRUE(Enabled(hMainDlg, 992));
  answers = {MBID_YES};
  Press(992);
  EXPECT_EQ(Read("CONFIG.SYS"), config);
}

TEST_F(UndoTest, FailedUndoLeavesTheFileAndSaysSo) {
  StartOnSamples();
  SaveWith("C:\\ONE");
  const std::string saved = Read("CONFIG.SYS");
  // Read-only for the owner, so opening CONFIG.SYS for writing fails; the text stays as saved and
  // the Save stays in the history.
  std::filesystem::permissions(Path("CONFIG.SYS"), std::filesystem::perms::owner_read);
  Press(992);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error opening file for writing.");
  EXPECT_EQ(Read("CONFIG.SYS"), saved);
  EXPECT_TRUE(Enabled(hMainDlg, 992));  // still there to undo
}

TEST_F(UndoTest, StatusLineNamesTheFilesAndWhatASaveChanged) {
  StartOnSamples();
  // Before any Save the status line names each file with its full path, one per line.
  EXPECT_EQ(Status(), "CONFIG.SYS: " + Path("CONFIG.SYS").string() + "\nAUTOEXEC.BAT: " + Path("AUTOEXEC.BAT").string());
  // Together with the PATH set next, this gives the 4 changed lines the status line reports.
  SetField(hPathPage, 4, ".;C:\\OS2\\DLL;");
  SaveWith("C:\\ONE");
  // The check after the Save finds the new PATH folder missing.
  EXPECT_EQ(Status(), "Saved: CONFIG.SYS, 4 lines changed; AUTOEXEC.BAT unchanged. Check: 0 errors, 1 warning");
  // A name with spaces, &, < and > that does not exist must be shown as its path and marked
  // missing once command 7 takes it.
  SetField(hUserPage, 6, "~NONE & <b>.BAT");
  WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(7), 0);
  EXPECT_THAT(Status(), HasSubstr("AUTOEXEC.BAT: " + Path("~NONE & <b>.BAT").string() + " (missing)"));
  SetField(hUserPage, 6, "AUTOEXEC.BAT");
}

TEST_F(UndoTest, SaveThatChangesNothingLeavesNothingToUndo) {
  StartOnSamples();
  // The first Save rewrites the samples into their normal forms and can be undone; the second
  // changes nothing and adds nothing, so one Press undoes the first.
  MainSave();  // the samples' own normal forms
  MainSave();
  Press(992);
  EXPECT_FALSE(Enabled(hMainDlg, 992));
  WinSendMsg(hMainDlg, WM_COMMAND, MPFROMSHORT(992), 0);
  EXPECT_EQ(Read("CONFIG.SYS"), config);  // the first Save is undone, normal forms and all
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "There is no Save to undo.");
}

// The count in the status line: lines one text has and the other has not,
// wherever they stand.
TEST(ChangedLinesTest, CountsWhatDiffersNotWhereItStands) {
  const struct {
    const char *name, *before, *after;
    std::size_t changed;
  } cases[] = {
      {"same", "A\r\nB\r\n", "A\r\nB\r\n", 0},
      {"one replaced in place", "A\r\nB\r\nC\r\n", "A\r\nX\r\nC\r\n", 1},
      {"one added at the top, the rest shifted", "A\r\nB\r\nC\r\n", "N\r\nA\r\nB\r\nC\r\n", 1},
      {"one dropped inside, one appended", "A\r\nB\r\nC\r\nD\r\n", "A\r\nC\r\nD\r\nE\r\n", 1},
      {"a line moved to the end", "A\r\nB\r\nC\r\nD\r\n", "A\r\nC\r\nD\r\nB\r\n", 0},
      {"two lines swapped", "A\r\nB\r\n", "B\r\nA\r\n", 0},
      {"a duplicate dropped", "A\r\nA\r\nB\r\n", "A\r\nB\r\n", 1},
      {"a line end changed", "A\r\nB\n", "A\r\nB\r\n", 1},
      {"three dropped, one added", "A\r\nB\r\nC\r\nD\r\n", "X\r\nD\r\n", 3},
      {"from nothing", "", "A\r\nB\r\n", 2},
  };
  // The expected counts follow the larger side of lines found only before and only after, repeats
  // counted: A B C D to X D leaves A, B, C only before and X only after, so 3.
  for (const auto &c : cases) EXPECT_EQ(ChangedLines(c.before, c.after), c.changed) << c.name;
}

// Restart runs the command the user set, after asking, and never anything
// of its own.
class RestartTest : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    // The script writes each argument it gets on its own line into ran.txt, so a test can see how
    // the command was split into words.
    Write("restart.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + Path("ran.txt").string() + "\"\n");
    // owner_all makes the script executable; without it the command could not run.
    std::filesystem::permissions(Path("restart.sh"), std::filesystem::perms::owner_all);
  }
  void TearDown() override {
    // Unset after each test so the variable does not carry into later tests in the same process.
    unsetenv("QARN_RESTART_COMMAND");
    UndoTest::TearDown();
  }
  bool Ran() {
    // Polls for up to 200 × 25 ms = 5 s, since the command may finish some time after the click
    // returns.
    for (int i = 0; i < 200 && !std::filesystem::exists(Path("ran.txt")); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return std::filesystem::exists(Path("ran.txt"));
  }
};

TEST_F(RestartTest, WithoutACommandItExplainsHowToSetOne) {
  unsetenv("QARN_RESTART_COMMAND");
  StartOnSamples();
  // Restart stays enabled with no command set; pressing it gives one OK warning that names the
  // variable.
  EXPECT_TRUE(Enabled(hMainDlg, 994));
  Press(994);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0].text, HasSubstr("QARN_RESTART_COMMAND"));
  EXPECT_EQ(boxes[0].style, MB_OK | MB_WARNING | MB_MOVEABLE);
}

TEST_F(RestartTest, RunsTheCommandFromTheEnvironmentOrTheProfileWhenTheUserAgrees) {
  // Single quotes, escaped double quotes and a backslashed space; the expected output shows four
  // words: my vm, a "b", c d, now.
  setenv("QARN_RESTART_COMMAND", (Path("restart.sh").string() + " 'my vm' \"a \\\"b\\\"\" c\\ d now").c_str(), 1);
  StartOnSamples();
  answers = {MBID_NO};
  Press(994);
  // Answering No must run nothing.
  EXPECT_FALSE(std::filesystem::exists(Path("ran.txt")));
  answers = {MBID_YES};
  Press(994);
  ASSERT_TRUE(Ran());
  EXPECT_EQ(Read("ran.txt"), "my vm\na \"b\"\nc d\nnow\n");

  unsetenv("QARN_RESTART_COMMAND");
  std::filesystem::remove(Path("ran.txt"));
  const std::string longWord(1500, 'w');  // a profile value is read whole
  // With the variable gone, the RESTART value in QARN.INI is used; the 1500-character word checks
  // the value is not cut short.
  Write("QARN.INI", "[QARN]\nRESTART=" + Path("restart.sh").string() + " from-profile " + longWord + "\n");
  Press(994);
  ASSERT_TRUE(Ran());
  EXPECT_EQ(Read("ran.txt"), "from-profile\n" + longWord + "\n");
}

}  // namespace
