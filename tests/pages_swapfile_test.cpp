// The Swap file page: SWAPPATH, its directory checked on the host.
#include <gtest/gtest.h>

#include <filesystem>

#include "qarn_fixture.h"

namespace {

// The control id of the SWAPPATH field.
constexpr ULONG kSwapField = 5;

class SwapFilePageTest : public QarnTest {
 protected:
  // The CONFIG.SYS is given by its host path, so drive C: is its folder;
  // C:\OS2\SYSTEM exists there, named in lower case.
  void StartOn(const std::string &config) {
    // The folder is created on the host before the page starts, so C:\OS2\SYSTEM can be found as a
    // directory.
    std::filesystem::create_directories(Path("os2/system"));
    Write("CONFIG.SYS", config);
    Start({"CONFIG.SYS", "AUTOEXEC.BAT"});
  }
  void Save() { WinSendMsg(hSwapFilePage, WM_COMMAND, MPFROMSHORT(990), 0); }
  void Refresh() { WinSendMsg(hUserPage, WM_COMMAND, MPFROMSHORT(7), 0); }
};

TEST_F(SwapFilePageTest, DirectoryCheckedAndEndedWithABackslash) {
  // The directory part ends at the first blank and is checked on the host without regard to case;
  // a backslash is added if it lacks one, and the rest is kept byte for byte, including double
  // blanks and the word "lots".
  const struct {
    const char *value;    // in the file, shown unchanged and saved
    const char *written;  // nullptr: refused with the warning
  } cases[] = {
      {"C:\\OS2\\SYSTEM 2048 4096", "C:\\OS2\\SYSTEM\\ 2048 4096"},
      {"C:\\OS2\\SYSTEM\\ 2048 4096", "C:\\OS2\\SYSTEM\\ 2048 4096"},
      {"c:\\os2\\System 2048  4096", "c:\\os2\\System\\ 2048  4096"},
      {"C:\\ 2048", "C:\\ 2048"},
      {"C: 2048", "C:\\ 2048"},
      {"X:\\NOWHERE 2048", nullptr},
      {"C:\\NOWHERE 2048 4096", nullptr},
      {"C:\\OS2\\SYSTEM 2048 lots", "C:\\OS2\\SYSTEM\\ 2048 lots"},
      {" 2048", "\\ 2048"},
      // A directory alone is checked and completed the same way.
      {"C:\\OS2\\SYSTEM", "C:\\OS2\\SYSTEM\\"},
      {"C:\\OS2\\SYSTEM\\", "C:\\OS2\\SYSTEM\\"},
      {"C:", "C:\\"},
      {"C:\\NOWHERE", nullptr},
  };
  // One run serves every case: each case writes its own file and refreshes the page instead of
  // restarting.
  StartOn("REM x\r\n");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    const std::string before = "REM x\r\nSWAPPATH=" + std::string(c.value) + "\r\nREM y\r\n";
    Write("CONFIG.SYS", before);
    Refresh();
    EXPECT_EQ(Field(hSwapFilePage, kSwapField), c.value);
    boxes.clear();
    Save();
    // A case with a written value must raise no box; a case with nullptr must show the warning and
    // leave the file exactly as it was.
    if (c.written) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(Read("CONFIG.SYS"), "REM x\r\nSWAPPATH=" + std::string(c.written) + "\r\nREM y\r\n");
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, "Specified SWAP directory not found; Not saving.");
      EXPECT_EQ(boxes[0].caption, "Warning");
      EXPECT_EQ(boxes[0].style, MB_OK | MB_WARNING | MB_MOVEABLE);
      EXPECT_EQ(boxes[0].owner, hSwapFilePage);
      EXPECT_EQ(Read("CONFIG.SYS"), before);
    }
  }
}

TEST_F(SwapFilePageTest, BlankFieldIsRefused) {
  StartOn("REM no swap path\r\n");
  EXPECT_EQ(Field(hSwapFilePage, kSwapField), "");
  Save();
  // An empty field is refused before the directory is looked at.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "SWAPPATH setting can not be blank.");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].style, kErrorStyle);
  EXPECT_EQ(Read("CONFIG.SYS"), "REM no swap path\r\n");
  // Typed in, it is appended.
  SetField(hSwapFilePage, kSwapField, "C:\\OS2\\SYSTEM 2048 4096");
  Save();
  // With no statement in the file, the typed value is appended at the end, its directory given its
  // backslash.
  EXPECT_EQ(Read("CONFIG.SYS"), "REM no swap path\r\nSWAPPATH=C:\\OS2\\SYSTEM\\ 2048 4096\r\n");
}

TEST_F(SwapFilePageTest, AStatementThatIsGoneEmptiesTheField) {
  StartOn("SWAPPATH=C:\\OS2\\SYSTEM\\ 2048 4096\r\n");
  Write("CONFIG.SYS", "REM none\r\n");
  Refresh();
  // A refresh empties the field when the statement is gone, instead of keeping the old value.
  EXPECT_EQ(Field(hSwapFilePage, kSwapField), "");
}

TEST_F(SwapFilePageTest, StoreFailureHasThePagesOwnText) {
  const std::string text = "SWAPPATH=C:\\OS2\\SYSTEM 2048 4096\r\n";
  StartOn(text);
  std::filesystem::permissions(Path("CONFIG.SYS"), std::filesystem::perms::owner_read);
  Save();
  ASSERT_EQ(boxes.size(), 1u);
  // A failed store is reported in the page's own words, not with the shared "Error opening file"
  // text.
  EXPECT_EQ(boxes[0].text, "Error writing SWAPPATH setting to CONFIG.SYS file.");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].style, kErrorStyle);
  EXPECT_EQ(Read("CONFIG.SYS"), text);
}

TEST_F(SwapFilePageTest, LongValuesAreHeldWhole) {
  const std::string value = "C:\\OS2\\SYSTEM\\ 2048 4096 " + std::string(250, 'p');
  StartOn("SWAPPATH=" + value + "\r\n");
  EXPECT_EQ(Field(hSwapFilePage, kSwapField), value);
  Save();
  EXPECT_EQ(Read("CONFIG.SYS"), "SWAPPATH=" + value + "\r\n");
  // Typing stops at what Save reads.
  SetField(hSwapFilePage, kSwapField, "C:\\OS2\\SYSTEM ");
  ASSERT_TRUE(PmTypeText(hSwapFilePage, kSwapField, std::string(200, '1')));
  // "C:\OS2\SYSTEM " is 14 characters, and typing stops at 199 in all, so 199 - 14 = 185 of the
  // 200 ones are kept.
  EXPECT_EQ(Field(hSwapFilePage, kSwapField), "C:\\OS2\\SYSTEM " + std::string(199 - 14, '1'));
}

TEST_F(SwapFilePageTest, HelpShowsPanel4) {
  Start({});
  // The page's help must be panel 4, checked here with the text "SWAPPATH".
  ExpectHelpPanel(hSwapFilePage, 4, "SWAPPATH");
}

}  // namespace
