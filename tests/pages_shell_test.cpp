// The Shell page: SET RUNWORKPLACE and SET COMSPEC, with the question asked
// for a program that cannot be found.
#include <gtest/gtest.h>

#include <filesystem>

#include "qarn_fixture.h"

namespace {

// The style shared by every "Unable to find" question: Yes and No buttons, a query icon, and a box
// that can be moved.
constexpr ULONG kQuestionStyle = MB_YESNO | MB_QUERY | MB_MOVEABLE;

class ShellPageTest : public QarnTest {
 protected:
  // StartOn gives the CONFIG.SYS by its host path, so drive C: is its
  // folder. A program on drive C:, named on the host in lower case.
  void MakeProgram(const std::string &hostName) {
    // The parent folders are created on the host first, so that nested names such as
    // "NEW/SHELL.EXE" can be written.
    std::filesystem::create_directories(Path(hostName).parent_path());
    // The file only has to exist for the page to find the program; its two bytes are never
    // checked.
    Write(hostName, "MZ");
  }
  // Save sends command 990 to the Shell page.
  void Save() { WinSendMsg(hShellPage, WM_COMMAND, MPFROMSHORT(990), 0); }
};

TEST_F(ShellPageTest, ProgramsFoundInAnyCaseAreSavedWithoutAQuestion) {
  MakeProgram("os2/pmshell.exe");
  MakeProgram("os2/Cmd.Exe");
  // The host names and the statements differ in case, so both programs are found without regard to
  // case; no question appears, and both values are written as typed, with only "set runworkplace"
  // upper-cased.
  StartOn("REM first\r\nset runworkplace=C:\\OS2\\PMSHELL.EXE\r\nSET COMSPEC=c:\\os2\\CMD.EXE\r\n");
  EXPECT_EQ(Field(hShellPage, 3), "C:\\OS2\\PMSHELL.EXE");
  EXPECT_EQ(Field(hShellPage, 4), "c:\\os2\\CMD.EXE");
  Save();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Read("CONFIG.SYS"),
            "REM first\r\nSET RUNWORKPLACE=C:\\OS2\\PMSHELL.EXE\r\nSET COMSPEC=c:\\os2\\CMD.EXE\r\n");
}

TEST_F(ShellPageTest, DriveGivenOnTheCommandLineIsSearched) {
  std::filesystem::create_directories(Path("image/OS2"));
  Write("image/OS2/PMSHELL.EXE", "MZ");
  Write("image/OS2/CMD.EXE", "MZ");
  Write("CONFIG.SYS", "SET RUNWORKPLACE=D:\\os2\\pmshell.exe\r\nSET COMSPEC=D:\\OS2\\CMD.EXE\r\n");
  // --drive maps D: to the host folder "image", so D:\os2\pmshell.exe is looked for there, and the
  // os2 and OS2 spellings still match.
  Start({"--drive", "D:=" + Path("image").string(), "CONFIG.SYS", "AUTOEXEC.BAT"});
  Save();
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ShellPageTest, QuestionForEachMissingProgramAndWhatNoDoes) {
  const std::string before = "SET RUNWORKPLACE=C:\\OS2\\PMSHELL.EXE\r\nSET COMSPEC=C:\\OS2\\CMD.EXE\r\n";
  const std::string shellQuestion = "Unable to find C:\\NEW\\SHELL.EXE! Continue??";
  const std::string comspecQuestion = "Unable to find C:\\NEW\\CMD.EXE! Continue??";
  // answers gives the reply to each question in turn, and questions lists the boxes expected, in
  // the order they are shown.
  const struct {
    const char *name;
    bool shellExists;
    std::vector<ULONG> answers;
    std::vector<std::string> questions;
    std::string after;
  } cases[] = {
      {"No on the shell writes nothing", false, {MBID_NO}, {shellQuestion}, before},
      {"Yes then No writes only the shell",
       false,
       {MBID_YES, MBID_NO},
       {shellQuestion, comspecQuestion},
       "SET RUNWORKPLACE=C:\\NEW\\SHELL.EXE\r\nSET COMSPEC=C:\\OS2\\CMD.EXE\r\n"},
      {"Yes to both writes both",
       false,
       {MBID_YES, MBID_YES},
       {shellQuestion, comspecQuestion},
       "SET RUNWORKPLACE=C:\\NEW\\SHELL.EXE\r\nSET COMSPEC=C:\\NEW\\CMD.EXE\r\n"},
      {"a shell found, No on COMSPEC",
       true,
       {MBID_NO},
       {comspecQuestion},
       "SET RUNWORKPLACE=C:\\NEW\\SHELL.EXE\r\nSET COMSPEC=C:\\OS2\\CMD.EXE\r\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // NEW is removed so that a shell made for an earlier case cannot be found in a later one.
    std::filesystem::remove_all(Path("NEW"));
    if (c.shellExists) MakeProgram("NEW/SHELL.EXE");
    StartOn(before);
    SetField(hShellPage, 3, "C:\\NEW\\SHELL.EXE");
    SetField(hShellPage, 4, "C:\\NEW\\CMD.EXE");
    boxes.clear();
    answers.assign(c.answers.begin(), c.answers.end());
    // A No to the shell question stops the save before anything is written and before COMSPEC is
    // asked about, while a No on COMSPEC keeps a RUNWORKPLACE that was already written.
    Save();
    EXPECT_EQ(Read("CONFIG.SYS"), c.after);
    ASSERT_EQ(boxes.size(), c.questions.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_EQ(boxes[i].text, c.questions[i]);
      EXPECT_EQ(boxes[i].caption, "WARNING");
      EXPECT_EQ(boxes[i].style, kQuestionStyle);
      EXPECT_EQ(boxes[i].owner, hShellPage);
    }
    // Stop ends this run so that the next case's StartOn begins from scratch.
    Stop();
  }
}

TEST_F(ShellPageTest, EmptyComspecAsksWithAnEmptyNameAndYesWritesTheKeywordAlone) {
  MakeProgram("OS2/PMSHELL.EXE");
  StartOn("SET RUNWORKPLACE=C:\\OS2\\PMSHELL.EXE\r\n");
  EXPECT_EQ(Field(hShellPage, 4), "");
  Save();
  ASSERT_EQ(boxes.size(), 1u);
  // The empty name leaves nothing between "find " and "!".
  EXPECT_EQ(boxes[0].text, "Unable to find ! Continue??");
  // No answer is queued here, and the save goes on as after a Yes, appending "SET COMSPEC=" with
  // nothing after the '='.
  EXPECT_EQ(Read("CONFIG.SYS"), "SET RUNWORKPLACE=C:\\OS2\\PMSHELL.EXE\r\nSET COMSPEC=\r\n");
}

TEST_F(ShellPageTest, StoreFailureIsShownAndTheNextStatementStillWritten) {
  MakeProgram("OS2/PMSHELL.EXE");
  MakeProgram("OS2/CMD.EXE");
  StartOn("SET RUNWORKPLACE=C:\\OS2\\PMSHELL.EXE\r\nSET COMSPEC=C:\\OS2\\CMD.EXE\r\n");
  SetField(hShellPage, 3, "c:\\os2\\pmshell.exe");
  SetField(hShellPage, 4, "c:\\os2\\cmd.exe");
  namespace fs = std::filesystem;
  fs::permissions(Path("CONFIG.SYS"), fs::perms::owner_read);
  // The user deals with the read-only file while the first error is shown.
  PmSetMessageBoxHook([this](HWND owner, const std::string &text, const std::string &caption, ULONG style) {
    boxes.push_back({owner, text, caption, style});
    fs::permissions(Path("CONFIG.SYS"), fs::perms::owner_read | fs::perms::owner_write);
    return MBID_OK;
  });
  Save();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error opening file for writing.");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].style, kErrorStyle);
  EXPECT_EQ(boxes[0].owner, hShellPage);
  // RUNWORKPLACE keeps the value from the file, while COMSPEC takes the lower-case text typed into
  // the field.
  EXPECT_EQ(Read("CONFIG.SYS"), "SET RUNWORKPLACE=C:\\OS2\\PMSHELL.EXE\r\nSET COMSPEC=c:\\os2\\cmd.exe\r\n");
}

TEST_F(ShellPageTest, ReadOnlyFileShowsTheStoreTextForEachStatement) {
  const std::string text = "SET RUNWORKPLACE=C:\\OS2\\PMSHELL.EXE\r\nSET COMSPEC=C:\\OS2\\CMD.EXE\r\n";
  MakeProgram("OS2/PMSHELL.EXE");
  MakeProgram("OS2/CMD.EXE");
  StartOn(text);
  std::filesystem::permissions(Path("CONFIG.SYS"), std::filesystem::perms::owner_read);
  Save();
  // The file stays read-only, so each of the two statements fails on its own and shows the same
  // text.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Error opening file for writing.");
  EXPECT_EQ(boxes[1].text, "Error opening file for writing.");
  EXPECT_EQ(Read("CONFIG.SYS"), text);
}

TEST_F(ShellPageTest, WhatTheFieldShowsIsWhatIsWritten) {
  // A long value from the file is shown and written back whole.
  const std::string longName = "C:\\" + std::string(200, 'L') + "\\PMSHELL.EXE";
  StartOn("SET RUNWORKPLACE=" + longName + "\r\nSET COMSPEC=C:\\OS2\\CMD.EXE\r\n");
  EXPECT_EQ(Field(hShellPage, 3), longName);
  // Typing stops at 143 characters, all of which are written.
  SetField(hShellPage, 4, "");
  ASSERT_TRUE(PmTypeText(hShellPage, 4, std::string(150, 'x')));
  // Of the 150 characters typed, the field keeps only the first 143.
  EXPECT_EQ(Field(hShellPage, 4), std::string(143, 'x'));
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"),
            "SET RUNWORKPLACE=" + longName + "\r\nSET COMSPEC=" + std::string(143, 'x') + "\r\n");
  // Neither program exists on the host, so both questions are shown; with no answers queued, both
  // statements are still written.
  ASSERT_EQ(boxes.size(), 2u);
  // The question quotes the whole long name, not a shortened one.
  EXPECT_EQ(boxes[0].text, "Unable to find " + longName + "! Continue??");
}

TEST_F(ShellPageTest, HelpShowsPanel5) {
  Start({});
  // The page's help must be panel 5, checked here with the text "SET COMSPEC".
  ExpectHelpPanel(hShellPage, 5, "SET COMSPEC");
}

}  // namespace
