// The DOS settings page: FILES, RMSIZE, DOS, BREAK in CONFIG.SYS; PATH,
// PROMPT, SET DELDIR, DOSKEY in AUTOEXEC.BAT.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "qarn_fixture.h"

namespace {

// Control ids on the DOS settings page: entry fields for PATH, PROMPT, RMSIZE and FILES, and check
// boxes for SET DELDIR, DOSKEY, DOS=HIGH, DOS=UMB and BREAK.
constexpr ULONG kPath = 3, kPrompt = 4, kUndelete = 5, kDosKey = 6, kRam = 8, kFiles = 9, kHigh = 10, kUmb = 11,
                kBreak = 12;
// Style that the SET DELDIR warning box is expected to carry; error boxes are compared against
// kErrorStyle instead.
constexpr ULONG kWarningStyle = MB_OK | MB_WARNING | MB_MOVEABLE;

// Each test starts the program on both files and then drives only this page: Reload runs the
// page's Init again on new contents, and Save sends command 990 to this page alone, so the files
// change only through this page's own Save.
class DOSPageTest : public QarnTest {
 protected:
  // The files are written before Start so that the pages read these contents at start-up.
  void StartOn(const std::string &config, const std::string &autoexec) {
    Write("CONFIG.SYS", config);
    Write("AUTOEXEC.BAT", autoexec);
    Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  }
  // New file contents, read again by the page as a Refresh does.
  void Reload(const std::string &config, const std::string &autoexec) {
    Write("CONFIG.SYS", config);
    Write("AUTOEXEC.BAT", autoexec);
    // Cleared so that each case counts only the message boxes raised by its own Save.
    boxes.clear();
    // WM_INITDLG runs the page's Init again, so the fields and boxes show what was just written.
    WinSendMsg(hDOSSettingsPage, WM_INITDLG, 0, 0);
  }
  void Save() { WinSendMsg(hDOSSettingsPage, WM_COMMAND, MPFROMSHORT(990), 0); }
};

TEST_F(DOSPageTest, AbsentStatementsShowDefaultsAndSaveAddsThem) {
  StartOn("REM x\r\n", "@ECHO OFF\r\n");
  EXPECT_EQ(Field(hDOSSettingsPage, kFiles), "");
  EXPECT_EQ(Field(hDOSSettingsPage, kPath), "No path");
  EXPECT_EQ(Field(hDOSSettingsPage, kPrompt), "$i$p$g");
  EXPECT_EQ(Field(hDOSSettingsPage, kRam), "640");
  for (ULONG box : {kUndelete, kDosKey, kHigh, kUmb, kBreak}) EXPECT_FALSE(Checked(hDOSSettingsPage, box)) << box;
  Save();
  // No FILES= with nothing after it, no PATH No path.
  EXPECT_EQ(Read("CONFIG.SYS"), "REM x\r\nRMSIZE=640\r\nBREAK=OFF\r\nDOS=LOW,NOUMB\r\n");
  EXPECT_EQ(Read("AUTOEXEC.BAT"), "@ECHO OFF\r\nPROMPT $i$p$g\r\n");
  EXPECT_TRUE(boxes.empty());
}

// An untouched Save must give back both files byte for byte, including the REM template, LOADHIGH
// DOSKEY and CONFIG.SYS's own SET DELDIR.
TEST_F(DOSPageTest, UntouchedSaveWritesBackWhatTheFilesHeld) {
  const std::string config =
      "FILES=40\r\nRMSIZE=512\r\nBREAK=ON\r\nDOS=HIGH,UMB\r\nSET DELDIR=C:\\CONFIG,1;\r\n";
  const std::string autoexec =
      "PATH C:\\OS2;C:\\DOS\r\nPROMPT $p $g\r\nREM SET DELDIR=C:\\DELETE,512;\r\nSET DELDIR=C:\\DELETE,512;\r\n"
      "LOADHIGH DOSKEY /INSERT /BUFSIZE=1024\r\n";
  StartOn(config, autoexec);
  EXPECT_EQ(Field(hDOSSettingsPage, kFiles), "40");
  EXPECT_EQ(Field(hDOSSettingsPage, kPath), "C:\\OS2;C:\\DOS");
  EXPECT_EQ(Field(hDOSSettingsPage, kPrompt), "$p $g");
  EXPECT_EQ(Field(hDOSSettingsPage, kRam), "512");
  // Every box comes on here: HIGH and UMB from the DOS line, BREAK=ON, the SET DELDIR line in
  // AUTOEXEC.BAT, and LOADHIGH DOSKEY.
  for (ULONG box : {kUndelete, kDosKey, kHigh, kUmb, kBreak}) EXPECT_TRUE(Checked(hDOSSettingsPage, box)) << box;
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), config);
  EXPECT_EQ(Read("AUTOEXEC.BAT"), autoexec);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DOSPageTest, CheckBoxesGiveTheDosLine) {
  const struct {
    bool high, umb;
    const char *line;
  } cases[] = {
      {true, true, "DOS=HIGH,UMB"},
      {true, false, "DOS=HIGH,NOUMB"},
      {false, true, "DOS=LOW,UMB"},
      {false, false, "DOS=LOW,NOUMB"},
  };
  StartOn("", "");
  for (auto c : cases) {
    // Each case reloads from DOS=HIGH,UMB, so only the two boxes differ between cases, and the
    // rewritten DOS line stays first.
    Reload("DOS=HIGH,UMB\r\nRMSIZE=640\r\nBREAK=OFF\r\n", "PROMPT $p$g\r\n");
    SetCheck(hDOSSettingsPage, kHigh, c.high);
    SetCheck(hDOSSettingsPage, kUmb, c.umb);
    Save();
    EXPECT_EQ(Read("CONFIG.SYS"), std::string(c.line) + "\r\nRMSIZE=640\r\nBREAK=OFF\r\n");
  }
}

TEST_F(DOSPageTest, DosAndBreakValuesSetTheBoxes) {
  const struct {
    const char *config;
    bool high, umb, breakOn;
    const char *saved;
  } cases[] = {
      {"DOS=HIGH,UMB\r\nBREAK=ON\r\n", true, true, true, "DOS=HIGH,UMB\r\nBREAK=ON\r\n"},
      // The items in any order: an untouched Save keeps the line.
      {"DOS=UMB,HIGH\r\nBREAK=OFF\r\n", true, true, false, "DOS=UMB,HIGH\r\nBREAK=OFF\r\n"},
      {"dos=high,umb\r\nbreak=on\r\n", true, true, true, "dos=high,umb\r\nBREAK=ON\r\n"},
      {"DOS=LOW,UMB\r\nBREAK=ON \r\n", false, true, false, "DOS=LOW,UMB\r\nBREAK=OFF\r\n"},
      {"DOS=LOW,NOUMB\r\nBREAK=ONE\r\n", false, false, false, "DOS=LOW,NOUMB\r\nBREAK=OFF\r\n"},
  };
  StartOn("", "");
  for (auto c : cases) {
    // BREAK is written from its box in upper case: "BREAK=ON " with a trailing blank and
    // "BREAK=ONE" both read as off and come back as BREAK=OFF. An unchanged DOS line keeps its own
    // case.
    Reload(std::string(c.config) + "RMSIZE=640\r\n", "PROMPT $p$g\r\n");
    EXPECT_EQ(Checked(hDOSSettingsPage, kHigh), c.high) << c.config;
    EXPECT_EQ(Checked(hDOSSettingsPage, kUmb), c.umb) << c.config;
    EXPECT_EQ(Checked(hDOSSettingsPage, kBreak), c.breakOn) << c.config;
    Save();
    EXPECT_EQ(Read("CONFIG.SYS"), std::string(c.saved) + "RMSIZE=640\r\n") << c.config;
  }
}

TEST_F(DOSPageTest, DosLineIsReadInAnyOrderAndKeptUnlessTheBoxesChange) {
  const struct {
    const char *value;
    bool high, umb;     // what the boxes show
    bool setHigh, setUmb;  // what the user leaves them at
    const char *saved;  // the DOS line after Save
  } cases[] = {
      {"UMB,HIGH", true, true, true, true, "DOS=UMB,HIGH"},
      {"umb,high", true, true, true, true, "DOS=umb,high"},
      {" High , Umb ", true, true, true, true, "DOS= High , Umb "},
      {"NOUMB,LOW", false, false, false, false, "DOS=NOUMB,LOW"},
      {"HIGH", true, false, true, false, "DOS=HIGH"},
      {"UMB", false, true, false, true, "DOS=UMB"},
      {"HIGH,NOUMB", true, false, true, false, "DOS=HIGH,NOUMB"},
      // UMBS and HIGHER are other words, not these.
      {"HIGHER,UMBS", false, false, false, false, "DOS=HIGHER,UMBS"},
      // Changed by the user: those items change in place, the rest stays.
      {"UMB,HIGH", true, true, true, false, "DOS=NOUMB,HIGH"},
      {"umb,high", true, true, false, true, "DOS=umb,LOW"},
      {"HIGH", true, false, true, true, "DOS=HIGH,UMB"},
      {"UMB", false, true, true, true, "DOS=UMB,HIGH"},
      {"HIGHER,UMBS", false, false, true, false, "DOS=HIGHER,UMBS,HIGH,NOUMB"},
  };
  StartOn("", "");
  for (auto c : cases) {
    // When a box changes, an item already in the line is swapped in place (umb,high with High
    // cleared gives umb,LOW), and items that are missing are appended. For example, HIGHER,UMBS
    // with High checked gains both HIGH and NOUMB, while HIGH with no change stays as it is.
    Reload("RMSIZE=640\r\nDOS=" + std::string(c.value) + "\r\nBREAK=OFF\r\n", "PROMPT $p$g\r\n");
    EXPECT_EQ(Checked(hDOSSettingsPage, kHigh), c.high) << c.value;
    EXPECT_EQ(Checked(hDOSSettingsPage, kUmb), c.umb) << c.value;
    SetCheck(hDOSSettingsPage, kHigh, c.setHigh);
    SetCheck(hDOSSettingsPage, kUmb, c.setUmb);
    Save();
    // RMSIZE comes before the DOS line, so the line is shown to be rewritten where it stands
    // rather than moved.
    EXPECT_EQ(Read("CONFIG.SYS"), "RMSIZE=640\r\n" + std::string(c.saved) + "\r\nBREAK=OFF\r\n") << c.value;
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DOSPageTest, FilesAboveTheLimitAreRefusedAndNothingIsWritten) {
  const struct {
    const char *files;
    const char *line;  // the FILES line after Save; nullptr: refused
  } cases[] = {
      {"255", "FILES=255"},     {"256", nullptr},     {"300abc", nullptr}, {"99999999999", nullptr},
      {"-1", "FILES=-1"},       {"abc", "FILES=abc"}, {" 7x", "FILES= 7x"},
      {"", "FILES=20"},  // an empty field leaves the statement as it stands
  };
  const std::string config = "FILES=20\r\nRMSIZE=640\r\nBREAK=OFF\r\nDOS=LOW,NOUMB\r\n";
  const std::string autoexec = "PATH C:\\DOS\r\nPROMPT $p$g\r\n";
  StartOn(config, autoexec);
  for (auto c : cases) {
    Reload(config, autoexec);
    SetField(hDOSSettingsPage, kFiles, c.files);
    // RMSIZE and PROMPT are changed as well, so a refusal has to leave both of them unwritten.
    SetField(hDOSSettingsPage, kRam, "512");
    SetField(hDOSSettingsPage, kPrompt, "$n$g");
    Save();
    if (!c.line) {
      // Refused: neither file changes, and exactly one error box appears, owned by this page.
      EXPECT_EQ(Read("CONFIG.SYS"), config) << c.files;
      EXPECT_EQ(Read("AUTOEXEC.BAT"), autoexec) << c.files;
      ASSERT_EQ(boxes.size(), 1u) << c.files;
      EXPECT_EQ(boxes[0].text, "FILES field value too high. The maximum is 255.");
      EXPECT_EQ(boxes[0].caption, "Error");
      EXPECT_EQ(boxes[0].style, kErrorStyle);
      EXPECT_EQ(boxes[0].owner, hDOSSettingsPage);
    } else {
      // Accepted: FILES is replaced in place, and the other two changes are written too.
      EXPECT_EQ(Read("CONFIG.SYS"), std::string(c.line) + "\r\nRMSIZE=512\r\nBREAK=OFF\r\nDOS=LOW,NOUMB\r\n")
          << c.files;
      EXPECT_EQ(Read("AUTOEXEC.BAT"), "PATH C:\\DOS\r\nPROMPT $n$g\r\n") << c.files;
      EXPECT_TRUE(boxes.empty()) << c.files;
    }
  }
}

TEST_F(DOSPageTest, FailureInConfigSysStopsTheLaterStatements) {
  StartOn("RMSIZE=640\r\n", "PATH C:\\DOS\r\nPROMPT $p$g\r\nDOSKEY\r\n");
  // CONFIG.SYS cannot be rewritten while its temporary file is a folder.
  std::filesystem::create_directory(Path("~CONFIG.TMP"));
  SetField(hDOSSettingsPage, kPath, "C:\\NEW");
  SetField(hDOSSettingsPage, kPrompt, "$n$g");
  SetField(hDOSSettingsPage, kRam, "512");
  // The file holds DOSKEY, so Init checks the box; this click clears it.
  Click(hDOSSettingsPage, kDosKey);  // off
  Save();
  // PATH and PROMPT stay written; RMSIZE failed; DOSKEY was never reached.
  EXPECT_EQ(Read("AUTOEXEC.BAT"), "PATH C:\\NEW\r\nPROMPT $n$g\r\nDOSKEY\r\n");
  EXPECT_EQ(Read("CONFIG.SYS"), "RMSIZE=640\r\n");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error opening temp file for writing.");
  EXPECT_EQ(boxes[0].style, kErrorStyle);
}

TEST_F(DOSPageTest, FailureInAutoexecBatStopsTheLaterStatements) {
  StartOn("FILES=20\r\nRMSIZE=640\r\n", "PATH C:\\DOS\r\n");
  // With owner read only, AUTOEXEC.BAT cannot be opened for writing. FILES comes before the
  // AUTOEXEC.BAT statements and is written, while RMSIZE comes after them and keeps 640 even
  // though the field holds 512.
  std::filesystem::permissions(Path("AUTOEXEC.BAT"), std::filesystem::perms::owner_read);
  SetField(hDOSSettingsPage, kFiles, "30");
  SetField(hDOSSettingsPage, kRam, "512");
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), "FILES=30\r\nRMSIZE=640\r\n");
  EXPECT_EQ(Read("AUTOEXEC.BAT"), "PATH C:\\DOS\r\n");
  // Only the first failure is reported.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error opening file for writing.");
  EXPECT_EQ(boxes[0].caption, "Error");
}

TEST_F(DOSPageTest, UndeleteTakesTheRemLineOrTheDefault) {
  const struct {
    const char *lines;
    std::optional<bool> set;  // the box as the user leaves it; none: as Init set it
    bool warned;
    const char *after;
  } cases[] = {
      {"REM SET DELDIR=C:\\DELETE,512;\r\nSET DELDIR=D:\\OLD,1;\r\n", std::nullopt, false,
       "REM SET DELDIR=C:\\DELETE,512;\r\nSET DELDIR=C:\\DELETE,512;\r\n"},
      {"REM SET DELDIR=C:\\DELETE,512;\r\n", true, false,
       "REM SET DELDIR=C:\\DELETE,512;\r\nSET DELDIR=C:\\DELETE,512;\r\n"},
      // No template, but a value of the user's own: kept as it stands.
      {"SET DELDIR=D:\\OLD,1;\r\n", std::nullopt, false, "SET DELDIR=D:\\OLD,1;\r\n"},
      {"SET DELDIR=\r\n", true, true, "SET DELDIR=C:DELETE,512; REM Add more to this line if needed.\r\n"},
      {"REM SET DELDIR=\r\n", true, true,
       "REM SET DELDIR=\r\nSET DELDIR=C:DELETE,512; REM Add more to this line if needed.\r\n"},
      {"REM SET DELDIR=C:\\X;\r\nSET DELDIR=C:\\X;\r\nset deldir=D:\\Y;\r\n", false, false,
       "REM SET DELDIR=C:\\X;\r\n"},
  };
  // This CONFIG.SYS has no DOS line, so each Save appends DOS=LOW,NOUMB, while its SET DELDIR line
  // stays as it is.
  const std::string config = "RMSIZE=640\r\nBREAK=OFF\r\nSET DELDIR=C:\\CONFIG,1;\r\n";
  StartOn("", "");
  for (auto c : cases) {
    Reload(config, std::string("PROMPT $p$g\r\n") + c.lines);
    // Setting the box to true in the second case leaves it as Init had set it; the result matches
    // the first case.
    if (c.set) SetCheck(hDOSSettingsPage, kUndelete, *c.set);
    Save();
    EXPECT_EQ(Read("AUTOEXEC.BAT"), std::string("PROMPT $p$g\r\n") + c.after) << c.lines;
    // The save goes on after the warning, and CONFIG.SYS's SET DELDIR is not this page's.
    EXPECT_EQ(Read("CONFIG.SYS"), config + "DOS=LOW,NOUMB\r\n") << c.lines;
    if (c.warned) {
      ASSERT_EQ(boxes.size(), 1u) << c.lines;
      EXPECT_EQ(boxes[0].text, "REM SET DELDIR statement not found in AUTOEXEC.BAT file; Please see online help.");
      EXPECT_EQ(boxes[0].caption, "Warning");
      EXPECT_EQ(boxes[0].style, kWarningStyle);
    } else {
      EXPECT_TRUE(boxes.empty()) << c.lines;
    }
  }
}

TEST_F(DOSPageTest, DosKeyStatementsInEitherForm) {
  const struct {
    const char *lines;
    bool on;      // as Init shows it
    bool toggle;  // the user clicks the box
    const char *after;
  } cases[] = {
      {"DOSKEY\r\n", true, false, "DOSKEY\r\n"},
      // Options stay: the statement is kept as it stands.
      {"doskey /INSERT /BUFSIZE=1024\r\n", true, false, "doskey /INSERT /BUFSIZE=1024\r\n"},
      {"DOSKEY=/INSERT\r\n", true, false, "DOSKEY=/INSERT\r\n"},
      {"DOSKEY\t/OVERSTRIKE\r\n", true, false, "DOSKEY\t/OVERSTRIKE\r\n"},
      {"DOSKEY/INSERT\r\n", true, false, "DOSKEY/INSERT\r\n"},
      // LOADHIGH DOSKEY counts, and no second DOSKEY is added.
      {"LOADHIGH DOSKEY /INSERT\r\n", true, false, "LOADHIGH DOSKEY /INSERT\r\n"},
      {"loadhigh doskey\r\n", true, false, "loadhigh doskey\r\n"},
      // The forms people write: LH, a path, the .COM, '@', blanks in front.
      {"LH DOSKEY /INSERT\r\n", true, false, "LH DOSKEY /INSERT\r\n"},
      {"lh /L:0;1 c:\\dos\\doskey.com\r\n", true, false, "lh /L:0;1 c:\\dos\\doskey.com\r\n"},
      {"C:\\DOS\\DOSKEY\r\n", true, false, "C:\\DOS\\DOSKEY\r\n"},
      {"DOSKEY.COM /BUFSIZE=512\r\n", true, false, "DOSKEY.COM /BUFSIZE=512\r\n"},
      {"@C:\\OS2\\MDOS\\DOSKEY.COM\r\n", true, false, "@C:\\OS2\\MDOS\\DOSKEY.COM\r\n"},
      {" LOADHIGH DOSKEY\r\n", true, false, " LOADHIGH DOSKEY\r\n"},
      {"LOADHIGH C:\\DOS\\DOSKEY.COM /INSERT\r\n", true, false, "LOADHIGH C:\\DOS\\DOSKEY.COM /INSERT\r\n"},
      // Other programs and comments are not DOSKEY statements.
      {"DOSKEYS.COM\r\nREM DOSKEY\r\nLH C:\\DOSKEY\\MOUSE.COM\r\nECHO DOSKEY\r\n", false, false,
       "DOSKEYS.COM\r\nREM DOSKEY\r\nLH C:\\DOSKEY\\MOUSE.COM\r\nECHO DOSKEY\r\n"},
      {"DOSKEYS.COM\r\n", false, true, "DOSKEYS.COM\r\nDOSKEY\r\n"},
      {"", false, true, "DOSKEY\r\n"},
      // Off removes every form, and only them.
      {"DOSKEY /INSERT\r\nLOADHIGH DOSKEY\r\nDOSKEYS.COM\r\ndoskey\r\nLH C:\\DOS\\DOSKEY.COM\r\n", true, true,
       "DOSKEYS.COM\r\n"},
  };
  StartOn("", "");
  for (auto c : cases) {
    Reload("RMSIZE=640\r\n", std::string("PROMPT $p$g\r\n") + c.lines);
    EXPECT_EQ(Checked(hDOSSettingsPage, kDosKey), c.on) << c.lines;
    // The click flips the box, so the state read back after Save is c.on != c.toggle.
    if (c.toggle) Click(hDOSSettingsPage, kDosKey);
    Save();
    EXPECT_EQ(Read("AUTOEXEC.BAT"), std::string("PROMPT $p$g\r\n") + c.after) << c.lines;
    EXPECT_TRUE(boxes.empty()) << c.lines;
    // What was saved reads back as the box was left.
    WinSendMsg(hDOSSettingsPage, WM_INITDLG, 0, 0);
    EXPECT_EQ(Checked(hDOSSettingsPage, kDosKey), c.on != c.toggle) << c.lines;
  }
}

TEST_F(DOSPageTest, NoPathLeavesThePathStatementAlone) {
  const struct {
    const char *lines;
    const char *typed;  // nullptr: the field as Init set it
    const char *after;
  } cases[] = {
      {"PROMPT $p$g\r\n", nullptr, "PROMPT $p$g\r\n"},
      // PATH= is not read (no blank), and not joined by a PATH line of ours.
      {"PATH=C:\\DOS\r\nPROMPT $p$g\r\n", nullptr, "PATH=C:\\DOS\r\nPROMPT $p$g\r\n"},
      {"PATH C:\\DOS\r\nPROMPT $p$g\r\n", "No path", "PATH C:\\DOS\r\nPROMPT $p$g\r\n"},
      {"PROMPT $p$g\r\n", "C:\\DOS", "PROMPT $p$g\r\nPATH C:\\DOS\r\n"},
      {"PATH C:\\DOS\r\nPROMPT $p$g\r\n", "no path", "PATH no path\r\nPROMPT $p$g\r\n"},
  };
  StartOn("", "");
  for (auto c : cases) {
    Reload("RMSIZE=640\r\n", c.lines);
    if (c.typed) SetField(hDOSSettingsPage, kPath, c.typed);
    else EXPECT_EQ(Field(hDOSSettingsPage, kPath), "No path");
    Save();
    EXPECT_EQ(Read("AUTOEXEC.BAT"), c.after) << c.lines;
  }
}

TEST_F(DOSPageTest, LongValuesAreShownAndSavedWhole) {
  // These values are longer than the typing limits checked below (240 and 3), yet Init loads them
  // whole and Save writes them back unchanged.
  const std::string path(400, 'p'), prompt(300, 'q'), files = "20" + std::string(60, ' ');
  const std::string config = "FILES=" + files + "\r\nRMSIZE=640\r\nBREAK=OFF\r\nDOS=LOW,NOUMB\r\n";
  const std::string autoexec = "PATH " + path + "\r\nPROMPT " + prompt + "\r\n";
  StartOn(config, autoexec);
  EXPECT_EQ(Field(hDOSSettingsPage, kPath), path);
  EXPECT_EQ(Field(hDOSSettingsPage, kPrompt), prompt);
  EXPECT_EQ(Field(hDOSSettingsPage, kFiles), files);
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), config);
  EXPECT_EQ(Read("AUTOEXEC.BAT"), autoexec);
}

TEST_F(DOSPageTest, FieldsRefuseTypingBeyondTheirStatement) {
  StartOn("", "");
  const struct {
    ULONG field;
    std::size_t limit;
  } cases[] = {{kFiles, 3}, {kPath, 240}, {kPrompt, 240}, {kRam, 3}};
  for (auto c : cases) ExpectTypingStopsAt(hDOSSettingsPage, c.field, c.limit);
}

TEST_F(DOSPageTest, HelpShowsPanel9) {
  StartOn("", "");
  // Help on this page has to open panel 9; the fixture checks this using the word DOSKEY.
  ExpectHelpPanel(hDOSSettingsPage, 9, "DOSKEY");
}

}  // namespace
