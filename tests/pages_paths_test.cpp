// The Paths page: SET PATH, LIBPATH and SET DPATH.
#include <gtest/gtest.h>

#include "qarn_fixture.h"

namespace {

class PathsPageTest : public QarnTest {
 protected:
  // Save sends command 990 to the Paths page, and every check of CONFIG.SYS in these tests reads
  // the file after that command has run.
  void Save() { WinSendMsg(hPathPage, WM_COMMAND, MPFROMSHORT(990), 0); }
};

TEST_F(PathsPageTest, ShowsValuesAsTheFileHoldsThem) {
  // Lower-case "set path" is still found, and each value is everything after the first '=' exactly
  // as it stands: the two trailing blanks on PATH, the trailing semicolon on LIBPATH and the
  // second '=' inside the DPATH value are all kept in the fields.
  StartOn("set path=C:\\OS2;  \r\nLIBPATH=.;C:\\OS2\\DLL;\r\nSET DPATH=C:\\A=B\r\n");
  EXPECT_EQ(Field(hPathPage, 3), "C:\\OS2;  ");
  EXPECT_EQ(Field(hPathPage, 4), ".;C:\\OS2\\DLL;");
  EXPECT_EQ(Field(hPathPage, 5), "C:\\A=B");
}

// A keyword that begins another one is not that one: LIBPATHSTRICT=T
// before LIBPATH would otherwise be shown, and saved, as the LIBPATH.
TEST_F(PathsPageTest, KeywordsAreWhole) {
  // SET PATHS=X comes before SET PATH, so the PATH field must show C:\OS2 and not X, and the save
  // must write every byte of the file back unchanged.
  const std::string config = "LIBPATHSTRICT=T\r\nSET PATHS=X\r\nSET PATH=C:\\OS2\r\nLIBPATH=.;C:\\OS2\\DLL;\r\nSET DPATH=C\r\n";
  StartOn(config);
  EXPECT_EQ(Field(hPathPage, 3), "C:\\OS2");
  EXPECT_EQ(Field(hPathPage, 4), ".;C:\\OS2\\DLL;");
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), config);
  // boxes collects every message box the page showed, so an empty list means the save ran without
  // an error or a question.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PathsPageTest, SavesUpperCaseKeywordsWithTheTextAsTyped) {
  // Only the keyword is rewritten on save: "set path" comes back as "SET PATH", while the REM line
  // before it and every value keep their bytes.
  StartOn("REM x\r\nset path=C:\\OS2\r\nLIBPATH=.\r\nSET DPATH=C:\\\r\n");
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), "REM x\r\nSET PATH=C:\\OS2\r\nLIBPATH=.\r\nSET DPATH=C:\\\r\n");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PathsPageTest, BlankFieldStopsTheSaveAfterTheStatementsBeforeIt) {
  StartOn("SET PATH=C:\\OS2\r\nLIBPATH=.\r\n");
  // The file has no SET DPATH statement, so field 5 starts out empty.
  EXPECT_EQ(Field(hPathPage, 5), "");
  SetField(hPathPage, 3, "C:\\NEW");
  SetField(hPathPage, 4, "C:\\DLL");
  Save();
  // PATH and LIBPATH are already written when the blank DPATH stops the save, so the fields are
  // checked and stored in the order 3, 4, 5, and a failure keeps whatever went before it.
  EXPECT_EQ(Read("CONFIG.SYS"), "SET PATH=C:\\NEW\r\nLIBPATH=C:\\DLL\r\n");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "DPATH setting cannot be blank. Press the Help button");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].style, kErrorStyle);
  // The error box is owned by the Paths page itself.
  EXPECT_EQ(boxes[0].owner, hPathPage);
}

TEST_F(PathsPageTest, EachBlankFieldHasItsMessage) {
  const struct {
    ULONG field;
    const char *text;
  } cases[] = {
      {3, "PATH setting cannot be blank. Press the Help button"},
      {4, "LIBPATH setting cannot be blank. Press the Help button"},
      {5, "DPATH setting cannot be blank. Press the Help button"},
  };
  StartOn("SET PATH=A\r\nLIBPATH=B\r\nSET DPATH=C\r\n");
  for (auto c : cases) {
    boxes.clear();
    // Each round starts again from the file's values, so the field emptied in the previous round
    // does not carry over into this one.
    WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(7), 0);  // refill all fields from the file
    SetField(hPathPage, c.field, "");
    Save();
    // There is exactly one box per save, because the first blank field ends the save, and its text
    // names that field.
    ASSERT_EQ(boxes.size(), 1u) << c.field;
    EXPECT_EQ(boxes[0].text, c.text);
  }
}

TEST_F(PathsPageTest, FieldOfBlanksIsNotBlank) {
  StartOn("SET PATH=A\r\nLIBPATH=B\r\nSET DPATH=C\r\n");
  // Only an empty field counts as blank: three spaces are written as the DPATH value, just as they
  // were typed.
  SetField(hPathPage, 5, "   ");
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), "SET PATH=A\r\nLIBPATH=B\r\nSET DPATH=   \r\n");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PathsPageTest, MissingLibpathIsAppended) {
  StartOn("SET PATH=A\r\nSET DPATH=C\r\nREM last\r\n");
  SetField(hPathPage, 4, "C:\\OS2\\DLL");
  Save();
  // With no LIBPATH statement in the file, the new one is appended after the last line, REM last,
  // and not placed next to PATH.
  EXPECT_EQ(Read("CONFIG.SYS"), "SET PATH=A\r\nSET DPATH=C\r\nREM last\r\nLIBPATH=C:\\OS2\\DLL\r\n");
}

TEST_F(PathsPageTest, BlankBeforeEqualsIsReadButNotReplaced) {
  StartOn("SET PATH =C:\\OS2\r\nLIBPATH=B\r\nSET DPATH=C\r\n");
  EXPECT_EQ(Field(hPathPage, 3), "C:\\OS2");
  Save();
  // "SET PATH =" is matched when the file is read, so the field shows C:\OS2, but the save does
  // not replace that line: it stays, and a second SET PATH line is appended at the end of the
  // file.
  EXPECT_EQ(Read("CONFIG.SYS"), "SET PATH =C:\\OS2\r\nLIBPATH=B\r\nSET DPATH=C\r\nSET PATH=C:\\OS2\r\n");
}

TEST_F(PathsPageTest, ReadOnlyFileIsReportedAndUnchanged) {
  const std::string text = "SET PATH=A\r\nLIBPATH=B\r\nSET DPATH=C\r\n";
  StartOn(text);
  // Leaving only owner_read on the file makes the write fail, so the contents must stay the same
  // and exactly one box must report the PATH settings.
  std::filesystem::permissions(Path("CONFIG.SYS"), std::filesystem::perms::owner_read);
  SetField(hPathPage, 3, "NEW");
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), text);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error writing the PATH settings to CONFIG.SYS file.");
  EXPECT_EQ(boxes[0].style, kErrorStyle);
}

TEST_F(PathsPageTest, FileThatCannotBeOpenedKeepsTheFields) {
  StartOn("SET PATH=A\r\nLIBPATH=B\r\nSET DPATH=C\r\n");
  SetField(hPathPage, 3, "typed");
  std::filesystem::remove(Path("CONFIG.SYS"));
  // With CONFIG.SYS gone, WM_INITDLG cannot read anything and leaves every field as it was,
  // including the text typed into field 3.
  WinSendMsg(hPathPage, WM_INITDLG, 0, 0);
  EXPECT_EQ(Field(hPathPage, 3), "typed");
  EXPECT_EQ(Field(hPathPage, 4), "B");
  Save();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error writing the PATH settings to CONFIG.SYS file.");
  // The failed save reports the write error and does not create the file again.
  EXPECT_FALSE(std::filesystem::exists(Path("CONFIG.SYS")));
}

TEST_F(PathsPageTest, FieldsRefuseThe261stCharacter) {
  StartOn("SET PATH=A\r\nLIBPATH=B\r\nSET DPATH=C\r\n");
  // Each of the three fields ends up holding 260 'x', as the file written below shows.
  for (ULONG field : {3u, 4u, 5u}) ExpectTypingStopsAt(hPathPage, field, 260, 'x');
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), "SET PATH=" + std::string(260, 'x') + "\r\nLIBPATH=" + std::string(260, 'x') +
                                    "\r\nSET DPATH=" + std::string(260, 'x') + "\r\n");
  // A long statement reads back whole.
  WinSendMsg(hPathPage, WM_INITDLG, 0, 0);
  // Reading the file again gives the whole 260-character PATH, so reading has no lower limit than
  // typing.
  EXPECT_EQ(Field(hPathPage, 3), std::string(260, 'x'));
}

TEST_F(PathsPageTest, RefreshOverwritesWhatWasTyped) {
  StartOn("SET PATH=A\r\nLIBPATH=B\r\nSET DPATH=C\r\n");
  PmTypeText(hPathPage, 3, ";typed");
  // PmTypeText adds to the end of the text already there, so "A" becomes "A;typed".
  EXPECT_EQ(Field(hPathPage, 3), "A;typed");
  WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(7), 0);
  // The refresh command takes the value from the file and drops the typed text without saving it.
  EXPECT_EQ(Field(hPathPage, 3), "A");
}

TEST_F(PathsPageTest, TextIsKeptByteForByte) {
  // Code page characters pass through the fields unchanged.
  StartOn("SET PATH=C:\\\x8E\x99\x9A\r\nLIBPATH=B\r\nSET DPATH=C\r\n");
  Save();
  // Bytes above 0x7F pass through the field and the save unchanged.
  EXPECT_EQ(Read("CONFIG.SYS"), "SET PATH=C:\\\x8E\x99\x9A\r\nLIBPATH=B\r\nSET DPATH=C\r\n");
}

// A value longer than the field's limit is shown whole and written back
// whole; the limit only stops typing beyond it.
TEST_F(PathsPageTest, LongValueFromTheFileIsKeptWhole) {
  // The value is 300 characters long, more than the 260 a field accepts from typing.
  const std::string libpath = ".;" + std::string(298, 'L');
  const std::string text = "SET PATH=A\r\nLIBPATH=" + libpath + "\r\nSET DPATH=C\r\n";
  StartOn(text);
  EXPECT_EQ(Field(hPathPage, 4), libpath);
  PmTypeText(hPathPage, 4, "x");
  // Typing into the over-long field adds nothing, yet the value from the file is not cut down to
  // the limit.
  EXPECT_EQ(Field(hPathPage, 4), libpath);
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), text);
  WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(7), 0);
  // A refresh after the save still gives the whole value, so the save did not shorten it.
  EXPECT_EQ(Field(hPathPage, 4), libpath);
}

// Nothing put into a field can add a line to the file or end its text.
TEST_F(PathsPageTest, LineBreaksAndCtrlZNeverReachTheFile) {
  // The REM line after the three statements lets the comparison catch any extra line or cut-off
  // text that lands anywhere in the file.
  const std::string text = "SET PATH=A\r\nLIBPATH=B\r\nSET DPATH=C\r\nREM last\r\n";
  const struct {
    const char *typed;
    const char *shown;
  } cases[] = {
      {"C:\\OS2\r\nDEVICE=EVIL.SYS", "C:\\OS2DEVICE=EVIL.SYS"},
      {"C:\\OS2\nDEVICE=EVIL.SYS", "C:\\OS2DEVICE=EVIL.SYS"},
      {"C:\\OS2\x1aREST", "C:\\OS2REST"},
  };
  StartOn(text);
  for (auto c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.typed)));
    // Each input goes in twice, once set directly and once pasted into an emptied field; both ways
    // must drop CR, LF and the 0x1A byte and join the remaining pieces, for example
    // "C:\OS2\r\nDEVICE=EVIL.SYS" turning into "C:\OS2DEVICE=EVIL.SYS".
    for (bool paste : {false, true}) {
      SetField(hPathPage, 3, paste ? "" : c.typed);
      if (paste) PmPasteText(hPathPage, 3, c.typed);
      EXPECT_EQ(Field(hPathPage, 3), c.shown);
      Save();
      // The file keeps its four lines, with the joined text as the PATH value.
      EXPECT_EQ(Read("CONFIG.SYS"), std::string("SET PATH=") + c.shown + "\r\nLIBPATH=B\r\nSET DPATH=C\r\nREM last\r\n");
    }
  }
  EXPECT_TRUE(boxes.empty());
}

// Text passes through the files' code page: 850 unless --codepage or the
// profile's CODEPAGE says otherwise. Every byte still comes back as it was.
// A profile CODEPAGE that cannot be used (not a number, out of range, not
// ASCII-based) is said so, and 850 is used.
TEST_F(PathsPageTest, TextIsShownInTheFilesCodePage) {
  const struct {
    std::vector<std::string> options;
    const char *profile;
    std::string bytes;
    const char *shown;
    // warned marks the cases in which start-up must show exactly one box about an unusable profile
    // CODEPAGE.
    bool warned = false;
  } cases[] = {
      {{}, nullptr, "C:\\M\x9aLLER\xd1", "C:\\MÜLLERÐ"},
      {{"--codepage", "437"}, nullptr, "C:\\M\x9aLLER\xd1", "C:\\MÜLLER╤"},
      {{}, "[QARN]\nCODEPAGE=866\n", "C:\\\x8c\xa8\xe0", "C:\\Мир"},
      {{"--codepage", "850"}, "[QARN]\nCODEPAGE=866\n", "\x8e", "Ä"},
      {{}, "[QARN]\nCODEPAGE=4294967733\n", "C:\\M\x9aLLER\xd1", "C:\\MÜLLERÐ", true},  // not 437
      {{}, "[QARN]\nCODEPAGE=500\n", "C:\\M\x9aLLER\xd1", "C:\\MÜLLERÐ", true},         // EBCDIC
      {{}, "[QARN]\nCODEPAGE=eight\n", "C:\\M\x9aLLER\xd1", "C:\\MÜLLERÐ", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.shown);
    // Each case starts a fresh run: Stop ends the previous one, and QARN.INI is removed so that an
    // earlier case's profile cannot apply.
    Stop();
    std::filesystem::remove(Path("QARN.INI"));
    if (c.profile) Write("QARN.INI", c.profile);
    const std::string text = "SET PATH=" + c.bytes + "\r\nLIBPATH=B\r\nSET DPATH=C\r\n";
    Write("CONFIG.SYS", text);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"CONFIG.SYS", "AUTOEXEC.BAT"});
    // The command line is built and parsed here instead of through StartOn, so that the --codepage
    // option and the profile take effect at start-up, with the two file names last.
    Options options = Parse(args);
    ASSERT_TRUE(options.error.empty());
    LocateFiles(options);
    boxes.clear();
    ASSERT_TRUE(StartUp());
    started = true;
    if (c.warned) {
      ASSERT_EQ(boxes.size(), 1u);
      // substr(7) drops the 7 characters of "[QARN]\n" and pop_back drops the final '\n', leaving
      // the setting alone, for example "CODEPAGE=500", as it appears in the message.
      std::string setting = std::string(c.profile).substr(7);  // CODEPAGE=..., without its line end
      setting.pop_back();
      EXPECT_EQ(boxes[0].text, setting +
                                   " in QARN.INI is not a code page that can be used here; the files are read in "
                                   "code page 850.");
      boxes.clear();
    }
    // The field's text, as displayed, must match the shown column, while the save below must still
    // write the original bytes back.
    EXPECT_EQ(PmControlTextUnicode(hPathPage, 3), c.shown);
    Save();
    EXPECT_EQ(Read("CONFIG.SYS"), text);
  }
}

TEST_F(PathsPageTest, TypedCharactersTakeTheirCodePageBytes) {
  StartOn("SET PATH=A\r\nLIBPATH=B\r\nSET DPATH=C\r\n");
  SetField(hPathPage, 3, "");
  PmTypeUnicode(hPathPage, 3, "C:\\ÄÖ€ü");  // no euro sign in code page 850
  // The euro sign is dropped while it is typed, and the other characters stay in the field.
  EXPECT_EQ(PmControlTextUnicode(hPathPage, 3), "C:\\ÄÖü");
  Save();
  // Each remaining character is stored as a single byte of the code page, so three bytes follow
  // "C:\" in the file.
  EXPECT_EQ(Read("CONFIG.SYS"), "SET PATH=C:\\\x8e\x99\x81\r\nLIBPATH=B\r\nSET DPATH=C\r\n");
}

}  // namespace
