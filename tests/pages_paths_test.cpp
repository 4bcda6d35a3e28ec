// The Paths page: SET PATH, LIBPATH and SET DPATH.
#include <gtest/gtest.h>

#include "qarn_fixture.h"

namespace {

class PathsPageTest : public QarnTest {
 protected:
  void StartOn(const std::string &config) {
    Write("CONFIG.SYS", config);
    Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  }
  void Save() { WinSendMsg(hPathPage, WM_COMMAND, MPFROMSHORT(990), 0); }
};

TEST_F(PathsPageTest, ShowsValuesAsTheFileHoldsThem) {
  StartOn("set path=C:\\OS2;  \r\nLIBPATH=.;C:\\OS2\\DLL;\r\nSET DPATH=C:\\A=B\r\n");
  EXPECT_EQ(Field(hPathPage, 3), "C:\\OS2;  ");
  EXPECT_EQ(Field(hPathPage, 4), ".;C:\\OS2\\DLL;");
  EXPECT_EQ(Field(hPathPage, 5), "C:\\A=B");
}

TEST_F(PathsPageTest, SavesUpperCaseKeywordsWithTheTextAsTyped) {
  StartOn("REM x\r\nset path=C:\\OS2\r\nLIBPATH=.\r\nSET DPATH=C:\\\r\n");
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), "REM x\r\nSET PATH=C:\\OS2\r\nLIBPATH=.\r\nSET DPATH=C:\\\r\n");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PathsPageTest, BlankFieldStopsTheSaveAfterTheStatementsBeforeIt) {
  StartOn("SET PATH=C:\\OS2\r\nLIBPATH=.\r\n");
  EXPECT_EQ(Field(hPathPage, 5), "");
  SetField(hPathPage, 3, "C:\\NEW");
  SetField(hPathPage, 4, "C:\\DLL");
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), "SET PATH=C:\\NEW\r\nLIBPATH=C:\\DLL\r\n");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "DPATH setting cannot be blank. Press the Help button");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].style, kErrorStyle);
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
    WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(7), 0);  // refill all fields from the file
    SetField(hPathPage, c.field, "");
    Save();
    ASSERT_EQ(boxes.size(), 1u) << c.field;
    EXPECT_EQ(boxes[0].text, c.text);
  }
}

TEST_F(PathsPageTest, FieldOfBlanksIsNotBlank) {
  StartOn("SET PATH=A\r\nLIBPATH=B\r\nSET DPATH=C\r\n");
  SetField(hPathPage, 5, "   ");
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), "SET PATH=A\r\nLIBPATH=B\r\nSET DPATH=   \r\n");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PathsPageTest, MissingLibpathIsAppended) {
  StartOn("SET PATH=A\r\nSET DPATH=C\r\nREM last\r\n");
  SetField(hPathPage, 4, "C:\\OS2\\DLL");
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), "SET PATH=A\r\nSET DPATH=C\r\nREM last\r\nLIBPATH=C:\\OS2\\DLL\r\n");
}

TEST_F(PathsPageTest, BlankBeforeEqualsIsReadButNotReplaced) {
  StartOn("SET PATH =C:\\OS2\r\nLIBPATH=B\r\nSET DPATH=C\r\n");
  EXPECT_EQ(Field(hPathPage, 3), "C:\\OS2");
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), "SET PATH =C:\\OS2\r\nLIBPATH=B\r\nSET DPATH=C\r\nSET PATH=C:\\OS2\r\n");
}

TEST_F(PathsPageTest, ReadOnlyFileIsReportedAndUnchanged) {
  const std::string text = "SET PATH=A\r\nLIBPATH=B\r\nSET DPATH=C\r\n";
  StartOn(text);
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
  WinSendMsg(hPathPage, WM_INITDLG, 0, 0);
  EXPECT_EQ(Field(hPathPage, 3), "typed");
  EXPECT_EQ(Field(hPathPage, 4), "B");
  Save();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error writing the PATH settings to CONFIG.SYS file.");
  EXPECT_FALSE(std::filesystem::exists(Path("CONFIG.SYS")));
}

TEST_F(PathsPageTest, FieldsRefuseThe261stCharacter) {
  StartOn("SET PATH=A\r\nLIBPATH=B\r\nSET DPATH=C\r\n");
  for (ULONG field : {3u, 4u, 5u}) {
    SetField(hPathPage, field, "");
    ASSERT_TRUE(PmTypeText(hPathPage, field, std::string(261, 'x')));
    EXPECT_EQ(Field(hPathPage, field), std::string(260, 'x')) << field;
  }
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), "SET PATH=" + std::string(260, 'x') + "\r\nLIBPATH=" + std::string(260, 'x') +
                                    "\r\nSET DPATH=" + std::string(260, 'x') + "\r\n");
  // A long statement reads back whole.
  WinSendMsg(hPathPage, WM_INITDLG, 0, 0);
  EXPECT_EQ(Field(hPathPage, 3), std::string(260, 'x'));
}

TEST_F(PathsPageTest, RefreshOverwritesWhatWasTyped) {
  StartOn("SET PATH=A\r\nLIBPATH=B\r\nSET DPATH=C\r\n");
  PmTypeText(hPathPage, 3, ";typed");
  EXPECT_EQ(Field(hPathPage, 3), "A;typed");
  WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(7), 0);
  EXPECT_EQ(Field(hPathPage, 3), "A");
}

TEST_F(PathsPageTest, TextIsKeptByteForByte) {
  // Code page characters pass through the fields unchanged.
  StartOn("SET PATH=C:\\\x8E\x99\x9A\r\nLIBPATH=B\r\nSET DPATH=C\r\n");
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), "SET PATH=C:\\\x8E\x99\x9A\r\nLIBPATH=B\r\nSET DPATH=C\r\n");
}

}  // namespace
